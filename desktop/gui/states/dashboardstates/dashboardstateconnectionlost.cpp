/*
 * Builds the notice for a lost connection: an animated picture beside a title, an explanation,
 * three support numbers and a retry button. The constructor creates the widgets, then styles them
 * and fills in the texts. The phone labels are written by setPhoneTexts(), which runs on every
 * retranslation and every show and reads the settings afresh each time. The button asks the user
 * account to sign in again.
 */
#include "gui/states/dashboardstates/dashboardstateconnectionlost.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "account/useraccount.h"
#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/labels/orvwordwraplabel.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/states/dashboardstates/dashboardstatekit.h"
#include "settings/supportphones.h"
#include "states/stateids.h"

DashboardStateConnectionLost::DashboardStateConnectionLost(QWidget* parent) : IDashboardStateAnimated(parent)
{
    setObjectName(QStringLiteral("DashboardStateConnectionLostClass"));
    // Has to come first: it fills in m_hlMainLayout and m_vlInfo, which are null until then, and
    // everything below is added to m_vlInfo.
    buildPictureRow(m_hlMainLayout, m_vlInfo, 15, 12);
    setSprite(QStringLiteral(":/sprites/connection_lost_19f_200_200.png"), 19, 200);
    // Together with the matching spacer at the end, this centres the column vertically.
    m_vlInfo->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_lblTitle = new QLabel(this);
    m_lblTitle->setObjectName(QStringLiteral("m_lblTitle"));
    m_lblTitle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_lblTitle->setFont(GuiUtils::createFont(30, false, false));
    m_vlInfo->addWidget(m_lblTitle);
    m_vlInfo->addSpacerItem(new QSpacerItem(0, GuiUtils::scaled(3), QSizePolicy::Fixed, QSizePolicy::Fixed));
    m_lblSubtitle = new OrvWordWrapLabel(this);
    m_lblSubtitle->setObjectName(QStringLiteral("m_lblSubtitle"));
    m_lblSubtitle->setWordWrap(true);
    m_lblSubtitle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    m_lblSubtitle->setFont(GuiUtils::createFont(13, false, false));
    m_vlInfo->addWidget(m_lblSubtitle);

    m_hlSupportPhoneNumbers = new QHBoxLayout;
    m_hlSupportPhoneNumbers->setSpacing(GuiUtils::scaled(40));
    // The side margins start from the application style's own left margin, so they vary with the
    // style before scaling.
    const int side = QApplication::style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    m_hlSupportPhoneNumbers->setContentsMargins(GuiUtils::scaled(side), GuiUtils::scaled(1), GuiUtils::scaled(side),
                                                GuiUtils::scaled(6));
    // Looping over the addresses of the members lets one body create and store all three labels.
    // The order here is the order on screen, left to right, and phoneLabels() returns the same
    // order.
    for (QLabel** label : {&m_lblPhoneNumberIreland, &m_lblPhoneNumberUSA, &m_lblPhoneNumberUSATollFree}) {
        *label = new QLabel(this);
        (*label)->setWordWrap(true);
        (*label)->setAlignment(Qt::AlignCenter);
        (*label)->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        (*label)->setFont(GuiUtils::createFont(13, false, false));
        m_hlSupportPhoneNumbers->addWidget(*label);
    }
    // Takes up the spare width, so the numbers stay together on the left.
    m_hlSupportPhoneNumbers->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_vlInfo->addLayout(m_hlSupportPhoneNumbers);

    m_hlBtnsGrp = new QHBoxLayout;
    m_hlBtnsGrp->setSpacing(0);
    m_btnTryAgain = DashboardStateKit::smallButton(this, QStringLiteral(":/common/retry_white_15_15.svg"));
    m_btnTryAgain->setObjectName(QStringLiteral("m_btnTryAgain"));
    m_hlBtnsGrp->addWidget(m_btnTryAgain);
    // Pushes the button to the left edge of its row.
    m_hlBtnsGrp->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_vlInfo->addLayout(m_hlBtnsGrp);
    m_vlInfo->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // Must be set before retranslateUi() below, because setPhoneTexts() writes this size into the
    // markup; otherwise the first texts would use the unscaled default of 11.
    m_phoneFontSize = GuiUtils::scaled(11);
    // Both calls name the class because they run in a constructor: an override in a subclass would
    // not be reached yet. All the labels and the button must exist by now.
    DashboardStateConnectionLost::setCssStyles();
    DashboardStateConnectionLost::retranslateUi();
    connect(m_btnTryAgain, &QAbstractButton::clicked, this, &DashboardStateConnectionLost::onBtnTryAgainClicked);
}

int DashboardStateConnectionLost::getStateId() const
{
    return InfoStateId::ConnectionLost;
}

int DashboardStateConnectionLost::getStateGroup() const
{
    return StateGroup::Notices;
}

QLabel* DashboardStateConnectionLost::subtitleLabel() const
{
    // Defined here and not in the header, which only forward-declares OrvWordWrapLabel; the
    // conversion to QLabel* needs the full type.
    return m_lblSubtitle;
}

QList<QLabel*> DashboardStateConnectionLost::phoneLabels() const
{
    return {m_lblPhoneNumberIreland, m_lblPhoneNumberUSA, m_lblPhoneNumberUSATollFree};
}

void DashboardStateConnectionLost::retranslateUi()
{
    m_lblTitle->setText(tr("Connection Error"));
    m_lblSubtitle->setText(
        tr("Please check your Internet connection and if the problem persists, contact support at:"));
    m_btnTryAgain->setText(tr("Try Again"));
    setPhoneTexts();
}

void DashboardStateConnectionLost::showEvent(QShowEvent* event)
{
    // The numbers are refreshed before the base class handles the show, so the card does not
    // appear with old ones.
    setPhoneTexts();
    IDashboardStateAnimated::showEvent(event);
}

void DashboardStateConnectionLost::setPhoneTexts()
{
    // Nothing is cached: a number changed in the settings shows up at the next call.
    const SupportPhones phones = SupportPhones::read(OrvDeskCore::instance()->getSettingsManager());
    // The caption keeps the label's font and only the number gets this size; a stored 11 becomes
    // "font-size:11px". Both values go into a single arg() call, which replaces the markers in one
    // pass, so a "%1" inside a phone number stays as it is.
    const QString size = QString::number(m_phoneFontSize);
    // The numbers come from the settings: escaped, so a stray '<' cannot turn into markup.
    m_lblPhoneNumberIreland->setText(tr("International (Ireland)#:<br><b style=\"font-size:%1px\">%2</b>")
                                         .arg(size, phones.ireland.toHtmlEscaped()));
    m_lblPhoneNumberUSA->setText(tr("International (USA)#:<br><b style=\"font-size:%1px\">%2</b>")
                                     .arg(size, phones.usa.toHtmlEscaped()));
    m_lblPhoneNumberUSATollFree->setText(tr("USA Toll Free#:<br><b style=\"font-size:%1px\">%2</b>")
                                             .arg(size, phones.usaTollFree.toHtmlEscaped()));
}

void DashboardStateConnectionLost::setCssStyles()
{
    GuiUtils::setCssClass(m_lblTitle, QStringLiteral("error_title_lbl dashboard_states"));
    // The cast gives all the list's elements one type; without it the braced list of mixed pointer
    // types would not compile.
    for (QLabel* label : {static_cast<QLabel*>(m_lblSubtitle), m_lblPhoneNumberIreland, m_lblPhoneNumberUSA,
                          m_lblPhoneNumberUSATollFree})
        GuiUtils::setCssClass(label, QStringLiteral("orv_lighter_text"));
    GuiUtils::setCssClass(m_btnTryAgain, QStringLiteral("accented_btn"));
}

// Without an account object the click has no effect.
void DashboardStateConnectionLost::onBtnTryAgainClicked()
{
    // A sign-in already under way is not doubled: relogin() waits for its answer.
    if (UserAccount* account = OrvDeskCore::instance()->getUserAccount())
        account->relogin();
}
