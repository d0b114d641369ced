/*
 * Gives dashboard cards their animated picture and ties playback to visibility through the show
 * and hide events. A subclass places the picture with buildPictureRow and loads it with setSprite,
 * which shrinks the strip once before handing it to the animation.
 */
#include "gui/states/dashboardstates/idashboardstateanimated.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QtDebug>

#include "gui/guiutils.h"
#include "gui/orvwidgets/orvanimation.h"

IDashboardStateAnimated::IDashboardStateAnimated(QWidget* parent) : IOrvState(parent)
{
    m_animation = new OrvAnimation(this);
    m_animation->setObjectName(QStringLiteral("m_animation"));
    m_animation->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// A subclass that overrides this must call it, or its picture stays still.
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

void IDashboardStateAnimated::buildPictureRow(QHBoxLayout*& row, QVBoxLayout*& column, int rowSpacing,
                                              int columnSpacing)
{
    // Becomes the card's own layout, and a widget holds just one, so call this once per card.
    row = new QHBoxLayout(this);
    row->setObjectName(QStringLiteral("m_hlMainLayout"));
    row->setSpacing(GuiUtils::scaled(rowSpacing));
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_animation);
    column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("m_vlInfo"));
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(GuiUtils::scaled(columnSpacing));
    row->addLayout(column);
}

void IDashboardStateAnimated::setSprite(const QString& path, int frameCount, int side, bool loop)
{
    const int size = GuiUtils::scaled(side);
    m_animation->setFixedSize(size, size);
    QPixmap strip(path);
    // A null strip is still passed on below; the size is already fixed, so the layout keeps its
    // shape. A frameCount of 0 or less skips the scaling, which divides by it.
    if (strip.isNull())
        qWarning() << "Dashboard card: the sprite" << path << "does not load";
    else if (frameCount > 0)
        strip = scaledStrip(strip, frameCount, qRound(size * qApp->devicePixelRatio()));
    m_animation->setSprite(strip, frameCount);
    m_animation->setLoop(loop);
}

QPixmap IDashboardStateAnimated::scaledStrip(const QPixmap& strip, int frameCount, int frameWidth)
{
    // Whole frames only: a strip 7605 px high with 19 frames gives 400, leaving 5 rows over.
    const int sourceHeight = strip.height() / frameCount;
    if (frameWidth <= 0 || strip.width() <= 0 || sourceHeight <= 0 || frameWidth >= strip.width())
        return strip;
    // Scaled once here, each paint copies its frame unscaled: about twenty times cheaper a frame
    // than scaling the 400 px frames on every paint, and a fifth of the pixels kept.
    const int frameHeight = qMax(1, qRound(double(sourceHeight) * frameWidth / strip.width()));
    // Rows below the last whole frame are never shown; only such a strip is cut first.
    const QPixmap whole =
        strip.height() == sourceHeight * frameCount ? strip : strip.copy(0, 0, strip.width(), sourceHeight * frameCount);
    // The height must be an exact multiple of the frame count, or frames would drift. Nineteen
    // 400x300 frames at width 173 become 130 px high each, 2470 in all; keeping the strip's ratio
    // would give about 2465.
    return whole.scaled(frameWidth, frameHeight * frameCount, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
