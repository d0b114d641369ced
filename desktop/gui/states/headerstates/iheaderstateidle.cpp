/*
 * Builds a header of one regular-weight label, styles it and reads its text back. The text itself
 * is set by the concrete class in retranslateUi.
 */
#include "gui/states/headerstates/iheaderstateidle.h"

#include <QHBoxLayout>
#include <QLabel>

#include "gui/guiutils.h"
#include "gui/states/headerstates/headerstatekit.h"

IHeaderStateIdle::IHeaderStateIdle(QWidget* parent) : IOrvState(parent)
{
    setObjectName(QStringLiteral("IHeaderStateIdleClass"));
    // Gap 0 and no trailing spacer: the label is the only item and takes the width of the row.
    m_hlLayout = HeaderStateKit::rowLayout(this, 0);
    m_lblText = HeaderStateKit::textLabel(this, QStringLiteral("m_lblText"), false);
    m_hlLayout->addWidget(m_lblText);
}

IHeaderStateIdle::~IHeaderStateIdle()
{
    delete m_lblText;
    delete m_hlLayout;
}

void IHeaderStateIdle::setCssStyles()
{
    GuiUtils::setCssClass(this, QStringLiteral("bg_action_blue"));
    GuiUtils::setCssClass(m_lblText, QStringLiteral("orv_white_text"));
}

QString IHeaderStateIdle::text() const
{
    return m_lblText->text();
}
