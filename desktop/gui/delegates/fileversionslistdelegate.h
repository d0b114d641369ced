#pragma once

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QPixmap>
#include <QStyledItemDelegate>

// Paints a row of the versions pop-up: a date icon and the version's date, white on blue when
// selected or on light blue when hovered.
class FileVersionsListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit FileVersionsListDelegate(QObject* parent = nullptr);

    void applyColorScheme();
    // "Today" or "Yesterday" with the time, else the short date and time.
    static QString dateText(const QDateTime& date);
    int rowHeight() const { return m_rowHeight; }
    QColor textColor() const { return m_textColor; }
    QColor highlightedTextColor() const { return m_highlightedTextColor; }
    QColor hoverColor() const { return m_hoverColor; }
    QColor selectedColor() const { return m_selectedColor; }
    QColor backgroundColor() const { return m_backgroundColor; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_rowHeight = 25;
    int m_leftInset = 8;
    QFont m_font;
    QColor m_textColor;
    QColor m_highlightedTextColor;
    QColor m_hoverColor;
    QColor m_selectedColor;
    QColor m_backgroundColor;
    QPixmap m_icon;
    QPixmap m_highlightedIcon;
};
