#include "gui/views/drive/activitydelegate.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>

#include "gui/guiutils.h"
#include "gui/views/drive/activitymodel.h"
#include "gui/views/drive/drivelistpagekit.h"

using drive_list_page::centredTop;
using drive_list_page::logicalSize;

namespace {

const char* const kLinkTexts[ActivityDelegate::ActionCount] = {
    QT_TRANSLATE_NOOP("ActivityDelegate", "Restore file"),    QT_TRANSLATE_NOOP("ActivityDelegate", "Restore version"),
    QT_TRANSLATE_NOOP("ActivityDelegate", "Restore location"), QT_TRANSLATE_NOOP("ActivityDelegate", "View Link"),
    QT_TRANSLATE_NOOP("ActivityDelegate", "Edit Users"),      QT_TRANSLATE_NOOP("ActivityDelegate", "Leave Folder"),
};

// Icon of each activity type, as an index into the kind icons.
const int kTypeIcon[ActivityModel::TypeCount] = {0, 1, 1, 2, 3, 4, 5, 5, 6};

} // namespace

ActivityDelegate::ActivityDelegate(QObject* parent) : DriveListDelegate(parent)
{
    const char* const typeIcons[] = {"remove_red", "rename", "add", "move", "link", "collaborate", "leave"};
    for (int i = 0; i < 7; ++i)
        m_typeIcons[i] = GuiUtils::svgToPixmap(QStringLiteral(":/activity/%1_15_15.svg").arg(typeIcons[i]));
    m_restoreIcon = GuiUtils::svgToPixmap(QStringLiteral(":/common/restore_15_15.svg"));
    m_linkIcon = GuiUtils::svgToPixmap(QStringLiteral(":/pagedrive/link_15_15.svg"));
    m_collaborateIcon = GuiUtils::svgToPixmap(QStringLiteral(":/pagedrive/collaborate_15_15.svg"));
    m_leaveIcon = GuiUtils::svgToPixmap(QStringLiteral(":/pagedrive/leave_15_15.svg"));
    m_iconInset = GuiUtils::scaled(30);
    m_textTop = GuiUtils::scaled(10);
    m_iconTextGap = GuiUtils::scaled(10);
    m_actionIconGap = GuiUtils::scaled(7);
    applyColorScheme();
    retranslate();
}

void ActivityDelegate::retranslate()
{
    for (int i = 0; i < ActionCount; ++i) {
        m_linkTexts[i] = tr(kLinkTexts[i]);
        m_linkWidths[i] = linkWidth(m_linkTexts[i], actionIcon(i + 1), m_actionIconGap);
    }
}

QString ActivityDelegate::linkText(int action) const
{
    return isAction(action) ? m_linkTexts[action - 1] : QString();
}

const QPixmap& ActivityDelegate::actionIcon(int action) const
{
    switch (action) {
    case 4: return m_linkIcon;
    case 5: return m_collaborateIcon;
    case 6: return m_leaveIcon;
    default: return m_restoreIcon;
    }
}

const QPixmap* ActivityDelegate::typeIcon(int type) const
{
    return type >= 0 && type < ActivityModel::TypeCount ? &m_typeIcons[kTypeIcon[type]] : nullptr;
}

QRect ActivityDelegate::linkRect(const QRect& cell, int action) const
{
    if (!isAction(action))
        return QRect();
    return QRect(cell.left() + m_textInset, cell.top(), m_linkWidths[action - 1], cell.height());
}

void ActivityDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!beginPaint(painter, option, index))
        return;
    const QRect& cell = option.rect;
    painter->setClipRect(cell);
    switch (index.data(ActivityModel::ColumnIdRole).toInt()) {
    case ActivityModel::DateColumn:
    case ActivityModel::UsernameColumn: {
        const int role = index.data(ActivityModel::ColumnIdRole).toInt() == ActivityModel::DateColumn
                             ? ActivityModel::DateTextRole
                             : ActivityModel::UserRole;
        drive_list_page::drawPlainText(painter, cell, m_textInset, m_secondaryColor, index.data(role).toString());
        break;
    }
    case ActivityModel::ActivityColumn: {
        const QVariant text = index.data(ActivityModel::TextRole);
        const QPixmap* icon = typeIcon(index.data(ActivityModel::TypeRole).toInt());
        if (!icon || !text.isValid())
            break;
        const QSize size = logicalSize(*icon);
        const int iconLeft = cell.left() + m_iconInset;
        painter->drawPixmap(iconLeft, centredTop(cell, size.height()), *icon);
        const int textLeft = iconLeft + size.width() + m_iconTextGap;
        QTextDocument document;
        document.setDefaultFont(m_font);
        QTextOption wrap = document.defaultTextOption();
        wrap.setWrapMode(QTextOption::NoWrap);
        document.setDefaultTextOption(wrap);
        document.setHtml(text.toString());
        document.setTextWidth(cell.right() - textLeft + 1);
        painter->translate(textLeft, cell.top() + m_textTop);
        document.drawContents(painter, QRectF());
        break;
    }
    case ActivityModel::ActionsColumn: {
        const int action = index.data(ActivityModel::ActionRole).toInt();
        if (!isAction(action))
            break;
        painter->setPen(m_actionColor);
        drive_list_page::drawLink(painter, linkRect(cell, action), actionIcon(action), m_linkTexts[action - 1]);
        break;
    }
    default: break;
    }
    painter->restore();
}

bool ActivityDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    if (event->type() == QEvent::MouseButtonPress && index.isValid()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            switch (index.data(ActivityModel::ColumnIdRole).toInt()) {
            case ActivityModel::ActionsColumn:
                if (linkRect(option.rect, index.data(ActivityModel::ActionRole).toInt())
                        .contains(mouse->localPos().toPoint()))
                    emit actionClicked(index);
                break;
            case ActivityModel::ActivityColumn: emit activityClicked(index); break;
            default: break;
            }
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
