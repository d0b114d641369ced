/*
 * Adds the retry and cancel buttons to the common row and gives it the error icon and colour.
 */
#include "gui/states/infostates/iinfostateerror.h"

#include "gui/guiutils.h"
#include "gui/states/infostates/actionbutton.h"

IInfoStateError::IInfoStateError(QWidget* parent) : IInfoState(parent)
{
    m_btnRetry = addActionButton(QStringLiteral(":/infostates/retry_15_15.svg"),
                                 QStringLiteral(":/infostates/retry_hover_15_15.svg"));
    m_btnCancel = addActionButton(QStringLiteral(":/common/abort_15_15.svg"),
                                  QStringLiteral(":/common/abort_hover_15_15.svg"));
    // Both buttons must exist by now, since this sets their texts.
    IInfoStateError::retranslateUi();
    setIcon(QStringLiteral(":/infostates/warning_red_15_15.svg"));
}

IInfoStateError::~IInfoStateError()
{
    delete m_btnRetry;
    delete m_btnCancel;
}

void IInfoStateError::retranslateUi()
{
    // The leading space widens the gap between the icon and the text.
    m_btnRetry->setText(QStringLiteral(" ") + tr("Try Again"));
    m_btnCancel->setText(QStringLiteral(" ") + tr("Cancel"));
}

void IInfoStateError::setCssStyles()
{
    // The constructor does not call this, so the title colour stays invalid until someone does.
    GuiUtils::setCssClass(m_btnRetry, QStringLiteral("orv_btn info_state_action_btn normal"));
    GuiUtils::setCssClass(m_btnCancel, QStringLiteral("orv_btn info_state_action_btn red"));
    setTextColor(QStringLiteral("[red_color]"));
}
