#include "gui/restore/orvcalendarsnapshots.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/models/restore/calendarsnapshotmodel.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvcalendarwidget/orvcalendarwidget.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"
#include "gui/tooltips/tooltipcontainer.h"

namespace {
const QString ARROW_ICON = QStringLiteral(":/calendar/calendar_title_arrow_16_16.svg");
// Shown rows before the menu scrolls.
const int MENU_VISIBLE_ROWS = 4;
} // namespace

OrvCalendarSnapshots::OrvCalendarSnapshots(QWidget* parent) : QWidget(parent)
{
    setupUi();
    setupSizes();
    applyColorScheme();
    setupConnections();
    retranslate();
}

OrvCalendarSnapshots::~OrvCalendarSnapshots()
{
    // Its hide on deletion must not reach a half-destroyed filter.
    m_menuPopup->removeEventFilter(this);
    delete m_menuPopup;
}

void OrvCalendarSnapshots::setupUi()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_titleBar = new QWidget(this);
    m_titleBar->setObjectName(QStringLiteral("m_titleBar"));
    m_titleLayout = new QHBoxLayout(m_titleBar);
    m_titleLayout->setContentsMargins(0, 0, 0, 0);
    m_lblArrow = new QLabel(m_titleBar);
    m_lblArrow->setObjectName(QStringLiteral("m_lblArrow"));
    const QPixmap arrow = GuiUtils::svgToPixmap(ARROW_ICON);
    m_lblArrow->setPixmap(arrow);
    // The pixmap comes at its scaled size already.
    m_lblArrow->setFixedSize(arrow.size());
    m_lblTitle = new QLabel(m_titleBar);
    m_lblTitle->setObjectName(QStringLiteral("m_lblTitle"));
    m_lblTitle->setFont(GuiUtils::createFont(11, false, false));
    m_titleLayout->addWidget(m_lblArrow);
    m_titleLayout->addWidget(m_lblTitle, 1);
    layout->addWidget(m_titleBar);

    m_calendar = new OrvCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("m_calendar"));
    m_calendar->setSnapshotDatesOnly(true);
    m_calendar->setSelectOnShow(true);
    layout->addWidget(m_calendar, 0, Qt::AlignHCenter);

    m_menuPopup = new TooltipContainer(this);
    m_menuPopup->setObjectName(QStringLiteral("m_menuPopup"));
    m_menu = new QListView(m_menuPopup);
    m_menu->setObjectName(QStringLiteral("m_menu"));
    m_menu->setFont(GuiUtils::createFont(10, false, false));
    m_menu->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_menu->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_menu->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_menu->setUniformItemSizes(true);
    m_menu->setMouseTracking(true);
    m_menuModel = new CalendarSnapshotModel(m_menu);
    m_menu->setModel(m_menuModel);
    m_menuPopup->setContentWidget(m_menu);
    m_menuPopup->setContentMargins(QMargins());
    m_menuPopup->installEventFilter(this);
}

void OrvCalendarSnapshots::setupSizes()
{
    m_menuRowHeight = GuiUtils::scaled(20);
    m_menuExtraHeight = GuiUtils::scaled(10);
    m_popupOffsetX = GuiUtils::scaled(6);
    m_popupOffsetY = GuiUtils::scaled(10);
    m_titleBar->setFixedSize(GuiUtils::scaled(225), GuiUtils::scaled(35));
    m_titleLayout->setSpacing(GuiUtils::scaled(8));
    // The widest time of day in 12-hour formats, with room for the row's insets.
    const QString widest = CalendarSnapshotModel::timeText(QTime(12, 59));
    m_menu->setFixedWidth(2 * GuiUtils::scaled(10) + 3 + GuiUtils::textWidth(widest, m_menu->font()));
}

void OrvCalendarSnapshots::setupConnections()
{
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &OrvCalendarSnapshots::applyColorScheme);
    connect(m_calendar, &OrvCalendarWidget::currentDateChanged, this, &OrvCalendarSnapshots::onCurrentDateChanged);
    connect(m_menu, &QListView::clicked, this, &OrvCalendarSnapshots::onMenuItemClicked);
}

void OrvCalendarSnapshots::setSnapshotDates(const QList<quint64>& dates)
{
    m_calendar->setSnapshotDates(dates);
    m_snapshotDates = dates;
    m_selectedDate = m_calendar->selectedDate();
    m_selectedRow = 0;
}

void OrvCalendarSnapshots::clearSnapshotDates()
{
    m_snapshotDates.clear();
    m_calendar->clearSnapshotDates();
    m_calendar->clearSelectedDates();
}

void OrvCalendarSnapshots::onCurrentDateChanged()
{
    m_timeChosen = false;
    const QDate day = m_calendar->selectedDate();
    // Local midnight to the next one, so a day of 23 or 25 hours keeps exactly its own snapshots
    // and a snapshot at midnight opens the new day.
    const qint64 from = day.startOfDay().toSecsSinceEpoch();
    const qint64 to = day.addDays(1).startOfDay().toSecsSinceEpoch();
    QList<quint64> times;
    for (quint64 date : qAsConst(m_snapshotDates)) {
        if (qint64(date) >= from && qint64(date) < to)
            times.append(date);
    }
    m_menuModel->setSnapshots(times);
    if (times.isEmpty())
        return;
    // Set either way: a list given focus with no current row makes its first row current.
    m_menu->setCurrentIndex(day == m_selectedDate ? m_menuModel->index(m_selectedRow, 0) : QModelIndex());

    m_menu->setFixedHeight(qMin(times.size(), MENU_VISIBLE_ROWS) * m_menuRowHeight + m_menuExtraHeight);
    const QPoint pos = m_calendar->getClickedDatePos() + QPoint(m_popupOffsetX, m_popupOffsetY);
    m_menuPopup->adjustContentSize();
    m_menuPopup->adjustSize();
    m_menuPopup->showTooltip(pos, -1);
}

void OrvCalendarSnapshots::onMenuItemClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    m_timeChosen = true;
    m_selectedRow = index.row();
    m_selectedDate = m_calendar->selectedDate();
    m_menuPopup->hide();
    emit newSnapshotDateSelected(m_menuModel->dateTimeAt(index.row()));
}

bool OrvCalendarSnapshots::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_menuPopup && event->type() == QEvent::Hide && !m_timeChosen)
        m_calendar->setSelectedDate(m_selectedDate);
    return QWidget::eventFilter(watched, event);
}

void OrvCalendarSnapshots::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_selectedDate.isValid())
        m_calendar->setSelectedDates(m_selectedDate, m_selectedDate);
}

void OrvCalendarSnapshots::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    else
        QWidget::changeEvent(event);
}

void OrvCalendarSnapshots::retranslate()
{
    m_lblTitle->setText(tr("Select a Date to Restore From"));
    adjustTitle();
}

void OrvCalendarSnapshots::adjustTitle()
{
    const int barWidth = m_titleBar->width();
    const int textWidth = GuiUtils::textWidth(m_lblTitle->text(), m_lblTitle->font());
    const int left = qMax(0, qMax(0, (barWidth - textWidth) / 2) - m_titleLayout->spacing() - m_lblArrow->width());
    m_titleLayout->setContentsMargins(left, 0, 0, 0);
}

void OrvCalendarSnapshots::applyColorScheme()
{
    GuiUtils::setCssClass(m_menu, QStringLiteral("snapshots_menu"));
    // A repolish leaves the frame's border and padding as they were; a style change reads them.
    QEvent styleChange(QEvent::StyleChange);
    QCoreApplication::sendEvent(m_menu, &styleChange);
    GuiUtils::setCssClass(m_menu->verticalScrollBar(), QStringLiteral("orv_tiny_scroll"));
    GuiUtils::setCssClass(m_titleBar, QStringLiteral("header_title"));
}
