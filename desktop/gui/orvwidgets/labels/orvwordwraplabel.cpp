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
    return QSize(GuiUtils::textWidth(text(), font()), height());
}
