/*
 * Gives a widget a frameless, translucent body: a child frame holds the content, and the outer
 * layout's margins leave a transparent border round it. An event filter on the target and the
 * frame starts the optional fade at each Show of the target and calls updateShape when the
 * geometry changes. Where translucency cannot be shown, updateShape cuts the window to the frame.
 */
#include "shadowprovider.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QWidget>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"
#include "platform/linux/compositing.h"

ShadowProvider::ShadowProvider(QWidget* target, bool fadeIn) : QObject(target), m_target(target)
{
    target->setAttribute(Qt::WA_TranslucentBackground);
    // Changing the window flags hides a widget that is already shown, so the provider is to be
    // made before the target is shown.
    target->setWindowFlags(target->windowFlags() | Qt::FramelessWindowHint);

    m_frame = new QWidget(target);
    m_frame->setObjectName(QStringLiteral("m_wShadowFrame"));
    m_frame->setAttribute(Qt::WA_NoMousePropagation);
    m_frame->setAttribute(Qt::WA_StyledBackground);
    // The target must not have a layout yet, as Qt does not install a second one.
    m_outerLayout = new QHBoxLayout(target);
    m_outerLayout->setContentsMargins(0, 0, 0, 0);
    m_outerLayout->setSpacing(0);
    m_outerLayout->addWidget(m_frame);
    m_innerLayout = new QHBoxLayout(m_frame);
    m_innerLayout->setContentsMargins(0, 0, 0, 0);
    m_innerLayout->setSpacing(0);

    if (fadeIn) {
        m_fade = new QPropertyAnimation(target, QByteArrayLiteral("windowOpacity"));
        m_fade->setStartValue(0.0);
        m_fade->setEndValue(1.0);
        m_fade->setDuration(200);
        m_fade->setEasingCurve(QEasingCurve::Linear);
    }
    target->installEventFilter(this);
    m_frame->installEventFilter(this);
    applyColorScheme();
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &ShadowProvider::applyColorScheme);
}

ShadowProvider::~ShadowProvider()
{
    delete m_fade;
    delete m_dropShadow;
    delete m_innerLayout;
    delete m_frame;
    delete m_outerLayout;
}

void ShadowProvider::setContentWidget(QWidget* widget)
{
    if (widget == m_content)
        return;
    if (m_content) {
        // Taken out of the layout, the old content remains a child of the frame: it can be set
        // again later, and is otherwise deleted with the frame.
        m_innerLayout->removeWidget(m_content);
        m_content->hide();
    }
    m_content = widget;
    if (widget) {
        m_innerLayout->addWidget(widget);
        widget->show();
    }
}

void ShadowProvider::setContentMargins(const QMargins& margins)
{
    // Takes unscaled margins, while contentMargins returns the scaled ones. Passing that result
    // back in would scale twice: at a factor of 2, 10 becomes 20 and then 40.
    m_innerLayout->setContentsMargins(margins);
    if (UiScale* scale = OrvDeskCore::instance()->getUiScale())
        scale->scaleMargins(m_innerLayout);
}

QMargins ShadowProvider::contentMargins() const
{
    return m_innerLayout->contentsMargins();
}

void ShadowProvider::setShadowMargins(const QMargins& margins)
{
    // Used as given, unlike the content margins. With all four at 0 and no compositor, updateShape
    // returns early, so an old mask has to be cleared here.
    m_outerLayout->setContentsMargins(margins);
    // A cut made for the old margins no longer fits.
    if (margins.isNull() && !m_target->mask().isEmpty())
        m_target->clearMask();
}

QMargins ShadowProvider::shadowMargins() const
{
    return m_outerLayout ? m_outerLayout->contentsMargins() : QMargins();
}

void ShadowProvider::applyColorScheme()
{
    if (m_frame)
        GuiUtils::setCssClass(m_frame, QStringLiteral("bg_white"));
}

void ShadowProvider::updateShape()
{
    if (!m_target->isWindow() || !m_frame)
        return;
    // Without a compositor the transparent border would show black: the window is cut to its
    // frame instead, and what lies below shows round it.
    if (platform_linux::Compositing::showsTranslucency()) {
        if (!m_target->mask().isEmpty())
            m_target->clearMask();
        return;
    }
    if (shadowMargins().isNull())
        return;
    // The frame's geometry is in the target's coordinates, as setMask expects: a 220 by 120 window
    // with margins of 10 is cut to 200 by 100 at (10, 10).
    const QRegion frame(m_frame->geometry());
    if (m_target->mask() != frame)
        m_target->setMask(frame);
}

bool ShadowProvider::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_target && event->type() == QEvent::Show && m_fade) {
        // Stopping first lets a Show during a running fade begin again at 0. The animation is kept
        // when it ends because the next Show uses it again.
        m_fade->stop();
        m_fade->start(QAbstractAnimation::KeepWhenStopped);
    }
    const QEvent::Type type = event->type();
    // The frame is watched too, since new shadow margins can move or resize it while the target
    // keeps its size.
    if ((watched == m_target && (type == QEvent::Show || type == QEvent::Resize))
        || (watched == m_frame && (type == QEvent::Move || type == QEvent::Resize)))
        updateShape();
    return QObject::eventFilter(watched, event);
}
