#pragma once

#include <QColor>
#include <QFont>
#include <QMetaObject>
#include <QModelIndex>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QStyledItemDelegate>
#include <QTextDocument>

#include "gui/delegates/icontextitem.h"

class QAbstractItemModel;

// Paints the messages of a ticket as chat bubbles: support on the right in the action colour,
// the user on the left, a header with sender, ticket number and time, the wrapped text. Long
// messages that are not the newest show two lines and "Show More"; a reply on its way is dimmed
// with "Sending Message...", a failed one shows "Sending Failed!", an information icon and
// "Try Again". The text of the row sized last is kept laid out for painting and hit tests.
class TicketDetailsDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // The viewport (not owned) gives the text width, shows the hover cursor and maps the
    // information icon to the screen.
    explicit TicketDetailsDelegate(QWidget* viewport, QObject* parent = nullptr);
    ~TicketDetailsDelegate() override;

    void applyColorScheme();
    void retranslate();
    // Forgets the laid-out row and the hovered information icon.
    void resetCache();

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // Rectangles inside the item rectangle of the row.
    QRect bubbleRect(const QRect& itemRect, const QModelIndex& index) const;
    QRect showMoreRect(const QRect& itemRect, const QModelIndex& index) const;
    // Empty unless the reply failed.
    QRect tryAgainRect(const QRect& itemRect, const QModelIndex& index) const;
    QRect infoIconRect(const QRect& itemRect, const QModelIndex& index) const;

signals:
    void btnRetryClicked(QModelIndex index);
    void failedInfoIconEntered(QRect infoIconRect);
    void failedInfoIconLeft();

private:
    enum class Target { None, ShowMore, TryAgain };

    // What a bubble looks like for one sender; the pointers lead to members of the delegate.
    struct SenderStyle
    {
        int senderType = -1;
        const QColor* bubble = nullptr;
        const QColor* text = nullptr;
        const QPixmap* avatar = nullptr;
        const QFont* numberFont = nullptr;
        bool avatarRight = false;
    };

    struct FailedParts
    {
        QRect failed;
        QRect info;
        QRect tryAgain;
    };

    // Lays the row's text out unless it is the one kept, then the lines the row shows and
    // whether it is collapsed now.
    int prepareRow(const QModelIndex& index) const;
    void setSenderStyle(int senderType) const;
    void watchModel(const QAbstractItemModel* model) const;
    int documentLines() const;
    int textWidth() const;
    QRect stateStripRect(const QRect& bubble) const;
    // The failed strip: "Sending Failed!", the information icon, "Try Again", centred as a group;
    // all empty unless the row's reply failed.
    FailedParts failedParts(const QRect& strip) const;
    FailedParts failedParts(const QRect& itemRect, const QModelIndex& index) const;

    void drawAvatar(QPainter* painter, const QRect& itemRect) const;
    void drawHeader(QPainter* painter, const QModelIndex& index, const QRect& bubble) const;
    void drawText(QPainter* painter, const QRect& bubble) const;
    void drawFade(QPainter* painter, const QRect& bubble) const;
    void drawSendState(QPainter* painter, int state, const QRect& strip) const;

    QPointer<QWidget> m_viewport;

    // Metrics in pixels, scaled once.
    int m_lineHeight = 0;
    int m_avatarSize = 0;
    int m_avatarMargin = 0;
    int m_avatarTop = 0;
    int m_avatarGap = 0;
    int m_pointerSize = 0;
    int m_pointerOffset = 0;
    int m_itemMargin = 0;
    int m_bubbleMargin = 0;
    int m_inset = 0;
    int m_titleGap = 0;
    int m_headerGap = 0;
    int m_textTop = 0;
    int m_verticalOverhead = 0;
    int m_horizontalOverhead = 0;
    int m_fadeHeight = 0;
    int m_stateStripHeight = 0;
    int m_showMoreGap = 0;
    int m_stateGap = 0;

    QFont m_textFont;
    QFont m_titleFont;
    QFont m_timeFont;
    QFont m_smallNumberFont;
    QFont m_underlinedFont;

    QPixmap m_userAvatar;
    QPixmap m_agentAvatar;
    QPixmap m_infoIcon;

    QColor m_actionColor;
    QColor m_whiteColor;
    QColor m_paneColor;
    QColor m_userTextColor;
    QColor m_disabledColor;
    QColor m_failedColor;

    IconTextItem m_showMore;
    IconTextItem m_tryAgain;
    IconTextItem m_sending;
    IconTextItem m_failed;

    // Layout cache of the row sized last.
    mutable int m_cachedRow = -1;
    mutable int m_cachedWidth = -1;
    mutable QTextDocument m_document;
    mutable SenderStyle m_style;
    mutable bool m_collapsedNow = false;
    mutable int m_visibleLines = 0;
    mutable QPointer<const QAbstractItemModel> m_watchedModel;
    mutable QList<QMetaObject::Connection> m_modelConnections;

    int m_pressedRow = -1;
    Target m_pressedTarget = Target::None;
    int m_hoveredInfoRow = -1;
};
