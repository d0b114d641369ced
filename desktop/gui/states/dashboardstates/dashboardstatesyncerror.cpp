/*
 * Builds the card for a file that failed to sync: icon, title, message and two buttons, stacked
 * and centred. The message has two sources, the translated sentence from retranslateUi and the
 * name from setFilename. Both are kept in fields, so a change of language or of file rebuilds the
 * whole text.
 */
#include "gui/states/dashboardstates/dashboardstatesyncerror.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/states/dashboardstates/dashboardstatekit.h"
#include "states/stateids.h"

namespace {

// Filled in two steps, as arg replaces the lowest-numbered marker. retranslateUi fills %1, leaving
// "<p>There was a problem syncronizing <b>%2</b></p>"; setFilename's single arg then fills %2. The
// translated sentence must hold no such marker itself, or the name would land there.
const QString kTextFrame = QStringLiteral("<p>%1 <b>%2</b></p>");

} // namespace

DashboardStateSyncError::DashboardStateSyncError(QWidget* parent) : IOrvState(parent)
{
    m_vlMainLayout = new QVBoxLayout(this);
    m_vlMainLayout->setObjectName(QStringLiteral("m_vlMainLayout"));
    m_vlMainLayout->setContentsMargins(0, 0, 0, 0);
    m_vlMainLayout->setSpacing(GuiUtils::scaled(15));
    m_lblIcon = new QLabel(this);
    m_lblIcon->setObjectName(QStringLiteral("m_lblIcon"));
    m_lblIcon->setFixedSize(GuiUtils::scaled(44), GuiUtils::scaled(44));
    // The icon is drawn at the label's size, so the fixed size has to be set first.
    m_lblIcon->setPixmap(
        GuiUtils::svgToPixmap(QStringLiteral(":/dashboardstates/syncronizing_error_68_68.svg"), m_lblIcon->size()));
    m_lblTitle = new QLabel(this);
    m_lblTitle->setObjectName(QStringLiteral("m_lblTitle"));
    m_lblTitle->setFont(GuiUtils::createFont(18, false, false));
    m_lblText = new QLabel(this);
    m_lblText->setObjectName(QStringLiteral("m_lblText"));
    m_lblText->setWordWrap(true);
    // The label takes the full width so that long text can wrap; its lines are therefore centred
    // here and not by the layout, as the icon and title are.
    m_lblText->setAlignment(Qt::AlignHCenter);
    m_lblText->setFont(GuiUtils::createFont(13, false, false));
    m_btnTryAgain = DashboardStateKit::smallButton(this, QStringLiteral(":/common/retry_white_15_15.svg"));
    m_btnTryAgain->setObjectName(QStringLiteral("m_btnTryAgain"));
    m_btnAbort = DashboardStateKit::smallButton(this, QStringLiteral(":/common/x_white_15_15.svg"));
    m_btnAbort->setObjectName(QStringLiteral("m_btnAbort"));
    // Created without a parent; addLayout below hands it to the main layout. The stretches at both
    // ends keep the two buttons centred.
    m_hlButtons = new QHBoxLayout;
    m_hlButtons->setSpacing(GuiUtils::scaled(8));
    m_hlButtons->addStretch();
    m_hlButtons->addWidget(m_btnTryAgain);
    m_hlButtons->addWidget(m_btnAbort);
    m_hlButtons->addStretch();
    m_vlMainLayout->addStretch();
    m_vlMainLayout->addWidget(m_lblIcon, 0, Qt::AlignHCenter);
    m_vlMainLayout->addWidget(m_lblTitle, 0, Qt::AlignHCenter);
    m_vlMainLayout->addWidget(m_lblText);
    m_vlMainLayout->addLayout(m_hlButtons);
    m_vlMainLayout->addStretch();
    DashboardStateSyncError::setCssStyles();
    DashboardStateSyncError::retranslateUi();
    connect(m_btnTryAgain, SIGNAL(clicked()), this, SLOT(onBtnTryAgainClicked()));
    connect(m_btnAbort, SIGNAL(clicked()), this, SLOT(onBtnAbortClicked()));
}

int DashboardStateSyncError::getStateId() const
{
    return InfoStateId::SyncError;
}

int DashboardStateSyncError::getStateGroup() const
{
    return StateGroup::Drive;
}

void DashboardStateSyncError::retranslateUi()
{
    m_lblTitle->setText(tr("Sync error..."));
    m_btnTryAgain->setText(tr("Try again"));
    m_btnAbort->setText(tr("Cancel"));
    m_textTemplate = kTextFrame.arg(tr("There was a problem syncronizing"));
    // Puts the stored name into the new template; without this the label would keep the old
    // language.
    setFilename(m_filename);
}

void DashboardStateSyncError::setCssStyles()
{
    GuiUtils::setCssClass(m_lblTitle, QStringLiteral("error_title_lbl dashboard_states"));
    GuiUtils::setCssClass(m_lblText, QStringLiteral("orv_lighter_text"));
    GuiUtils::setCssClass(m_btnTryAgain, QStringLiteral("accented_btn"));
    GuiUtils::setCssClass(m_btnAbort, QStringLiteral("accented_red_btn"));
}

void DashboardStateSyncError::setFilename(QString filename)
{
    // The raw name is stored and escaped only for display, so repeated retranslation does not
    // escape it twice. It goes in last, so a name containing "%1" is shown as it is.
    m_filename = filename;
    // A file's name is shown as text inside the rich-text frame, never read as markup.
    m_lblText->setText(m_textTemplate.arg(m_filename.toHtmlEscaped()));
}
