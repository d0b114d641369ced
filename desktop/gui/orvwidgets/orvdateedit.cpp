#include "orvdateedit.h"

#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>

#include "dropdowncontainer.h"
#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"
#include "orvcalendarwidget/orvcalendarwidget.h"

OrvDateEdit::OrvDateEdit(QWidget* parent) : QPushButton(parent)
{
    setCheckable(true);
    setCursor(Qt::IBeamCursor);

    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(GuiUtils::scaled(7), GuiUtils::scaled(1), GuiUtils::scaled(7), GuiUtils::scaled(1));

    m_dateEdit = new QDateEdit(this);
    m_dateEdit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_dateEdit->setFrame(false);
    m_dateEdit->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_dateEdit->setFont(GuiUtils::createFont(12, false, false));
    m_dateEdit->setDate(QDate::currentDate());
    m_dateEdit->installEventFilter(this);

    m_btnShowCalendar = new QPushButton(this);
    m_btnShowCalendar->setCheckable(true);
    m_btnShowCalendar->setCursor(Qt::PointingHandCursor);
    m_btnShowCalendar->setFixedSize(GuiUtils::scaled(15), GuiUtils::scaled(15));
    m_btnShowCalendar->installEventFilter(this);

    m_calendar = new OrvCalendarWidget(this);
    m_calendar->setSelectOnShow(true);

    m_dropdown = new DropdownContainer(this);
    m_dropdown->setContentWidget(m_calendar);
    m_dropdown->installEventFilter(this);

    m_layout->addWidget(m_dateEdit);
    m_layout->addWidget(m_btnShowCalendar);

    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &OrvDateEdit::applyColorScheme);
    connect(m_btnShowCalendar, &QPushButton::released, this, &OrvDateEdit::onBtnShowCalendarReleased);
    connect(m_calendar, &OrvCalendarWidget::currentDateChanged, this, &OrvDateEdit::onCurrentDateChanged);
    applyColorScheme();
}

QDate OrvDateEdit::date() const
{
    return m_dateEdit->date();
}

void OrvDateEdit::applyColorScheme()
{
    GuiUtils::setCssClass(this, QStringLiteral("orv_border_checkable bg_white"));
    GuiUtils::setCssClass(m_dateEdit, QStringLiteral("orv_text bg_white"));
    GuiUtils::setCssClass(m_btnShowCalendar, QStringLiteral("orv_btn btn_calendar"));
}

void OrvDateEdit::onBtnShowCalendarReleased()
{
    // The click has already toggled the button: a release that unchecks it closes nothing.
    if (m_btnShowCalendar->isChecked())
        m_dropdown->showDropdown();
}

void OrvDateEdit::onCurrentDateChanged()
{
    m_dateEdit->setDate(m_calendar->selectedDate());
}

void OrvDateEdit::mousePressEvent(QMouseEvent*)
{
    // Not passed on: the frame is checked by the editor's focus, never toggled by the mouse.
    m_dateEdit->setFocus(Qt::OtherFocusReason);
}

bool OrvDateEdit::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (watched == m_btnShowCalendar && isEnabled())
            setChecked(true);
        break;
    case QEvent::FocusIn:
        if (watched == m_dateEdit)
            setChecked(true);
        break;
    case QEvent::FocusOut:
        if (watched == m_dateEdit)
            setChecked(false);
        break;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
            && (watched == m_btnShowCalendar || watched == m_dateEdit || watched == m_dropdown))
            m_btnShowCalendar->setChecked(false);
        break;
    case QEvent::Hide:
        if (watched == m_dropdown)
            setChecked(false);
        break;
    case QEvent::Close:
        if (watched == m_dropdown)
            m_btnShowCalendar->setChecked(false);
        break;
    default:
        break;
    }
    return QPushButton::eventFilter(watched, event);
}
