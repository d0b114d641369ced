/*
 * Slides an arrow to a place beside a given rectangle, holds it there, fades it out and hides the
 * label. The constructor builds one animation sequence that is used again for each run;
 * showArrow() sets new positions on it and starts it from the beginning. startPos() and endPos()
 * read those positions back, so they give (0, 0) before the first run.
 */
#include "gui/tray/orvtrayarrow.h"

#include <QBitmap>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QTransform>

#include "gui/guiutils.h"
#include "platform/linux/compositing.h"

OrvTrayArrow::OrvTrayArrow(QWidget* parent)
    : QLabel(parent, Qt::Tool | Qt::FramelessWindowHint), m_gap(GuiUtils::scaled(15)),
      m_slideDistance(GuiUtils::scaled(80)), m_pixArrow(QStringLiteral(":/tray/desktop_arrow_252_275.svg")),
      m_posAnimation(new QPropertyAnimation(this, "pos", this)),
      m_fadeIn(new QPropertyAnimation(this, "windowOpacity", this)),
      m_fadeOut(new QPropertyAnimation(this, "windowOpacity", this)), m_showGroup(new QParallelAnimationGroup(this)),
      m_sequence(new QSequentialAnimationGroup(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(GuiUtils::scaled(252), GuiUtils::scaled(275));
    setScaledContents(true);
    m_posAnimation->setDuration(500);
    m_fadeIn->setDuration(250);
    m_fadeIn->setStartValue(0.0);
    m_fadeIn->setEndValue(1.0);
    m_fadeOut->setDuration(250);
    m_fadeOut->setStartValue(1.0);
    m_fadeOut->setEndValue(0.0);
    // The group takes the animations over from the arrow.
    m_showGroup->addAnimation(m_posAnimation);
    m_showGroup->addAnimation(m_fadeIn);
    m_sequence->addAnimation(m_showGroup);
    // A full run takes 3750 ms: 500 for the slide, with the fade-in during its first 250, then
    // 3000 of rest and 250 for the fade-out.
    m_sequence->addPause(3000);
    m_sequence->addAnimation(m_fadeOut);
    connect(m_sequence, &QAbstractAnimation::finished, this, &QWidget::hide);
    hide();
}

OrvTrayArrow::~OrvTrayArrow() = default;

void OrvTrayArrow::showArrow(int edge, const QPoint& topLeft, const QPoint& bottomRight)
{
    m_sequence->stop();
    // The corners are inclusive pixels, hence the + 1: x from 100 to 424 is 325 wide, and an arrow
    // 252 wide is centred at 100 + 73 / 2 = 136.
    const int rectWidth = bottomRight.x() - topLeft.x() + 1;
    const int x = topLeft.x() + (rectWidth - width()) / 2;
    int endY = 0;
    int startY = 0;
    m_rotated = edge == 1;
    QPixmap shown = m_pixArrow;
    if (m_rotated) {
        // Bar at the top: the window hangs below it, so the arrow comes up from underneath.
        endY = bottomRight.y() + m_gap + 1;
        startY = endY + m_slideDistance;
        shown = m_pixArrow.transformed(QTransform().rotate(180));
    } else {
        // Any other edge puts the arrow above the rectangle. Unscaled, with a top at 500, it ends
        // at 500 - 275 - 15 = 210 and starts at 130.
        endY = topLeft.y() - height() - m_gap;
        startY = endY - m_slideDistance;
    }
    setPixmap(shown);
    // Without a compositor the transparent corners would show black: the window takes the
    // arrow's outline instead.
    if (platform_linux::Compositing::showsTranslucency())
        clearMask();
    else
        setMask(shown.scaled(size()).mask());
    m_posAnimation->setStartValue(QPoint(x, startY));
    m_posAnimation->setEndValue(QPoint(x, endY));
    // Placed and made transparent before show(), so the arrow does not flash at its previous
    // place.
    move(x, startY);
    setWindowOpacity(0.0);
    show();
    m_sequence->start();
}

void OrvTrayArrow::hideArrow()
{
    // stop() does not emit finished, so the label has to be hidden here.
    m_sequence->stop();
    hide();
}

QPoint OrvTrayArrow::startPos() const
{
    return m_posAnimation->startValue().toPoint();
}

QPoint OrvTrayArrow::endPos() const
{
    return m_posAnimation->endValue().toPoint();
}
