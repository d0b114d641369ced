#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QSize>
#include <QStyledItemDelegate>

// Paints the cells of the versions list: the date with a half-transparent calendar icon, or the
// size, on the skin's odd-row colour for every second row.
class FileVersionsDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit FileVersionsDelegate(QObject* parent = nullptr);

    // Re-reads the skin colours.
    void applyColorScheme();

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    int rowHeight() const { return m_rowHeight; }
    QColor oddRowColor() const { return m_oddRowColor; }
    QColor textColor() const { return m_textColor; }

private:
    void paintDate(QPainter* painter, const QModelIndex& index, const QRect& rect) const;
    void paintSize(QPainter* painter, const QModelIndex& index, const QRect& rect) const;

    int m_leftInset = 0;
    int m_sizeInset = 0;
    int m_iconSpacing = 0;
    int m_rowHeight = 0;
    QPixmap m_dateIcon;
    QFont m_font;
    QColor m_oddRowColor;
    QColor m_textColor;
    QSize m_iconSize;
};
