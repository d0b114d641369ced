/*
 * Cuts the text to the label's current width at each paint and draws it vertically centred on one
 * line, in place of QLabel's own painting.
 */
#include "gui/orvwidgets/labels/orvelidedlabel.h"

#include <QPainter>

OrvElidedLabel::OrvElidedLabel(QWidget* parent)
    : QLabel(parent)
{
}

QString OrvElidedLabel::elidedText() const
{
    return fontMetrics().elidedText(text(), m_elideMode, width());
}

void OrvElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawText(QRect(0, 0, width(), height()), Qt::AlignVCenter | Qt::TextSingleLine, elidedText());
}
