#pragma once

#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QRect>
#include <QVariant>

class ComboBoxItemDelegate;
class ComboBoxModel;
class DropdownContainer;
class QListView;

// The application's combo box: a checkable button showing the current row, with the list in a
// drop-down pop-up that is open exactly while the button is checked. Rows are role maps
// (ComboBoxItem); exact duplicates are refused. GUI thread only.
class OrvComboBox : public QPushButton
{
    Q_OBJECT
public:
    explicit OrvComboBox(QWidget* parent = nullptr);
    ~OrvComboBox() override;

    // False, and nothing added, when a row with the same roles and values exists.
    bool addItem(const QString& text, const QIcon& icon = QIcon(), const QVariant& userData = QVariant());
    // Row 0 is current afterwards (none when the model is empty).
    void removeCurrentItem();
    // False when the row is already current. Emits nothing.
    bool setCurrentIndex(int row);
    // The first row whose role holds value; false for an invalid value, no rows, no match or
    // a row already current. Emits currentIndexChanged() on a change when emitSignal.
    bool setCurrentData(const QVariant& value, int role, bool emitSignal);
    void clear();
    QVariant itemData(int row, int role) const;
    QVariant currentData(int role) const;
    int currentIndex() const { return m_currentIndex; }
    QString currentText() const { return m_currentText; }
    int count() const;

    // 0 dashed, 1 framed, 2 framed with blue text; other types keep the style class.
    void setComboType(int type);
    int comboType() const { return m_comboType; }
    void setFont(const QFont& font);
    void setIconSize(const QSize& size);
    void setTextElideMode(Qt::TextElideMode mode);
    // Set before rows are added.
    void setShowToolTips(bool show) { m_showToolTips = show; }
    void setTrackingName(const QString& name) { m_trackingName = name; }
    QString trackingName() const { return m_trackingName; }

    QListView* listView() const { return m_list; }
    DropdownContainer* popup() const { return m_popup; }
    ComboBoxModel* model() const { return m_model; }

signals:
    void currentIndexChanged(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void onToggled(bool checked);
    void onItemClicked(const QModelIndex& index);
    void applyColorScheme();

private:
    void updateListHeight();
    // From firstRow on; only when texts are not elided.
    void updatePopupWidth(int firstRow);
    void showRow(int row);

    int m_comboType = 0;
    int m_currentIndex = -1;
    bool m_showToolTips = false;
    QFont m_font;
    QRect m_contentRect;
    QPixmap m_currentPixmap;
    QString m_currentText;
    QString m_trackingName;
    QIcon m_arrow;
    QSize m_arrowSize;
    DropdownContainer* m_popup = nullptr;
    QListView* m_list = nullptr;
    ComboBoxModel* m_model = nullptr;
    ComboBoxItemDelegate* m_delegate = nullptr;
};
