#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QStyledItemDelegate>

class DriveModel;

// Paints every cell of the drive tree from the drive model's roles and turns the mouse into
// model writes and signals: the row's check box, the "Last Modified" cell (earlier versions),
// and in the "Sharing" cell links ("View Users", "View Link") or, on the hovered row only,
// buttons ("Collaborate", "Share Link"). A click counts when press and release fall in the same
// area. The pressed and hovered areas live here; the model carries one mouse state for all rows.
class DriveDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    enum Look { NormalLook = 0, PressedLook = 1, HoveredLook = 2 };

    explicit DriveDelegate(QObject* parent = nullptr);

    void setModel(DriveModel* model) { m_model = model; }
    void applyColorScheme();
    void retranslate();

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // Hit areas inside a cell rectangle.
    QRect checkBoxArea(const QRect& cell) const;
    QRect collaborateArea(const QRect& cell, const QModelIndex& index) const;
    QRect linkArea(const QRect& cell, const QModelIndex& index) const;
    Look lookOf(const QRect& area, const QModelIndex& index) const;
    // The opacity the "Last Modified" cell is painted at.
    double dateOpacity(const QRect& cell, const QModelIndex& index) const;
    QRect pressedArea() const { return m_pressedArea; }
    QRect hoveredArea() const { return m_hoveredArea; }
    int collaborateWidth() const { return m_collaborateWidth; }
    int linkWidth() const { return m_linkWidth; }

public slots:
    void resetHoverStates();

signals:
    void selectionChanged(QModelIndex index);
    void viewUsersClicked(QModelIndex index);
    void viewLinkClicked(QModelIndex index);
    void collaborateClicked(QModelIndex index);
    void shareLinkClicked(QModelIndex index);
    void prevVersionsClicked(QModelIndex index);

private:
    void loadIcons();
    void initMetrics();
    int centredTop(const QRect& cell, int height) const;
    void writeMouseState(const QModelIndex& index, int state);
    // One area of the hover step: hovered with state 1 or 2 when it holds the position.
    bool hoverArea(const QRect& area, const QPoint& pos, const QModelIndex& index);
    void pressStep(const QRect& cell, const QPoint& pos, const QModelIndex& index);
    void hoverStep(const QRect& cell, const QPoint& pos, const QModelIndex& index);
    void releaseStep(const QRect& cell, const QPoint& pos, const QModelIndex& index);
    void paintSharingArea(QPainter* painter, const QRect& cell, const QRect& area, const QModelIndex& index,
                          bool linked, const QPixmap& picture, const QString& linkText,
                          const QString& buttonText) const;

    int m_rowHeight = 0;
    int m_buttonHeight = 0;
    int m_leftMargin = 0;
    int m_iconSpacing = 0;
    int m_dateIconSpacing = 0;
    int m_buttonSpacing = 0;
    int m_linkIconSpacing = 0;
    int m_collaborateWidth = 0;
    int m_linkWidth = 0;
    QColor m_textColor;
    QColor m_secondaryColor;
    QColor m_actionColor;
    QColor m_buttonBorderColor;
    QColor m_buttonColor;
    QColor m_buttonHoverColor;
    QColor m_buttonPressedColor;
    QSize m_iconSize;
    QString m_viewUsersText;
    QString m_viewLinkText;
    QString m_collaborateText;
    QString m_shareLinkText;
    QPixmap m_arrowPicture;
    QPixmap m_datePicture;
    QSize m_checkBoxSize;
    QPixmap m_syncedPicture;
    QPixmap m_syncingPicture;
    QPixmap m_failedPicture;
    QPixmap m_collaboratorsPicture;
    QPixmap m_linkPicture;
    QRect m_pressedArea;
    QRect m_hoveredArea;
    QFont m_font;
    DriveModel* m_model = nullptr;
};
