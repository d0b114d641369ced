#pragma once

#include <QLabel>

class OrvSvgRenderer;

// A label that plays the frames of an animated SVG while it is visible.
class OrvAnimatedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit OrvAnimatedLabel(QWidget* parent = nullptr);

    bool load(const QString& file, const QSize& size);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    OrvSvgRenderer* m_renderer = nullptr;
};
