#include "gui/tooltips/fielderrorpopup.h"

#include <QEvent>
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
    if (watched == m_container && event->type() == QEvent::Hide) {
        resetFields();
        emit hidden();
    }
    return QObject::eventFilter(watched, event);
}
