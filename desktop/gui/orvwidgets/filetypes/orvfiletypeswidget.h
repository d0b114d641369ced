#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPushButton>
#include <QRect>
#include <QSize>
#include <QStringList>

class DropdownContainer;
class FileTypesContent;
class FileTypesModel;

// The drop-down button with which the user checks file categories and types. Closed it reads
// the placeholder or the checked names; open it shows the file-types panel below itself. A close
// that leaves types selected or deselected since the opening emits selectionChanged().
class OrvFileTypesWidget : public QPushButton
{
    Q_OBJECT
public:
    explicit OrvFileTypesWidget(QWidget* parent = nullptr);
    ~OrvFileTypesWidget() override;

    // Also the category of the panel's own events.
    void setTrackingName(const QString& name);
    void setInnerShadowEnabled(bool enabled);
    void clearSelection();
    // Since the pop-up was last opened.
    QStringList getSelectedFileTypes() const;
    QStringList getDeselectedFileTypes() const;
    void setAddMoreFilesStyle(bool addMoreFiles);

    // What the closed button reads, in which colour, and the arrow's mode: the next paint's.
    QString displayedText() const;
    QColor displayedTextColor() const;
    QIcon::Mode arrowMode() const { return isEnabled() ? QIcon::Normal : QIcon::Disabled; }

    FileTypesModel* model() const { return m_model; }
    FileTypesContent* content() const { return m_content; }
    DropdownContainer* popup() const { return m_popup; }

signals:
    void selectionChanged();

public slots:
    void hidePopup();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void onThisClicked(bool checked);
    void applyColorScheme();
    void onItemPressed(QString name, bool checked);
    void updateBtnText();

private:
    void putInnerShadow();
    void logEvent(const QString& label) const;

    bool m_innerShadowEnabled = true;
    int m_iconTop = 0;
    QString m_selectedNames;
    QString m_placeholder;
    QString m_trackingName;
    QColor m_textColor;
    QColor m_disabledTextColor;
    QColor m_selectedColor;
    QColor m_disabledSelectedColor;
    QRect m_textRect;
    QFont m_font;
    QIcon m_arrow;
    QSize m_arrowSize;
    DropdownContainer* m_popup = nullptr;
    FileTypesContent* m_content = nullptr;
    FileTypesModel* m_model = nullptr;
};
