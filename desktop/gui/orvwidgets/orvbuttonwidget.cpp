#include "orvbuttonwidget.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

OrvButtonWidget::OrvButtonWidget(QWidget* parent) : QFrame(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(6);
    m_lblIcon = new QLabel(this);
    m_lblText = new QLabel(this);
    m_lblText->setAlignment(Qt::AlignCenter);
    m_layout->addWidget(m_lblIcon);
    m_layout->addWidget(m_lblText, 1);
}

void OrvButtonWidget::setIconPosition(int position)
{
    m_lblIcon->setVisible(position != NoIcon);
    m_layout->removeWidget(m_lblIcon);
    m_layout->insertWidget(position == IconRight ? 1 : 0, m_lblIcon);
}

void OrvButtonWidget::setIcon(const QString& iconPath)
{
    m_lblIcon->setPixmap(QIcon(iconPath).pixmap(16, 16));
}

void OrvButtonWidget::setTextAlignment(Qt::Alignment alignment)
{
    m_lblText->setAlignment(alignment);
}

void OrvButtonWidget::setLayoutMargins(const QMargins& margins)
{
    m_layout->setContentsMargins(margins);
}

void OrvButtonWidget::setText(const QString& text)
{
    m_lblText->setText(text);
}

QString OrvButtonWidget::text() const
{
    return m_lblText->text();
}

void OrvButtonWidget::setFont(const QFont& font)
{
    QFrame::setFont(font);
    m_lblText->setFont(font);
}

void OrvButtonWidget::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QFrame::mousePressEvent(event);
}

void OrvButtonWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->pos());
    m_pressed = false;
    QFrame::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}

void OrvButtonWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit clicked();
        return;
    }
    QFrame::keyPressEvent(event);
}
