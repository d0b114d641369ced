/*
 * Paints a two-layer percentage bar and moves its layers at once or by animation. The public
 * setters choose a layer's colour from the target value, then write the value directly or start
 * the animation, which writes through the usage or estimated property and so repaints the widget
 * at each step. setValues links the two animations to run in turn; an animated setUsage or
 * setValues cuts an existing link first.
 */
#include "orvusagebar.h"

#include <QPainter>
#include <QPropertyAnimation>

#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"

OrvUsageBar::OrvUsageBar(QWidget* parent)
    : QProgressBar(parent),
      m_usageAnimation(new QPropertyAnimation(this, "usage", this)),
      m_estimatedAnimation(new QPropertyAnimation(this, "estimated", this))
{
    setRange(0, 100);
    setTextVisible(false);
    m_usageAnimation->setDuration(ANIMATION_MS);
    m_estimatedAnimation->setDuration(ANIMATION_MS);
    loadColors();
    pickColors();
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &OrvUsageBar::onSkinChanged);
}

void OrvUsageBar::setUsageValue(double value)
{
    m_usage = value;
    repaint();
}

void OrvUsageBar::setEstimatedValue(double value)
{
    m_estimated = value;
    repaint();
}

void OrvUsageBar::loadColors()
{
    SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    if (!skin)
        return;
    m_canal = skin->getColor(QStringLiteral("[usage_canal]"));
    m_usageNormal = skin->getColor(QStringLiteral("[header_blue]"));
    m_usageHigh = skin->getColor(QStringLiteral("[header_red]"));
    m_estimatedNormal = skin->getColor(QStringLiteral("[estimate_blue]"));
    m_estimatedHigh = skin->getColor(QStringLiteral("[estimate_red]"));
}

void OrvUsageBar::pickColors()
{
    // The threshold itself counts as high: 85.0 gives the high colour, 84.9 the normal one.
    m_usageColor = m_usage >= HIGH_USAGE_PERCENT ? m_usageHigh : m_usageNormal;
    m_estimatedColor = m_estimated >= HIGH_USAGE_PERCENT ? m_estimatedHigh : m_estimatedNormal;
}

void OrvUsageBar::unchain()
{
    if (m_chain)
        disconnect(m_chain);
    m_chain = QMetaObject::Connection();
}

void OrvUsageBar::setUsage(bool animated, double percent)
{
    // Taken from the target, not the moving value, so a run from 20 to 90 has the high colour from
    // its first frame.
    m_usageColor = percent >= HIGH_USAGE_PERCENT ? m_usageHigh : m_usageNormal;
    if (!animated) {
        setUsageValue(percent);
        return;
    }
    m_usageAnimation->stop();
    m_estimatedAnimation->stop();
    unchain();
    // Starting from the value on screen lets a call during a running animation carry on from there
    // without a jump.
    m_usageAnimation->setStartValue(m_usage);
    m_usageAnimation->setEndValue(percent);
    m_usageAnimation->start();
}

void OrvUsageBar::setEstimated(bool animated, double percent)
{
    m_estimatedColor = percent >= HIGH_USAGE_PERCENT ? m_estimatedHigh : m_estimatedNormal;
    if (!animated) {
        setEstimatedValue(percent);
        return;
    }
    m_estimatedAnimation->stop();
    m_estimatedAnimation->setStartValue(m_estimated);
    m_estimatedAnimation->setEndValue(percent);
    m_estimatedAnimation->start();
}

void OrvUsageBar::setValues(bool animated, double usage, double estimated)
{
    m_usageColor = usage >= HIGH_USAGE_PERCENT ? m_usageHigh : m_usageNormal;
    m_estimatedColor = estimated >= HIGH_USAGE_PERCENT ? m_estimatedHigh : m_estimatedNormal;
    setUsageValue(0.0);
    setEstimatedValue(0.0);
    if (!animated) {
        setUsageValue(usage);
        setEstimatedValue(estimated);
        return;
    }
    m_usageAnimation->stop();
    m_estimatedAnimation->stop();
    unchain();
    m_usageAnimation->setStartValue(0.0);
    m_usageAnimation->setEndValue(usage);
    // The used layer hides the estimated one up to its own end, so the second run begins there:
    // with 40 and 90 the bar goes 0 to 40, then 40 to 90.
    m_estimatedAnimation->setStartValue(usage);
    m_estimatedAnimation->setEndValue(estimated);
    m_chain = connect(m_usageAnimation, &QPropertyAnimation::finished, m_estimatedAnimation,
                      [this] { m_estimatedAnimation->start(); });
    m_usageAnimation->start();
}

void OrvUsageBar::onSkinChanged()
{
    loadColors();
    pickColors();
    update();
}

void OrvUsageBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.fillRect(rect(), m_canal);
    // Painted before the used layer, which covers its left part: at width 200 with 40 used and 90
    // estimated, this fills 180 pixels and stays visible from 80 on.
    painter.fillRect(QRectF(0, 0, m_estimated * w * 0.01, h), m_estimatedColor);
    painter.fillRect(QRectF(0, 0, m_usage * w * 0.01, h), m_usageColor);
}
