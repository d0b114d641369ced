#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QSize>
#include <QStyledItemDelegate>

// Paints a collaborator row (user icon, name, "Remove" action) and removes the row when a press
// and the release after it both land in that row's remove area.
class CollaboratorsDelegate : public QStyledItemDelegate
{
public:
    explicit CollaboratorsDelegate(QObject* parent = nullptr);

    // The owner calls these from its own colour, scale and text steps.
    void applyColorScheme();
    void updateScale();
    void retranslateUi();

    // Relative to the row's rectangle.
    QRect removeArea(const QRect& rowRect) const;
    int pressedRow() const { return m_pressedRow; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    void updateRemoveWidths();

    int m_gap = 10;
    int m_removeTextWidth = 0;
    int m_removeAreaWidth = 0;
    // The row of the last press inside a remove area; -1 when the last press or release was not one.
    int m_pressedRow = -1;
    int m_rowHeight = 27;
    QString m_removeText;
    QColor m_actionColor;
    QFont m_font;
    QColor m_oddRowColor;
    QColor m_textColor;
    QPixmap m_userIcon;
    QPixmap m_removeIcon;
    QSize m_userIconSize;
    QSize m_removeIconSize;
};
