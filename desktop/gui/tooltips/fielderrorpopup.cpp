#include "gui/tooltips/fielderrorpopup.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPoint>
#include <QWidget>

#include "gui/guiutils.h"
#include "gui/tooltips/tooltipcontainer.h"
#include "gui/tooltips/tooltipmessage.h"

namespace {
const QString kErrorClass = QStringLiteral(" error_box");
}

FieldErrorPopup::FieldErrorPopup(QWidget* page, const QString& messageObjectName) : QObject(page)
{
    m_container = new TooltipContainer(page);
    m_message = new TooltipMessage(m_container);
    m_message->setObjectName(messageObjectName);
    m_message->setType(1);
    m_container->setContentWidget(m_message);
    m_container->setTooltipType(0);
    // To the right of the anchor, the arrow on the pop-up's left edge.
    m_container->setPlaceBelow(false);
    // Not a grabbing pop-up: under X, Qt never hands the press that closes a pop-up on to the
    // widget below it, and a user clicking into the field to mend it had to click twice. A
    // tool-tip window takes neither the pointer nor the focus; the application filter below
    // closes it on the press and lets the press go on.
    m_container->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    m_container->installEventFilter(this);
    connect(m_message, &TooltipMessage::linkActivated, this, &FieldErrorPopup::linkActivated);
}

void FieldErrorPopup::setFields(const QList<QWidget*>& fields, const QString& plainClass)
{
    m_fields.clear();
    for (QWidget* field : fields)
        m_fields.append(field);
    m_plainClass = plainClass;
}

void FieldErrorPopup::resetFields()
{
    for (const QPointer<QWidget>& field : qAsConst(m_fields)) {
        if (field)
            GuiUtils::setCssClass(field, m_plainClass);
    }
}

void FieldErrorPopup::setTexts(const QString& title, const QString& message)
{
    m_message->setErrorText(title);
    m_message->setErrorDesc(message);
    m_message->adjustSize();
    m_container->adjustContentSize();
    m_container->adjustSize();
}

void FieldErrorPopup::showAtField(QWidget* field, int arrowOffset)
{
    if (!field)
        return;
    m_container->setArrowVisible(true);
    GuiUtils::setCssClass(field, field->property("class").toString() + kErrorClass);
    present(field->mapToGlobal(QPoint(field->width() - 1, 0)), arrowOffset);
}

void FieldErrorPopup::showAtPoint(const QPoint& globalPos, int arrowOffset)
{
    m_container->setArrowVisible(false);
    present(globalPos, arrowOffset);
}

void FieldErrorPopup::present(const QPoint& globalPos, int arrowOffset)
{
    m_container->showTooltip(globalPos, arrowOffset);
}

void FieldErrorPopup::hide()
{
    m_container->hide();
}

bool FieldErrorPopup::isVisible() const
{
    return m_container && m_container->isVisible();
}

bool FieldErrorPopup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_container) {
        // The whole application is watched only while the pop-up shows. Its own events then
        // come here twice (through both filters): taken once.
        if (event->type() == QEvent::Show && !m_watchingApp) {
            m_watchingApp = true;
            qApp->installEventFilter(this);
        } else if (event->type() == QEvent::Hide && m_watchingApp) {
            m_watchingApp = false;
            qApp->removeEventFilter(this);
            resetFields();
            emit hidden();
        }
        return QObject::eventFilter(watched, event);
    }
    if (!m_container->isVisible())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Seen once for the window and once for the widget; the press goes on either way.
        if (!m_container->geometry().contains(static_cast<QMouseEvent*>(event)->globalPos()))
            m_container->hide();
        break;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            m_container->hide();
            return true; // as a pop-up would: the Escape closes only the message
        }
        break;
    case QEvent::ApplicationStateChange:
        // Another application's window took over: a window above all others must not stay.
        if (QGuiApplication::applicationState() != Qt::ApplicationActive)
            m_container->hide();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
