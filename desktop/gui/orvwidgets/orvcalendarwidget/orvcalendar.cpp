/*
 * Keeps and paints two day lists on top of QCalendarWidget, whose own current date stays separate
 * from them. Key events and clicks share m_isShiftPressed: event() starts a range when Shift goes
 * down, onDateClicked() grows it, and the release fills and announces it. The base class knows
 * nothing of the lists, so their setters ask for a repaint with updateCells(), and paintCell()
 * then reads the lists and the colours cached by loadColors().
 */
#include "orvcalendar.h"

#include <QCursor>
#include <QDebug>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QTableView>
#include <QTextCharFormat>

#include <algorithm>

#include "gui/guiutils.h"
#include "gui/language/languagemanager.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"

namespace {

const QString SELECTED_COLOR = QStringLiteral("[action_blue]");
const QString SNAPSHOT_COLOR = QStringLiteral("[field_focus_border]");
const QString TEXT_COLOR = QStringLiteral("[text]");
const QString WHITE_COLOR = QStringLiteral("[white]");
const int CELL_SIZE = 27;

// With minimum, maximum and default equal, every section has exactly this size, which the fixed
// widget size in the constructor relies on.
void fixSections(QHeaderView* header, int size)
{
    header->setMinimumSectionSize(size);
    header->setMaximumSectionSize(size);
    header->setDefaultSectionSize(size);
}

} // namespace

OrvCalendar::OrvCalendar(QWidget* parent) : QCalendarWidget(parent)
{
    OrvDeskCore* core = OrvDeskCore::instance();
    m_skinManager = core->getSkinManager();

    setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setNavigationBarVisible(false);
    setDateEditEnabled(false);

    // This comes before applyHeaderFormat() below, which uses the m_otherMonthColor loaded here.
    if (m_skinManager) {
        loadColors();
        connect(m_skinManager, &SkinManager::skinChanged, this, &OrvCalendar::onSkinChanged);
    }

    // QCalendarWidget has no accessor for its grid, so the view is looked up among the children;
    // each use of the pointer checks it for null.
    m_tableView = findChild<QTableView*>();
    if (m_tableView) {
        // The grid's own selection marks the base class's current date; only the two lists show.
        QPalette palette = m_tableView->palette();
        palette.setBrush(QPalette::Highlight, Qt::transparent);
        m_tableView->setPalette(palette);
    }

    if (UiScale* scale = core->getUiScale()) {
        m_font = GuiUtils::createFont(10, false, false);
        const int cell = scale->scale(CELL_SIZE);
        // Seven day columns, and seven rows: one of weekday names and six of weeks. A cell of 27
        // gives 189 by 189.
        setFixedSize(7 * cell, 7 * cell);
        if (m_tableView) {
            fixSections(m_tableView->horizontalHeader(), cell);
            fixSections(m_tableView->verticalHeader(), cell);
        }
        applyHeaderFormat();
    }

    applyLocale();
    connect(this, &QCalendarWidget::clicked, this, &OrvCalendar::onDateClicked);
}

void OrvCalendar::setSelectedDates(const QDate& from, const QDate& to)
{
    QList<QDate> dates;
    if (from.isValid() && to.isValid()) {
        if (from <= to)
            listDatesBetweenDays(from, to, dates);
        else
            listDatesBetweenDays(to, from, dates);
    } else {
        qWarning() << "Invalid dates range!";
        dates.append(QDate());
    }
    setSelectedDates(dates);
}

void OrvCalendar::setSelectedDates(const QList<QDate>& dates)
{
    // A list built from a range is ascending, so the page shown is that of the later end: 28 March
    // to 3 April opens April.
    m_selectedDates = dates;
    // A null date has no month to show: the page stays.
    if (!dates.isEmpty() && dates.last().isValid())
        setCurrentPage(dates.last().year(), dates.last().month());
    updateCells();
    emit selectedDaysChanged();
}

void OrvCalendar::setSelectedDate(const QDate& date)
{
    m_selectedDates = {date};
    updateCells();
}

void OrvCalendar::clearSelectedDates()
{
    m_selectedDates.clear();
    updateCells();
}

// The date goes in as it is, so the list may be unsorted or hold a day twice until fillSelection()
// rebuilds it.
void OrvCalendar::addSelectedDate(const QDate& date)
{
    m_selectedDates.append(date);
    updateCells();
    emit currentDateChanged();
}

void OrvCalendar::setSnapshotDates(const QList<QDate>& dates)
{
    m_snapshotDates = dates;
    // The class name is needed: this class's own setSelectedDate() hides the base method and would
    // overwrite the selected days instead.
    if (!dates.isEmpty())
        QCalendarWidget::setSelectedDate(dates.first());
    // The current date may not have moved, which repaints nothing by itself.
    updateCells();
}

void OrvCalendar::clearSnapshotDates()
{
    m_snapshotDates.clear();
    updateCells();
}

void OrvCalendar::listDatesBetweenDays(const QDate& from, const QDate& to, QList<QDate>& out) const
{
    // From the 3rd to the 5th the count is 2, which lists the 3rd, 4th and 5th; two equal dates
    // give 0 and list one day.
    const qint64 count = from.daysTo(to);
    if (count < 0) {
        qWarning() << "Invalid dates range!";
        return;
    }
    out.append(from);
    for (qint64 i = 1; i <= count; ++i)
        out.append(from.addDays(i));
}

// The base class also moves its current date into the new range when it lies outside, which can
// change the page shown.
void OrvCalendar::setYearsRange(int minYear, int maxYear)
{
    setDateRange(QDate(minYear, 1, 1), QDate(maxYear, 12, 31));
}

// Keys, showing and hiding are only observed here; each event still goes on to the base class.
bool OrvCalendar::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // A repeated press, or another key pressed with Shift held, must not wipe the range
        // being built.
        if ((key->modifiers() & Qt::ShiftModifier) && !m_isShiftPressed && !key->isAutoRepeat()) {
            m_isShiftPressed = true;
            m_selectedDates.clear();
            // The range is anchored at the current date: with the 10th current, pressing Shift and
            // clicking the 13th gives the 10th to the 13th.
            if (selectedDate().isValid())
                m_selectedDates.append(selectedDate());
        }
        break;
    }
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        // modifiers() describes the state just after the event, so letting go of Shift ends the
        // range while letting go of another key with Shift still down does not.
        if (m_isShiftPressed && !(key->modifiers() & Qt::ShiftModifier)) {
            m_isShiftPressed = false;
            // The list can have been emptied while Shift was down, for example by hiding the
            // widget, and fillSelection() needs at least one date.
            if (!m_selectedDates.isEmpty()) {
                fillSelection();
                updateCells();
                emit selectedDaysChanged();
            }
        }
        break;
    }
    case QEvent::Show:
        if (m_selectOnShow && selectedDate().isValid())
            m_selectedDates.append(selectedDate());
        break;
    case QEvent::Hide:
        // Hiding drops the selected days without a signal; the snapshot days stay.
        m_selectedDates.clear();
        break;
    default:
        break;
    }
    return QCalendarWidget::event(event);
}

void OrvCalendar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        applyLocale();
    QCalendarWidget::changeEvent(event);
}

void OrvCalendar::paintCell(QPainter* painter, const QRect& rect, const QDate& date) const
{
    const QColor white = m_skinManager ? m_skinManager->getColor(WHITE_COLOR) : QColor();
    const QColor text = m_skinManager ? m_skinManager->getColor(TEXT_COLOR) : QColor();

    QPen pen(text);
    QBrush brush(Qt::transparent, Qt::SolidPattern);
    // The order of these tests sets the priority: a day in both lists is painted as selected, and
    // the paler colour of neighbouring months applies just to days in neither list.
    if (m_selectedDates.contains(date)) {
        pen.setColor(white);
        brush.setColor(m_selectedColor);
    } else if (m_snapshotDates.contains(date)) {
        pen.setColor(white);
        brush.setColor(m_snapshotColor);
    } else if (date.month() != monthShown()) {
        pen.setColor(m_otherMonthColor);
    }

    // The painter belongs to the grid's own painting, so its state is put back afterwards.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setFont(m_font);
    // The circle is drawn without an outline; the pen is set again for the day number.
    painter->setPen(Qt::NoPen);
    painter->setBrush(brush);
    painter->drawEllipse(rect);
    painter->setPen(pen);
    painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
    painter->restore();
}

void OrvCalendar::onSkinChanged()
{
    // The colours are cached, so they are reloaded before the header format picks them up. That
    // format is applied under the same UiScale condition as in the constructor, where m_font is
    // created.
    loadColors();
    if (OrvDeskCore::instance()->getUiScale())
        applyHeaderFormat();
    update();
}

void OrvCalendar::onDateClicked(QDate date)
{
    // This mode is tested before Shift, so it picks one day at a time. A click on an unmarked day
    // leaves both lists alone and emits nothing, although the base class has already made that day
    // its current date.
    if (m_snapshotDatesOnly) {
        if (!m_snapshotDates.contains(date))
            return;
        m_selectedDates.clear();
        if (m_tableView) {
            QWidget* viewport = m_tableView->viewport();
            // The clicked() signal carries no position, so the cell is found under the mouse
            // cursor; if none is there, the previous centre is kept. A cell at x 54 that is 27
            // wide has its centre at 67.
            const QModelIndex index = m_tableView->indexAt(viewport->mapFromGlobal(QCursor::pos()));
            if (index.isValid()) {
                const QRect cell = m_tableView->visualRect(index);
                m_clickedDatePos = viewport->mapToGlobal(QPoint(cell.x() + cell.width() / 2,
                                                                cell.y() + cell.height() / 2));
            }
        }
        m_selectedDates.append(date);
        updateCells();
        emit currentDateChanged();
    } else if (m_isShiftPressed) {
        // A range can only grow while Shift is held: from the 10th to the 13th, a click on the
        // 11th changes nothing and one on the 8th gives the 8th to the 13th.
        m_selectedDates.append(date);
        fillSelection();
        updateCells();
    } else {
        m_selectedDates = {date};
        updateCells();
        emit currentDateChanged();
    }
}

void OrvCalendar::loadColors()
{
    if (!m_skinManager)
        return;
    m_selectedColor = m_skinManager->getColor(SELECTED_COLOR);
    m_snapshotColor = m_skinManager->getColor(SNAPSHOT_COLOR);
    m_otherMonthColor = m_skinManager->getColor(TEXT_COLOR);
    // About half opaque (128 of 255); the weekday names in the header use this colour too.
    m_otherMonthColor.setAlpha(128);
}

void OrvCalendar::applyHeaderFormat()
{
    QTextCharFormat format = headerTextFormat();
    format.setFont(m_font);
    format.setForeground(QBrush(m_otherMonthColor, Qt::SolidPattern));
    const QColor white = m_skinManager ? m_skinManager->getColor(WHITE_COLOR) : QColor(Qt::white);
    format.setBackground(QBrush(white.isValid() ? white : QColor(Qt::white), Qt::SolidPattern));
    format.setFontCapitalization(QFont::Capitalize);
    setHeaderTextFormat(format);
    // QCalendarWidget gives weekends a red format of their own that overrides the header format,
    // so both days are set explicitly. The day numbers are unaffected, as paintCell() does not
    // read these formats.
    setWeekdayTextFormat(Qt::Saturday, format);
    setWeekdayTextFormat(Qt::Sunday, format);
}

void OrvCalendar::applyLocale()
{
    LanguageManager* language = OrvDeskCore::instance()->getLanguageManager();
    if (!language)
        return;
    setLocale(QLocale(language->getCurrentLanguage().localeCode));
    // A new first day of the week moves every day to another cell, but the grid keeps its
    // current cell, from which the arrow keys would then start: put it back on the current date
    // (which may show that date's month for a moment) and on the page shown.
    const int year = yearShown();
    const int month = monthShown();
    QCalendarWidget::setSelectedDate(selectedDate());
    setCurrentPage(year, month);
}

// The list must not be empty, since first() and last() need an element. Sorting makes the first
// date the earliest, as listDatesBetweenDays() requires, and the rebuilt list holds no day twice.
void OrvCalendar::fillSelection()
{
    std::sort(m_selectedDates.begin(), m_selectedDates.end());
    QList<QDate> filled;
    listDatesBetweenDays(m_selectedDates.first(), m_selectedDates.last(), filled);
    m_selectedDates = filled;
}
