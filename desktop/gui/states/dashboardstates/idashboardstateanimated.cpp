#include "gui/states/dashboardstates/idashboardstateanimated.h"

#include "gui/guiutils.h"
#include "gui/orvwidgets/orvanimation.h"

IDashboardStateAnimated::IDashboardStateAnimated(QWidget* parent) : IOrvState(parent)
{
    m_animation = new OrvAnimation(this);
    m_animation->setObjectName(QStringLiteral("m_animation"));
    m_animation->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void IDashboardStateAnimated::showEvent(QShowEvent* event)
{
    IOrvState::showEvent(event);
    m_animation->startAnimation();
}

void IDashboardStateAnimated::hideEvent(QHideEvent* event)
{
    IOrvState::hideEvent(event);
    m_animation->stopAnimation();
}

void IDashboardStateAnimated::setSprite(const QString& path, int frameCount, int side, bool loop)
{
    m_animation->setFixedSize(GuiUtils::scaled(side), GuiUtils::scaled(side));
    m_animation->setSprite(path, frameCount);
    m_animation->setLoop(loop);
}
