#pragma once

#include <QPixmap>
#include <QRect>

#include "gui/views/drive/drivelistdelegate.h"

// Paints the rows of the drive activity list from the activity model's roles (kind icon and
// rich text, user, date, action link) and turns left presses into signals: anywhere in the
// activity cell, or on the action link.
class ActivityDelegate : public DriveListDelegate
{
    Q_OBJECT
public:
    static constexpr int ActionCount = 6;

    explicit ActivityDelegate(QObject* parent = nullptr);

    void retranslate();

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // The clickable link of an action in a cell; null for no action or an unknown one.
    QRect linkRect(const QRect& cell, int action) const;
    QString linkText(int action) const;

signals:
    void activityClicked(QModelIndex index);
    void actionClicked(QModelIndex index);

private:
    static bool isAction(int action) { return action >= 1 && action <= ActionCount; }
    const QPixmap* typeIcon(int type) const;
    const QPixmap& actionIcon(int action) const;

    int m_iconInset = 0;
    int m_textTop = 0;
    int m_iconTextGap = 0;
    int m_actionIconGap = 0;
    int m_linkWidths[ActionCount] = {};
    QString m_linkTexts[ActionCount];
    // Kind icons: remove_red, rename, add, move, link, collaborate, leave.
    QPixmap m_typeIcons[7];
    QPixmap m_restoreIcon;
    QPixmap m_linkIcon;
    QPixmap m_collaborateIcon;
    QPixmap m_leaveIcon;
};
