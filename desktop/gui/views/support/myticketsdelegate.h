#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStyledItemDelegate>

// Paints a row of the ticket list: status picture, bold subject with "#id" right behind it, the
// time of the last message at the right edge, the last message on a second line, the closed or
// unread background and a separator. All rows are equally high; no selection or focus look.
class MyTicketsDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // Where paint() puts the texts of one row; painting and tests read the same numbers.
    struct RowLayout
    {
        int status = 0;
        QRect subjectRect;
        QString subject;
        QRect numberRect;
        QString number;
        QRect dateRect;
        QString date;
        QPoint messageBaseline;
        QString message;
    };

    explicit MyTicketsDelegate(QObject* parent = nullptr);
    ~MyTicketsDelegate() override;

    // Re-reads the six skin colours; the layout stays.
    void applyColorScheme();

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    RowLayout layoutRow(const QRect& row, const QModelIndex& index) const;

private:
    int m_gap = 0;
    int m_rowHeight = 0;
    int m_dateRightMargin = 0;
    int m_iconInset = 0;
    int m_messageWidth = 0;
    int m_textLeft = 0;
    int m_topMargin = 0;
    int m_messageBaseline = 0;

    QColor m_numberColor;
    QColor m_textColor;
    QColor m_fadedColor;
    QColor m_borderColor;
    QColor m_unreadBackground;
    QColor m_closedBackground;

    QPixmap m_clock;
    QPixmap m_check;

    QFont m_dateFont;
    QFont m_numberFont;
    QFont m_messageFont;
    QFont m_subjectFont;
};
