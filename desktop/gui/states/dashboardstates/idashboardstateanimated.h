#pragma once

#include "gui/orvwidgets/orvanimation.h"
#include "gui/states/iorvstate.h"

// A dashboard card that plays its sprite from the start each time it shows and stops it when it
// hides. Subclasses place the animation in their layout, size it and load the strip.
class IDashboardStateAnimated : public IOrvState
{
    Q_OBJECT
public:
    explicit IDashboardStateAnimated(QWidget* parent);

    OrvAnimation* animation() const { return m_animation; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Fixed at the scaled square side; the strip plays once unless loop is set.
    void setSprite(const QString& path, int frameCount, int side, bool loop = false);

    OrvAnimation* m_animation = nullptr;
};
