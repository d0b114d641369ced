#pragma once

#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QSize>

class QWidget;

// Resizes a frameless widget (its parent, the target) by a grip image painted in the target's
// bottom-right corner: a left-button drag that starts on the image.
class OrvSizeGrip : public QObject
{
    Q_OBJECT
public:
    explicit OrvSizeGrip(QWidget* target);

    // While off the grip paints nothing, sets no cursor and resizes nothing.
    void setGripEnabled(bool enabled);
    bool isGripEnabled() const { return m_enabled; }
    bool isDragging() const { return m_sizeAtPress.isValid(); }
    // The grip image's place in the target's coordinates.
    QRect gripRect() const;

signals:
    // After every resize step of a drag.
    void sizeChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_target = nullptr;
    QPixmap m_gripImage;
    bool m_enabled = true;
    QPoint m_pressPoint;
    QSize m_sizeAtPress;
};
