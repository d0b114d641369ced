#include "gui/delegates/ijobdelegate.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"
#include "orvjobs/jobdata.h"
#include "orvjobs/jobmodelrole.h"

IJobDelegate::IJobDelegate(QObject* parent) : QStyledItemDelegate(parent)
{
    initMetrics();
    applyColorScheme();
    m_hoverBtnFont = GuiUtils::createFont(12, false, false);
}

void IJobDelegate::initMetrics()
{
    m_titleOffset = GuiUtils::scaled(11);
    m_progressTitleOffset = GuiUtils::scaled(15);
    m_statusFont = GuiUtils::createFont(11, false, false);
    m_rowHeight = GuiUtils::scaled(55);
    m_progressRowHeight = GuiUtils::scaled(76);
    m_textRightReserve = GuiUtils::scaled(15) + GuiUtils::scaled(17) + GuiUtils::scaled(20);
    m_hoverBtnWidth = GuiUtils::scaled(90);
    m_hoverBtnHeight = GuiUtils::scaled(25);
    m_statusIconSize = QSize(GuiUtils::scaled(15), GuiUtils::scaled(15));
    m_statusIconRight = GuiUtils::scaled(15) + GuiUtils::scaled(17);
}

void IJobDelegate::applyColorScheme()
{
    const SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    const auto color = [skin](const char* name) { return skin ? skin->getColor(QLatin1String(name)) : QColor(); };
    m_hoverBtnBorderColor = color("[unaccented_button_stroke]");
    const QColor active = color("[unaccented_button_active]");
    m_hoverBtnColors.setColor(QPalette::Text, color("[action_blue]"));
    m_hoverBtnColors.setColor(QPalette::Window, color("[white]"));
    m_hoverBtnColors.setColor(QPalette::WindowText, active);
    m_hoverBtnColors.setColor(QPalette::Highlight, color("[unaccented_button_hover]"));
    m_stateColors.setColor(QPalette::Active, QPalette::HighlightedText, color("[action_blue]"));
    m_stateColors.setColor(QPalette::Disabled, QPalette::HighlightedText, color("[lighter_red]"));
    m_stateColors.setColor(QPalette::Inactive, QPalette::HighlightedText, color("[paused_orange_dark]"));
    m_stateColors.setColor(QPalette::Highlight, color("[paused_orange_light]"));
    m_stateColors.setColor(QPalette::Text, color("[icon_border_lighter_text]"));
    m_stateColors.setColor(QPalette::Window, color("[icon_fill]"));
    m_hoverFade.setStops({{0.0, Qt::transparent}, {0.25, active}, {1.0, active}});
}

QRect IJobDelegate::hoverButtonRect(const QRect& row) const
{
    const int mid = (row.top() + row.bottom()) / 2;
    const int halfHeight = (m_hoverBtnHeight - 1) / 2;
    return QRect(QPoint(row.left() + row.width() - m_iconLeft - m_hoverBtnWidth, mid - halfHeight),
                 QSize(m_hoverBtnWidth, m_hoverBtnHeight));
}

QColor IJobDelegate::titleColor(int state) const
{
    switch (state) {
    case JobState::Completed:
    case JobState::InProgress:
    case JobState::Queued:
    case JobState::Scheduled:
    case JobState::Indexing:
        return m_stateColors.color(QPalette::Active, QPalette::HighlightedText);
    case JobState::Paused:
        return m_stateColors.color(QPalette::Inactive, QPalette::HighlightedText);
    case JobState::Failed:
        return m_stateColors.color(QPalette::Disabled, QPalette::HighlightedText);
    default:
        return QColor();
    }
}

QSize IJobDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int state = index.data(JobModelRole::StateRole).toInt();
    const bool progress = state == JobState::Paused || state == JobState::InProgress;
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), progress ? m_progressRowHeight : m_rowHeight);
}

void IJobDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    painter->save();
    QStyleOptionViewItem styled = option;
    styled.text.clear();
    styled.icon = QIcon();
    styled.features &= ~QStyleOptionViewItem::HasDisplay;
    styled.features &= ~QStyleOptionViewItem::HasDecoration;
    QStyledItemDelegate::paint(painter, styled, QModelIndex());

    const QRect row = option.rect;
    const int height = row.height();
    const int mid = (row.top() + row.bottom()) / 2;
    QRect text(QPoint(row.left() + m_textLeft, row.top()),
               QPoint(row.left() + row.width() - 1 - m_textRightReserve, row.top() + height / 2 - 1));

    const QIcon icon = index.data(JobModelRole::IconRole).value<QIcon>();
    if (!icon.isNull())
        painter->drawPixmap(row.left() + m_iconLeft, row.top() + (height - m_iconSize.height()) / 2,
                            icon.pixmap(m_iconSize, QIcon::Normal, QIcon::Off));
    const QIcon statusIcon = index.data(JobModelRole::StatusIconRole).value<QIcon>();
    if (!statusIcon.isNull())
        painter->drawPixmap(row.left() + row.width() - m_statusIconRight, mid - m_statusIconSize.height() / 2,
                            statusIcon.pixmap(m_statusIconSize, QIcon::Normal, QIcon::Off));

    const int state = index.data(JobModelRole::StateRole).toInt();
    if (loadProgress(index)) {
        drawProgress(painter, state, text);
        reserveProgressText(text);
    } else {
        painter->setFont(m_statusFont);
        painter->setPen(m_stateColors.color(QPalette::Text));
        const QRect statusArea = text.translated(0, m_rowHeight / 2 - m_titleOffset);
        const QString status = QFontMetrics(m_statusFont)
                                   .elidedText(index.data(JobModelRole::StatusTextRole).toString(), Qt::ElideRight,
                                               statusArea.width());
        painter->drawText(statusArea, Qt::AlignLeft | Qt::AlignBottom, status);
    }

    const bool progressRow = state == JobState::Paused || state == JobState::InProgress;
    const QRect titleArea = text.translated(0, progressRow ? m_progressTitleOffset : m_titleOffset);
    painter->setFont(m_titleFont);
    painter->setPen(titleColor(state));
    const QString title = QFontMetrics(m_titleFont)
                              .elidedText(index.data(JobModelRole::TitleRole).toString(), Qt::ElideRight,
                                          titleArea.width());
    painter->drawText(titleArea, Qt::AlignLeft | Qt::AlignTop, title);

    if (option.state & QStyle::State_MouseOver)
        paintHoverButton(painter, row, index);
    painter->restore();
}

void IJobDelegate::paintHoverButton(QPainter* painter, const QRect& row, const QModelIndex& index) const
{
    const QString text = hoverButtonText(index);
    if (text.isEmpty())
        return;
    const QRect button = hoverButtonRect(row);
    const QRect fade(QPoint(button.left() - m_hoverBtnWidth / 2, row.top()), row.bottomRight());
    QLinearGradient gradient = m_hoverFade;
    gradient.setStart(fade.left(), 0);
    gradient.setFinalStop(fade.right(), 0);
    painter->fillRect(fade, gradient);

    QPalette::ColorRole fill = QPalette::Window;
    switch (index.data(JobModelRole::HoveredButtonRole).toInt()) {
    case 1:
        fill = QPalette::WindowText;
        break;
    case 2:
        fill = QPalette::Highlight;
        break;
    default:
        break;
    }
    painter->setBrush(m_hoverBtnColors.color(fill));
    painter->setPen(m_hoverBtnBorderColor);
    painter->drawRect(button.adjusted(0, 0, -1, -1));
    painter->setFont(m_hoverBtnFont);
    painter->setPen(m_hoverBtnColors.color(QPalette::Text));
    painter->drawText(button, Qt::AlignCenter, text);
}

bool IJobDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index)
{
    const QRect button = hoverButtonRect(option.rect);
    // A row without a visible button reports nothing from the button's area.
    const bool shown = !hoverButtonText(index).isEmpty();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (shown && mouse->button() == Qt::LeftButton && button.contains(mouse->localPos().toPoint())) {
            model->setData(index, 1, JobModelRole::HoveredButtonRole);
            m_pressedBtnRect = button;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (shown && mouse->button() == Qt::LeftButton && button.contains(mouse->localPos().toPoint())
            && button == m_pressedBtnRect) {
            model->setData(index, 2, JobModelRole::HoveredButtonRole);
            const QVariant data = index.data(JobModelRole::JobDataRole);
            const QRect pressed = m_pressedBtnRect;
            m_pressedBtnRect = QRect();
            emit hoverBtnClicked(data, pressed);
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        model->setData(index, shown && button.contains(mouse->localPos().toPoint()) ? 2 : 0,
                       JobModelRole::HoveredButtonRole);
        break;
    }
    default:
        break;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool IJobDelegate::loadProgress(const QModelIndex&) const
{
    return false;
}

void IJobDelegate::drawProgress(QPainter*, int, const QRect&) const {}

void IJobDelegate::reserveProgressText(QRect&) const {}
