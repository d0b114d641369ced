/*
 * Lays out an icon label and a text label but paints both itself, through an event filter that
 * replaces their paint events. This lets one opacity value apply to both and lets the text be cut
 * to its label's width. Hover, press and setButtonEnabled change that value through setOpacity,
 * which requests the repaints that make it visible.
 */
#include "gui/orvwidgets/labels/orvelidedbutton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/uiscale.h"

OrvElidedButton::OrvElidedButton(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OrvElidedButtonClass"));
    resize(42, 30);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_hlButton = new QHBoxLayout(this);
    m_hlButton->setObjectName(QStringLiteral("m_hlButton"));
    m_hlButton->setSpacing(8);
    m_hlButton->setContentsMargins(0, 0, 16, 0);
    m_lblIcon = new QLabel(this);
    m_lblIcon->setObjectName(QStringLiteral("m_lblIcon"));
    m_lblIcon->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_lblText = new QLabel(this);
    m_lblText->setObjectName(QStringLiteral("m_lblText"));
    m_lblText->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The filter draws the characters literally, so the label must measure them as plain text too
    // and not as markup.
    m_lblText->setTextFormat(Qt::PlainText);
    m_hlButton->addWidget(m_lblIcon);
    m_hlButton->addWidget(m_lblText);

    m_lblText->setFont(GuiUtils::createFont(12, false, false));
    GuiUtils::setCssClass(m_lblText, QStringLiteral("orv_lighter_text"));
    m_lblIcon->installEventFilter(this);
    m_lblText->installEventFilter(this);
    if (UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleSize(m_lblIcon);
        scale->scaleMargins(m_hlButton);
        scale->scaleSpacing(m_hlButton);
    }
}

void OrvElidedButton::setIcon(const QString& svgPath)
{
    const QPixmap pixmap = GuiUtils::svgToPixmap(svgPath);
    m_lblIcon->setPixmap(pixmap);
    // Painting stretches the pixmap to the label's area; equal sizes avoid a distorted icon.
    m_lblIcon->setFixedSize(pixmap.size());
}

void OrvElidedButton::setText(const QString& text)
{
    m_lblText->setText(text);
}

QString OrvElidedButton::text() const
{
    return m_lblText->text();
}

void OrvElidedButton::setTextCssClass(const QVariant& cssClass)
{
    GuiUtils::setCssClass(m_lblText, cssClass);
}

void OrvElidedButton::setLayoutMargins(int left, int top, int right, int bottom)
{
    m_hlButton->setContentsMargins(left, top, right, bottom);
}

void OrvElidedButton::setButtonEnabled(bool enabled)
{
    m_enabled = enabled;
    // Enter and leave act only on an enabled button, so 0.3 stays while the mouse moves over it.
    // Enabling gives 1.0 even under the mouse; the dimming returns with the next enter.
    setOpacity(enabled ? 1.0 : 0.3);
}

QString OrvElidedButton::elidedText() const
{
    // The label keeps the full text, so widening it brings hidden characters back.
    return m_lblText->fontMetrics().elidedText(m_lblText->text(), Qt::ElideRight, m_lblText->width());
}

bool OrvElidedButton::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && (watched == m_lblText || watched == m_lblIcon)) {
        auto* label = static_cast<QLabel*>(watched);
        QPainter painter(label);
        painter.setOpacity(m_opacity);
        const QRect area(0, 0, label->width(), label->height());
        if (label == m_lblText) {
            painter.drawText(area, Qt::AlignVCenter | Qt::TextSingleLine, elidedText());
        } else {
            const QPixmap pixmap = m_lblIcon->pixmap(Qt::ReturnByValue);
            if (!pixmap.isNull())
                painter.drawPixmap(area, pixmap);
        }
        // Consuming the event keeps QLabel from painting the full text and the icon at full
        // opacity on top.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void OrvElidedButton::enterEvent(QEvent* event)
{
    QWidget::enterEvent(event);
    if (m_enabled)
        setOpacity(0.8);
}

void OrvElidedButton::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (m_enabled)
        setOpacity(1.0);
}

void OrvElidedButton::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (m_enabled && event->button() == Qt::LeftButton) {
        // The hover dimming is lifted before listeners run, and stays off until the mouse enters
        // again.
        setOpacity(1.0);
        emit pressed();
    }
}

void OrvElidedButton::setOpacity(double opacity)
{
    m_opacity = opacity;
    update();
    m_lblIcon->update();
    m_lblText->update();
}
