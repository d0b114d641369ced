/*
 * Builds the share link form from top to bottom: the file name with the security button, the link
 * field, the social buttons, the e-mail form and the action buttons. The constructor creates the
 * widgets first, then numbers the social buttons in a group, and only after that applies style
 * classes, scaling and texts, since those steps use what the earlier ones made. A social button's
 * group id doubles as its index in a table of style classes and log names. The other buttons
 * report through signals, so the owner decides what a press leads to.
 */
#include "gui/dialogs/dlgsharelink/dlgsharelinkcontent.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "gui/dialogs/orvaddemails.h"
#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/labels/orvelidedbutton.h"
#include "gui/orvwidgets/lineedits/orvlinkfield.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"

namespace {

// The style class and the log name of one social button; its position in the table below is the
// button's group id.
struct SocialButton
{
    const char* cssClass;
    const char* trackingName;
};

// In the group's id order.
const SocialButton kSocialButtons[] = {
    {"btn_facebook orv_btn", "Facebook"}, {"btn_twitter orv_btn", "Twitter"}, {"btn_google orv_btn", "Google"},
    {"btn_reddit orv_btn", "Reddit"},     {"btn_tumblr orv_btn", "Tumblr"},   {"btn_linkedin orv_btn", "Linkedin"},
};
// Taken from the table itself, so the loop in setupUi() and the range check on clicks follow its
// length.
constexpr int kSocialButtonCount = int(sizeof(kSocialButtons) / sizeof(kSocialButtons[0]));

QLabel* label(QWidget* parent, const char* name)
{
    auto* result = new QLabel(parent);
    result->setObjectName(QLatin1String(name));
    // Plain text keeps a file name that contains markup, such as <b>, from being rendered as
    // formatting.
    result->setTextFormat(Qt::PlainText);
    return result;
}

} // namespace

DlgShareLinkContent::DlgShareLinkContent(QWidget* parent)
    : IDlgContent(parent)
{
    setupUi();

    m_bgSocial = new QButtonGroup(this);
    // This order must match kSocialButtons, because the loop below gives out ids 0 to 5 by
    // position: Facebook gets 0 and Linkedin 5. Swapping two entries here would swap their style
    // and log name.
    const QList<QPushButton*> social = {m_btnFacebook, m_btnTwitter, m_btnGoogle,
                                        m_btnReddit,   m_btnTumblr,  m_btnLinkedin};
    for (int id = 0; id < social.size(); ++id)
        m_bgSocial->addButton(social.at(id), id);
    m_btnEditLink->setIcon(QStringLiteral(":/dialogs/lock_15_15.svg"));
    m_btnEditLink->setLayoutMargins(0, 0, 0, 0);
    m_btnRemoveLink->setButtonType(1);
    m_btnRemoveLink->setIcon(OrvButton::IconLeft, QStringLiteral(":/dialogs/dlg_remove_15_15.svg"));
    m_btnClose->setButtonType(1);
    m_btnClose->setIcon(OrvButton::IconLeft, QStringLiteral(":/dialogs/x_blue_15_15.svg"));
    m_btnSendEmail->setButtonType(1);
    m_btnSendEmail->setIcon(OrvButton::IconLeft, QStringLiteral(":/common/message_15_15.svg"));
    const QFont font = GuiUtils::createFont(12, false, false);
    for (QLabel* each : {m_lblFileName, m_lblLinkTo, m_lblSocial})
        each->setFont(font);
    m_wAddEmails->setTitle(OrvTrString(QT_TRANSLATE_NOOP("DlgShareLinkContent", "Email link"), TRACKING_CATEGORY));
    // Width of the two quotation marks that setFileName() puts around the name, measured in the
    // label's font.
    m_quotesWidth = GuiUtils::textWidth(QStringLiteral("\"\""), font);

    // Must come after the group is filled, as it reads the social buttons from there.
    applyColorScheme();

    // Scaling starts from the unscaled sizes set in setupUi(), so it has to run after it. With no
    // scale object those sizes simply stay.
    if (UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleSize(this);
        for (QWidget* widget : {static_cast<QWidget*>(m_edtFileLink), static_cast<QWidget*>(m_btnClose),
                                static_cast<QWidget*>(m_btnRemoveLink), static_cast<QWidget*>(m_btnSendEmail)})
            scale->scaleHeight(widget);
        for (QHBoxLayout* layout : {m_hlActions, m_hlLink, m_hlSocial}) {
            scale->scaleMargins(layout);
            scale->scaleSpacing(layout);
        }
        scale->scaleSpacing(m_vlContent);
        scale->scaleSpacer(m_hsSocialGap, QSizePolicy::Fixed, QSizePolicy::Fixed);
        for (QPushButton* button : social)
            scale->scaleSize(button);
    }

    retranslateUi();

    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &DlgShareLinkContent::applyColorScheme);
    connect(m_bgSocial, &QButtonGroup::idClicked, this,
            &DlgShareLinkContent::onSocialButtonClick);
    connect(m_btnEditLink, &OrvElidedButton::pressed, this, &DlgShareLinkContent::onBtnEditLinkSecurityPressed);
    connect(m_btnRemoveLink, &QPushButton::clicked, this, &DlgShareLinkContent::onBtnRemoveLinkClicked);
    // Both end buttons pass their click on as a signal; the form does not close anything itself.
    connect(m_btnClose, &QPushButton::clicked, this, &DlgShareLinkContent::rejected);
    connect(m_btnSendEmail, &QPushButton::clicked, this, &DlgShareLinkContent::accepted);

    m_edtFileLink->setText(QLatin1String(SAMPLE_LINK));
}

void DlgShareLinkContent::setupUi()
{
    setObjectName(QStringLiteral("DlgShareLinkContentClass"));
    // The size before scaling; the constructor scales it later.
    setFixedSize(460, 300);

    m_vlContent = new QVBoxLayout(this);
    m_vlContent->setObjectName(QStringLiteral("m_vlContent"));
    m_vlContent->setSpacing(8);
    m_vlContent->setContentsMargins(0, 0, 0, 0);

    m_hlLink = new QHBoxLayout();
    m_hlLink->setObjectName(QStringLiteral("m_hlLink"));
    m_hlLink->setSpacing(6);
    // Reads the layout's own side margins so that only the top and bottom ones are replaced.
    const QMargins defaults = m_hlLink->contentsMargins();
    m_hlLink->setContentsMargins(defaults.left(), 19, defaults.right(), 0);
    m_lblLinkTo = label(this, "m_lblLinkTo");
    m_lblLinkTo->setText(QStringLiteral("Link to"));
    m_hlLink->addWidget(m_lblLinkTo);
    m_lblFileName = label(this, "m_lblFileName");
    m_lblFileName->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The shown name is elided to the room left, never widening the row.
    m_lblFileName->setMinimumWidth(1);
    m_hlLink->addWidget(m_lblFileName);
    m_btnEditLink = new OrvElidedButton(this);
    m_btnEditLink->setObjectName(QStringLiteral("m_btnEditLink"));
    m_hlLink->addWidget(m_btnEditLink, 0, Qt::AlignRight);
    m_vlContent->addLayout(m_hlLink);

    m_edtFileLink = new OrvLinkField(this);
    m_edtFileLink->setObjectName(QStringLiteral("m_edtFileLink"));
    m_edtFileLink->setFixedHeight(30);
    m_vlContent->addWidget(m_edtFileLink);

    m_hlSocial = new QHBoxLayout();
    m_hlSocial->setObjectName(QStringLiteral("m_hlSocial"));
    m_hlSocial->setSpacing(7);
    const QMargins socialDefaults = m_hlSocial->contentsMargins();
    m_hlSocial->setContentsMargins(socialDefaults.left(), 11, socialDefaults.right(), 16);
    m_lblSocial = label(this, "m_lblSocial");
    m_lblSocial->setText(QStringLiteral("Social sharing"));
    m_hlSocial->addWidget(m_lblSocial);
    // Kept in a member because the constructor scales this gap later, unlike the stretching
    // spacers.
    m_hsSocialGap = new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_hlSocial->addItem(m_hsSocialGap);
    // Addresses of the members, so that the loop can create each button and store it in its own
    // field. Both arrays need as many entries as kSocialButtons, whose count bounds the loop, and
    // the same order.
    QPushButton** buttons[] = {&m_btnFacebook, &m_btnTwitter, &m_btnGoogle, &m_btnReddit, &m_btnTumblr, &m_btnLinkedin};
    const char* names[] = {"m_btnFacebook", "m_btnTwitter", "m_btnGoogle", "m_btnReddit", "m_btnTumblr", "m_btnLinkedin"};
    for (int i = 0; i < kSocialButtonCount; ++i) {
        auto* button = new QPushButton(this);
        button->setObjectName(QLatin1String(names[i]));
        button->setFixedSize(24, 24);
        button->setCursor(Qt::PointingHandCursor);
        m_hlSocial->addWidget(button);
        *buttons[i] = button;
    }
    // Takes the width that is left, which keeps the label and the buttons together on the left.
    m_hlSocial->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_vlContent->addLayout(m_hlSocial);

    m_wAddEmails = new OrvAddEmails(this);
    m_wAddEmails->setObjectName(QStringLiteral("m_wAddEmails"));
    // The e-mail form may grow in height and so takes up what the rows around it leave free.
    m_wAddEmails->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_vlContent->addWidget(m_wAddEmails);

    m_hlActions = new QHBoxLayout();
    m_hlActions->setObjectName(QStringLiteral("m_hlActions"));
    m_hlActions->setSpacing(5);
    const QMargins actionDefaults = m_hlActions->contentsMargins();
    m_hlActions->setContentsMargins(actionDefaults.left(), 5, actionDefaults.right(), actionDefaults.bottom());
    m_btnRemoveLink = new OrvButton(this);
    m_btnRemoveLink->setObjectName(QStringLiteral("m_btnRemoveLink"));
    m_hlActions->addWidget(m_btnRemoveLink);
    // Separates the row: the remove button stays at the left, while close and send move to the
    // right.
    m_hlActions->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnClose = new OrvButton(this);
    m_btnClose->setObjectName(QStringLiteral("m_btnClose"));
    m_hlActions->addWidget(m_btnClose);
    m_btnSendEmail = new OrvButton(this);
    m_btnSendEmail->setObjectName(QStringLiteral("m_btnSendEmail"));
    m_hlActions->addWidget(m_btnSendEmail);
    for (OrvButton* button : {m_btnRemoveLink, m_btnClose, m_btnSendEmail})
        button->setFixedHeight(30);
    m_vlContent->addLayout(m_hlActions);
}

void DlgShareLinkContent::setFileName(const QString& name)
{
    // Forces any pending layout first; otherwise the width read below could be from before the row
    // was arranged.
    m_hlLink->activate();
    // The quotation marks need room too: a label 200 wide with quotes of 10 leaves 190 for the
    // name.
    const int available = m_lblFileName->width() - m_quotesWidth;
    // A label narrower than the quotes would give a negative width, which is raised to 0. The
    // result is cut at its right end and not updated on later resizes, so a new width takes effect
    // only with the next call.
    const QString shown = m_lblFileName->fontMetrics().elidedText(name, Qt::ElideRight, qMax(available, 0));
    m_lblFileName->setText(QStringLiteral("\"%1\"").arg(shown));
}

void DlgShareLinkContent::showEvent(QShowEvent* event)
{
    // The link field selects all of its text on focus.
    m_edtFileLink->setFocus(Qt::OtherFocusReason);
    IDlgContent::showEvent(event);
}

void DlgShareLinkContent::applyColorScheme()
{
    // The class names are the same for every skin; they are assigned once at construction and
    // again after each skin change.
    for (QLabel* each : {m_lblFileName, m_lblLinkTo, m_lblSocial})
        GuiUtils::setCssClass(each, QStringLiteral("orv_text"));
    GuiUtils::setCssClass(m_btnRemoveLink, QStringLiteral("unaccented_btn"));
    GuiUtils::setCssClass(m_btnClose, QStringLiteral("unaccented_btn"));
    GuiUtils::setCssClass(m_btnSendEmail, QStringLiteral("accented_btn"));
    const QList<QAbstractButton*> social = m_bgSocial->buttons();
    // The id is used as an index without a check. That holds because the constructor adds each
    // button with an explicit id from 0 to 5; a button added without one would get a negative id
    // and read outside the table.
    for (QAbstractButton* button : social)
        GuiUtils::setCssClass(button, QLatin1String(kSocialButtons[m_bgSocial->id(button)].cssClass));
    m_btnEditLink->setTextCssClass(QStringLiteral("orv_blue_text"));
}

void DlgShareLinkContent::onSocialButtonClick(int button)
{
    // Id 3 is logged as "Reddit button clicked". An id outside the table gives an empty name
    // instead of a read past its end.
    const QString name = button >= 0 && button < kSocialButtonCount ? QLatin1String(kSocialButtons[button].trackingName)
                                                                     : QString();
    GuiUtils::logUsageEvent(QLatin1String(TRACKING_CATEGORY), name + QStringLiteral(" button clicked"));
}

void DlgShareLinkContent::onBtnRemoveLinkClicked()
{
    // Logged before the signal goes out, so the press is recorded whatever the receivers do.
    GuiUtils::logUsageEvent(QLatin1String(TRACKING_CATEGORY), QStringLiteral("Remove link button clicked"));
    emit btnRemoveLinkClicked();
}

void DlgShareLinkContent::onBtnEditLinkSecurityPressed()
{
    GuiUtils::logUsageEvent(QLatin1String(TRACKING_CATEGORY), QStringLiteral("Edit link security button pressed"));
    // The share link dialog answers this signal by opening its side panel.
    emit btnEditLinkSecurityPressed();
}

void DlgShareLinkContent::retranslateUi()
{
    // Looked up under another translation context than the tr() texts below, which use the class
    // name without "Class" at its end. Changing the context string would lose the existing
    // translation.
    m_btnSendEmail->setText(QCoreApplication::translate("DlgShareLinkContentClass", "Send Email"));
    m_btnEditLink->setText(tr("Edit link security"));
    m_btnClose->setText(tr("Close"));
    m_btnRemoveLink->setText(tr("Remove Link"));
}
