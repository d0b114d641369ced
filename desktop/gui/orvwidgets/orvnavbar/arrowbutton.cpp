#include "arrowbutton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>

#include "gui/guiutils.h"

ArrowButton::ArrowButton(QWidget* parent)
    : QWidget(parent), m_lblText(new QLabel(this)), m_lblArrow(new QLabel(this)), m_hlMain(new QHBoxLayout(this))
{
    m_lblText->setObjectName(QStringLiteral("m_lblText"));
    m_lblArrow->setObjectName(QStringLiteral("m_lblArrow"));
    m_lblText->setFont(GuiUtils::createFont(10, false, false));
    m_hlMain->setContentsMargins(0, 0, 0, 0);
    m_hlMain->setSpacing(0);
    m_hlMain->addWidget(m_lblText);
    m_hlMain->addWidget(m_lblArrow);
}

void ArrowButton::setArrow(const QSize& size, const QString& normalClass, const QString& hoverClass)
{
    m_lblArrow->setFixedSize(size);
    m_normalClass = normalClass;
    m_hoverClass = hoverClass;
    m_lblArrow->setProperty("class", normalClass);
}

void ArrowButton::setTextCssClass(const QString& cssClass)
{
    m_lblText->style()->unpolish(m_lblText);
    m_lblText->setProperty("class", cssClass);
    m_lblText->style()->polish(m_lblText);
}

void ArrowButton::setArrowClass(const QString& cssClass)
{
    m_lblArrow->style()->unpolish(m_lblArrow);
    m_lblArrow->setProperty("class", cssClass);
    m_lblArrow->style()->polish(m_lblArrow);
    update();
}

void ArrowButton::enterEvent(QEvent* event)
{
    QWidget::enterEvent(event);
    if (!m_hoverClass.isEmpty())
        setArrowClass(m_hoverClass);
}

void ArrowButton::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (!m_hoverClass.isEmpty())
        setArrowClass(m_normalClass);
}

void ArrowButton::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit pressed();
}
