#include "gui/orvwidgets/orvdropwidget.h"

#include <QHBoxLayout>
#include <QLabel>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/uiscale.h"

namespace {
const char* const LABEL_NORMAL = "orv_drop_widget_lbl normal";
const char* const LABEL_HOVER = "orv_drop_widget_lbl hover";
} // namespace

OrvDropWidget::OrvDropWidget(QWidget* parent) : QFrame(parent)
{
    GuiUtils::setCssClass(this, QStringLiteral("orv_drop_widget"));
    m_hlMain = new QHBoxLayout(this);
    m_hlMain->setObjectName(QStringLiteral("m_hlMain"));
    m_hlMain->setSpacing(0);
    m_hlMain->setContentsMargins(0, 0, 0, 0);
    m_lblText = new QLabel(this);
    m_lblText->setObjectName(QStringLiteral("m_lblText"));
    m_lblText->setAlignment(Qt::AlignCenter);
    m_lblText->setFont(GuiUtils::createFont(12, true, false));
    GuiUtils::setCssClass(m_lblText, QLatin1String(LABEL_NORMAL));
    m_hlMain->addWidget(m_lblText);
}

void OrvDropWidget::setLayoutMargins(int left, int top, int right, int bottom)
{
    m_hlMain->setContentsMargins(left, top, right, bottom);
    if (const UiScale* scale = OrvDeskCore::instance()->getUiScale())
        scale->scaleMargins(m_hlMain);
}

void OrvDropWidget::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    GuiUtils::setCssClass(m_lblText, QLatin1String(hovered ? LABEL_HOVER : LABEL_NORMAL));
}

void OrvDropWidget::setText(const QString& text)
{
    m_lblText->setText(text);
}

QString OrvDropWidget::text() const
{
    return m_lblText->text();
}
