#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

// Plays a sprite: one image holding the frames stacked top to bottom, one frame per tick of
// 41 ms (about 24 frames a second), once or in a loop. Each frame is scaled to the widget.
class OrvAnimation : public QWidget
{
    Q_OBJECT
public:
    static constexpr int FRAME_INTERVAL_MS = 41;

    explicit OrvAnimation(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~OrvAnimation() override;

    // A frame count below 1 is a caller's mistake: warned about and played as one frame.
    // A path that does not load leaves a null sprite, which paints nothing.
    void setSprite(const QString& imagePath, int frameCount);
    void setSprite(const QPixmap& sprite, int frameCount);
    void setLoop(bool loop) { m_loop = loop; }
    bool isLooping() const { return m_loop; }

    bool isRunning() const { return m_timerId != -1; }
    int timerId() const { return m_timerId; }
    // 0 before the first tick, then 1 to the frame count.
    int currentFrame() const { return m_currentFrame; }
    int frameCount() const { return m_frameCount; }
    QSize frameSize() const { return QSize(m_frameWidth, m_frameHeight); }

public slots:
    // From the beginning; a running animation starts over on the timer it has.
    void startAnimation();
    // The current frame stays visible.
    void stopAnimation();

protected:
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_timerId = -1;
    int m_frameCount = 0;
    int m_currentFrame = 0;
    // Differs from the current frame only while a loop holds its last frame.
    int m_paintedFrame = 0;
    bool m_loop = false;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    QPixmap m_sprite;
};
