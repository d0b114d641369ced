#include "orvbuttonwidget.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include "gui/guiutils.h"

OrvButtonWidget::OrvButtonWidget(QWidget* parent) : QFrame(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setProperty("hover", false);
    setProperty("pressed", false);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_lblIcon = new QLabel(this);
    m_lblIcon->setObjectName(QStringLiteral("m_lblIcon"));
    m_lblIcon->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    m_lblText = new QLabel(this);
    m_lblText->setObjectName(QStringLiteral("m_lblText"));
    m_layout->addWidget(m_lblText);
    setIconPosition(IconLeft);
}

void OrvButtonWidget::setIconPosition(int position)
{
    m_layout->removeWidget(m_lblIcon);
    switch (position) {
    case IconLeft:
        m_layout->insertWidget(0, m_lblIcon);
        break;
    case IconRight:
        m_layout->addWidget(m_lblIcon);
        break;
    case NoIcon:
        m_lblIcon->hide();
        break;
    default:
        break;
    }
}

void OrvButtonWidget::setIcon(const QString& svgPath, const QSize& size)
{
    if (!svgPath.isEmpty())
        m_lblIcon->setPixmap(GuiUtils::svgToPixmap(svgPath, size));
}

QPixmap OrvButtonWidget::icon() const
{
    return m_lblIcon->pixmap(Qt::ReturnByValue);
}

void OrvButtonWidget::setText(const QString& text)
{
    m_lblText->setText(text);
}

QString OrvButtonWidget::text() const
{
    return m_lblText->text();
}

void OrvButtonWidget::setTextAlignment(Qt::Alignment alignment)
{
    m_lblText->setAlignment(alignment);
}

void OrvButtonWidget::setLayoutMargins(const QMargins& margins)
{
    m_layout->setContentsMargins(margins);
}

void OrvButtonWidget::setSpacing(int spacing)
{
    m_layout->setSpacing(spacing);
}

void OrvButtonWidget::click()
{
    emit clicked();
}

void OrvButtonWidget::setState(const char* name, bool value)
{
    setProperty(name, value);
    GuiUtils::repolish(this);
}

void OrvButtonWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        m_lblText->setFont(font());
    else if (event->type() == QEvent::PaletteChange)
        m_lblText->setPalette(palette());
    QFrame::changeEvent(event);
}

void OrvButtonWidget::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    GuiUtils::repolish(this);
}

void OrvButtonWidget::enterEvent(QEvent* event)
{
    QFrame::enterEvent(event);
    setState("hover", true);
}

void OrvButtonWidget::leaveEvent(QEvent* event)
{
    QFrame::leaveEvent(event);
    setState("hover", false);
}

void OrvButtonWidget::mousePressEvent(QMouseEvent* event)
{
    QFrame::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        setState("pressed", true);
}

void OrvButtonWidget::mouseMoveEvent(QMouseEvent* event)
{
    QFrame::mouseMoveEvent(event);
    if (event->buttons() & Qt::LeftButton) {
        setProperty("pressed", rect().contains(event->pos()));
        setState("hover", true);
    }
}

void OrvButtonWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    setState("pressed", false);
    if (rect().contains(event->pos()))
        emit clicked();
}

void OrvButtonWidget::keyPressEvent(QKeyEvent* event)
{
    if (!event->isAutoRepeat() && event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_Space) {
        emit clicked();
        return;
    }
    if (m_default && !event->isAutoRepeat() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        emit clicked();
        return;
    }
    QFrame::keyPressEvent(event);
}
