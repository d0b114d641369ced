/*
 * Builds and styles the row shared by the backup and restore error headers. The constructor
 * creates the widgets and sets the icon, but no text and no CSS classes. A concrete class calls
 * setCssStyles and retranslateUi from its own constructor, and its retranslateUi adds the line
 * that says which job failed.
 */
#include "gui/states/headerstates/iheaderstateerror.h"

#include <QHBoxLayout>
#include <QLabel>

#include "gui/guiutils.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/states/headerstates/headerstatekit.h"

IHeaderStateError::IHeaderStateError(QWidget* parent) : IOrvState(parent)
{
    setObjectName(QStringLiteral("IHeaderStateErrorClass"));
    m_hlLayout = HeaderStateKit::rowLayout(this, 10);
    m_lblStateIcon = HeaderStateKit::iconLabel(this);
    HeaderStateKit::setIcon(m_lblStateIcon, QStringLiteral(":/headerstates/warning_white_15_15.svg"));
    m_lblText = HeaderStateKit::textLabel(this, QStringLiteral("m_lblText"), true);
    m_btnTryAgain = HeaderStateKit::linkButton(this, QStringLiteral("m_btnTryAgain"),
                                               QStringLiteral(":/headerstates/retry_white_15_15.svg"));
    m_btnAbort = HeaderStateKit::linkButton(this, QStringLiteral("m_btnAbort"),
                                            QStringLiteral(":/headerstates/abort_white_15_15.svg"));
    // The order of these calls is the order on screen, from left to right.
    m_hlLayout->addWidget(m_lblStateIcon);
    m_hlLayout->addWidget(m_lblText);
    m_hlLayout->addWidget(m_btnTryAgain);
    m_hlLayout->addWidget(m_btnAbort);
    HeaderStateKit::addTrailingSpacer(m_hlLayout);
}

// Each deleted child detaches itself from this widget, so the QWidget destructor does not delete
// it again. The layout goes last and takes its spacer with it.
IHeaderStateError::~IHeaderStateError()
{
    delete m_btnAbort;
    delete m_btnTryAgain;
    delete m_lblText;
    delete m_lblStateIcon;
    delete m_hlLayout;
}

// Leaves m_lblText alone; the concrete class fills it.
void IHeaderStateError::retranslateUi()
{
    m_btnTryAgain->setText(tr("Try Again"));
    m_btnAbort->setText(tr("Cancel"));
}

void IHeaderStateError::setCssStyles()
{
    GuiUtils::setCssClass(this, QStringLiteral("bg_lighter_red"));
    GuiUtils::setCssClass(m_lblText, QStringLiteral("orv_white_text"));
    GuiUtils::setCssClass(m_btnTryAgain, QStringLiteral("orv_btn orv_white_text"));
    GuiUtils::setCssClass(m_btnAbort, QStringLiteral("orv_btn orv_white_text"));
}

QString IHeaderStateError::text() const
{
    return m_lblText->text();
}
