#include "gui/orvwidgets/labels/orvwordwraplabel.h"

#include <QTextDocument>

#include "gui/guiutils.h"

OrvWordWrapLabel::OrvWordWrapLabel(QWidget* parent)
    : QLabel(parent)
{
    setWordWrap(true);
}

QSize OrvWordWrapLabel::minimumSizeHint() const
{
    if (Qt::mightBeRichText(text()))
        return QLabel::minimumSizeHint();
    const QRect laidOut = fontMetrics().boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX),
                                                     int(alignment()) | Qt::TextWordWrap, text());
    const int textWidth = qMax(GuiUtils::textWidth(text(), font()), laidOut.width());
    return QSize(textWidth + besideText(), height());
}

int OrvWordWrapLabel::besideText() const
{
    // Frame, margins and a style sheet's padding, and the indent the label adds inside a frame,
    // as the label's own wrapping counts them.
    int beside = width() - contentsRect().width() + 2 * margin();
    if (indent() > 0)
        beside += indent();
    else if (indent() < 0 && frameWidth() > 0)
        beside += fontMetrics().horizontalAdvance(QLatin1Char('x')) - 2 * margin();
    return beside;
}
