/*
 * Turns picks in two combo boxes and clicks on two arrows into signals, and takes the page
 * actually shown back through onCalendarPageChanged(). The methods that fill or mirror the lists
 * block the combo boxes' signals, so their intermediate changes do not go out as requests for a
 * page. Both lists stay empty until initialize() is called, and since it reports the range and the
 * first selection by signal, receivers have to be connected before that call.
 */
#include "orvcalendarnavbar.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QEvent>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpacerItem>

#include "gui/guiutils.h"
#include "gui/language/languagemanager.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"

namespace {

const int FIRST_YEAR = 2000;

QLocale currentLocale()
{
    if (LanguageManager* language = OrvDeskCore::instance()->getLanguageManager())
        return QLocale(language->getCurrentLanguage().localeCode);
    // Without a language manager the month names follow the application's default locale.
    return QLocale();
}

} // namespace

OrvCalendarNavBar::OrvCalendarNavBar(QWidget* parent) : QWidget(parent)
{
    // This has to run first: everything below works on the widgets, layout and spacer it creates.
    setupUi();

    m_ddlMonths->setFont(GuiUtils::createFont(11, false, false));
    m_ddlYears->setFont(GuiUtils::createFont(11, false, false));
    m_ddlMonths->view()->setFont(GuiUtils::createFont(10, false, false));
    m_ddlYears->view()->setFont(GuiUtils::createFont(10, false, false));

    if (UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleHeight(this);
        scale->scaleWidth(m_btnPrevMonth);
        scale->scaleWidth(m_btnNextMonth);
        scale->scaleMargins(m_horizontalLayout);
        scale->scaleSpacer(m_spacerMiddle, QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    setupStyleSheet();

    // currentIndexChanged is overloaded in Qt 5, so QOverload picks the version that passes the
    // index.
    connect(m_ddlYears, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &OrvCalendarNavBar::onCurrentYearChanged);
    connect(m_ddlMonths, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &OrvCalendarNavBar::onCurrentMonthChanged);
    // The arrows are forwarded signal to signal. The bar works out no month itself; its lists move
    // when the new page is reported to onCalendarPageChanged().
    connect(m_btnNextMonth, &QPushButton::clicked, this, &OrvCalendarNavBar::showNextMonth);
    connect(m_btnPrevMonth, &QPushButton::clicked, this, &OrvCalendarNavBar::showPrevMonth);
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &OrvCalendarNavBar::setupStyleSheet);

    for (QComboBox* combo : {m_ddlMonths, m_ddlYears}) {
        combo->installEventFilter(this);
        // Replaces the NoFocus set in setupUi(): a click on a list now causes the FocusIn event
        // that eventFilter() waits for, while the Tab key still skips the lists.
        combo->setFocusPolicy(Qt::ClickFocus);
    }
}

void OrvCalendarNavBar::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("OrvCalendarNavBarClass"));
    resize(590, 23);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumSize(0, 23);
    // 16777215 is Qt's value for an unlimited widget size, so the width is free while the height
    // is held at 23.
    setMaximumSize(16777215, 23);
    setWindowTitle(QString());

    m_horizontalLayout = new QHBoxLayout(this);
    m_horizontalLayout->setObjectName(QStringLiteral("m_horizontalLayout"));
    m_horizontalLayout->setSpacing(0);
    m_horizontalLayout->setContentsMargins(5, 0, 5, 0);

    auto makeArrow = [this](const QString& name) {
        auto* button = new QPushButton(this);
        button->setObjectName(name);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        button->setFixedWidth(16);
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    auto makeList = [this](const QString& name) {
        auto* combo = new QComboBox(this);
        combo->setObjectName(name);
        combo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        combo->setFocusPolicy(Qt::NoFocus);
        return combo;
    };

    m_btnPrevMonth = makeArrow(QStringLiteral("m_btnPrevMonth"));
    // This spacer and m_spacerRight expand alike and share the spare width, which keeps the two
    // lists centred between the arrows.
    m_spacerLeft = new QSpacerItem(194, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_ddlMonths = makeList(QStringLiteral("m_ddlMonths"));
    m_spacerMiddle = new QSpacerItem(13, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_ddlYears = makeList(QStringLiteral("m_ddlYears"));
    m_spacerRight = new QSpacerItem(194, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_btnNextMonth = makeArrow(QStringLiteral("m_btnNextMonth"));

    // The order of these calls is the order on screen. The layout takes ownership of the spacers,
    // which have no parent of their own.
    m_horizontalLayout->addWidget(m_btnPrevMonth);
    m_horizontalLayout->addItem(m_spacerLeft);
    m_horizontalLayout->addWidget(m_ddlMonths);
    m_horizontalLayout->addItem(m_spacerMiddle);
    m_horizontalLayout->addWidget(m_ddlYears);
    m_horizontalLayout->addItem(m_spacerRight);
    m_horizontalLayout->addWidget(m_btnNextMonth);
}

void OrvCalendarNavBar::initialize()
{
    // The months go in first because fillYears() chooses the current month by index, which needs
    // the twelve entries to exist.
    fillMonths();
    const int thisYear = QDate::currentDate().year();
    fillYears(FIRST_YEAR, thisYear);
    emit minMaxDefaultRangeSet(FIRST_YEAR, thisYear);
}

void OrvCalendarNavBar::fillMonths()
{
    const QSignalBlocker blocker(m_ddlMonths);
    // Read before clear(), which resets the index to -1. On the first fill it is already -1, and
    // restoring it undoes the automatic choice of the first entry added.
    const int chosen = m_ddlMonths->currentIndex();
    const QLocale locale = currentLocale();
    m_ddlMonths->clear();
    for (int month = 1; month <= 12; ++month)
        m_ddlMonths->addItem(locale.monthName(month, QLocale::LongFormat));
    m_ddlMonths->setCurrentIndex(chosen);
}

void OrvCalendarNavBar::fillYears(int minYear, int maxYear)
{
    // The date is read once, so the entries chosen and the signal sent agree even if midnight
    // passes in between.
    const QDate today = QDate::currentDate();
    {
        // Clearing and refilling would otherwise ask for pages of every passing entry.
        const QSignalBlocker yearsBlocker(m_ddlYears);
        const QSignalBlocker monthsBlocker(m_ddlMonths);
        QStringList years;
        for (int year = minYear; year <= maxYear; ++year)
            years.append(QString::number(year));
        m_ddlYears->clear();
        m_ddlYears->addItems(years);
        // findText() returns -1 for a year that is not listed, and that index clears the choice.
        // With 2000 to 2010 and a later current year, no year is chosen and no page is asked for
        // below.
        m_ddlYears->setCurrentIndex(m_ddlYears->findText(QString::number(today.year())));
        m_ddlMonths->setCurrentIndex(today.month() - 1);
    }
    if (m_ddlYears->currentIndex() >= 0)
        emit currentSelectionChanged(today.year(), today.month());
}

void OrvCalendarNavBar::onCalendarPageChanged(int year, int month)
{
    // The blockers break a loop: a page change would alter the lists, and each altered list would
    // ask the calendar for a page again.
    const QSignalBlocker yearsBlocker(m_ddlYears);
    const QSignalBlocker monthsBlocker(m_ddlMonths);
    // A year that is not in the list leaves the chosen year as it was. Months count from 1 and
    // entries from 0, so March (3) is entry 2.
    m_ddlYears->setCurrentText(QString::number(year));
    m_ddlMonths->setCurrentIndex(month - 1);
}

void OrvCalendarNavBar::onCurrentYearChanged(int yearIdx)
{
    // The index handed in gives the year and the other list supplies the month, so the signal
    // always carries a complete page.
    emit currentSelectionChanged(m_ddlYears->itemText(yearIdx).toInt(), m_ddlMonths->currentIndex() + 1);
}

void OrvCalendarNavBar::onCurrentMonthChanged(int monthIdx)
{
    emit currentSelectionChanged(m_ddlYears->currentText().toInt(), monthIdx + 1);
}

// Runs once from the constructor and again on every skin change.
void OrvCalendarNavBar::setupStyleSheet()
{
    GuiUtils::setCssClass(m_btnPrevMonth, QStringLiteral("cal_nav_left_btn"));
    GuiUtils::setCssClass(m_btnNextMonth, QStringLiteral("cal_nav_right_btn"));
    for (QComboBox* combo : {m_ddlMonths, m_ddlYears}) {
        GuiUtils::setCssClass(combo, QStringLiteral("cal_nav_combobox orv_text bg_white"));
        GuiUtils::setCssClass(combo->view()->verticalScrollBar(), QStringLiteral("orv_tiny_scroll"));
    }
}

void OrvCalendarNavBar::changeEvent(QEvent* event)
{
    // The month names are the only entries that depend on the language; the years are plain
    // digits.
    if (event->type() == QEvent::LanguageChange)
        fillMonths();
    QWidget::changeEvent(event);
}

bool OrvCalendarNavBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && (watched == m_ddlMonths || watched == m_ddlYears)) {
        auto* combo = static_cast<QComboBox*>(watched);
        // No keyboard focus and no hover look left on the list after it was used.
        QCoreApplication::postEvent(combo, new QEvent(QEvent::Leave));
        combo->clearFocus();
    }
    // FocusIn is not swallowed: the base class's answer is returned, and the list still handles
    // the event itself.
    return QWidget::eventFilter(watched, event);
}
