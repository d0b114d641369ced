#pragma once

#include <QPixmap>

#include "gui/orvwidgets/orvanimation.h"
#include "gui/states/iorvstate.h"

class QHBoxLayout;
class QVBoxLayout;

// A dashboard card that plays its sprite from the start each time it shows and stops it when it
// hides. Subclasses place the animation in their layout, size it and load the strip.
class IDashboardStateAnimated : public IOrvState
{
    Q_OBJECT
public:
    explicit IDashboardStateAnimated(QWidget* parent);

    OrvAnimation* animation() const { return m_animation; }

    // The frames of a vertical strip scaled to frameWidth pixels wide, their proportions kept; a
    // strip already that narrow, or one with no whole frame, comes back as it is.
    static QPixmap scaledStrip(const QPixmap& strip, int frameCount, int frameWidth);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Fixed at the scaled square side, the strip scaled once to that side; it plays once unless
    // loop is set. A strip that does not load leaves an empty picture.
    void setSprite(const QString& path, int frameCount, int side, bool loop = false);

    // The card's row: the picture on the left, then a column for the texts; spacings unscaled.
    void buildPictureRow(QHBoxLayout*& row, QVBoxLayout*& column, int rowSpacing, int columnSpacing);

    OrvAnimation* m_animation = nullptr;
};
