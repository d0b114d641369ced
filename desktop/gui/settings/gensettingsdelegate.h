#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QSize>
#include <QStyledItemDelegate>

// Rows of the general settings' sub-page list: icon and text in the accent colour; the selected
// row filled with the accent colour, in the selected text colour, with an arrow at the right.
class GenSettingsDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit GenSettingsDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Reloads both colours from the skin; a colour the skin lacks is left invalid.
    void applyColorScheme();

    QColor accentColor() const { return m_accentColor; }
    QColor selectedTextColor() const { return m_selectedTextColor; }

private:
    int m_rowHeight = 40;
    int m_leftInset = 10;
    int m_arrowOffset = 0;
    int m_arrowHalfHeight = 0;
    int m_textOffset = 0;
    int m_rightInset = 10;
    QFont m_font;
    QColor m_selectedTextColor;
    QColor m_accentColor;
    QSize m_iconSize;
    QPixmap m_arrow;
};
