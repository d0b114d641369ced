#pragma once

#include <QColor>
#include <QFont>
#include <QStyledItemDelegate>

// Common ground of the drive view's list delegates: 40-pixel rows, the text inset, the list font
// and the secondary and action colours of the skin.
class DriveListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit DriveListDelegate(QObject* parent = nullptr);

    // Re-reads the colours; derived delegates add their own.
    virtual void applyColorScheme();

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    int textInset() const { return m_textInset; }

protected:
    // Paints the base look and saves the painter with the list font; false, with nothing painted
    // or saved, for an invalid index. Restore the painter after a true.
    bool beginPaint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // The width of a link: its text in the list font, its icon and the gap between them.
    int linkWidth(const QString& text, const QPixmap& icon, int gap) const;

    int m_rowHeight = 0;
    int m_textInset = 0;
    QFont m_font;
    QColor m_secondaryColor;
    QColor m_actionColor;
};
