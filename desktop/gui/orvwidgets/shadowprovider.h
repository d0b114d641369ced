#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>

class QGraphicsDropShadowEffect;
class QHBoxLayout;
class QPropertyAnimation;
class QWidget;

// Makes its parent (the target) a frameless, translucent window: a white frame inside a
// transparent border (the shadow margins, set by the owner), optionally fading in on every show.
// Where the screen cannot show transparency (an X server without a compositing manager) the
// window is cut to its frame, so the border never shows black.
class ShadowProvider : public QObject
{
    Q_OBJECT
public:
    ShadowProvider(QWidget* target, bool fadeIn);
    ~ShadowProvider() override;

    // The previous content is taken out of the frame and hidden, not deleted.
    void setContentWidget(QWidget* widget);
    QWidget* contentWidget() const { return m_content; }
    // Scaled here.
    void setContentMargins(const QMargins& margins);
    QMargins contentMargins() const;
    // Not scaled: the border is transparent.
    void setShadowMargins(const QMargins& margins);
    QMargins shadowMargins() const;

    QWidget* frame() const { return m_frame; }
    QPropertyAnimation* fadeAnimation() const { return m_fade; }
    // Nothing fills it: the border stays empty and no shadow is drawn.
    QGraphicsDropShadowEffect* dropShadow() const { return m_dropShadow; }

public slots:
    void applyColorScheme();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateShape();

    QWidget* m_target = nullptr;
    QPointer<QHBoxLayout> m_outerLayout;
    QPointer<QWidget> m_frame;
    QPointer<QHBoxLayout> m_innerLayout;
    QPointer<QWidget> m_content;
    QGraphicsDropShadowEffect* m_dropShadow = nullptr;
    QPropertyAnimation* m_fade = nullptr;
};
