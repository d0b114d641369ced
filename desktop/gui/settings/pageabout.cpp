#include "gui/settings/pageabout.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"
#include "netutils/weblink.h"
#include "settings/settingsmanager.h"
#include "startup/backendlink.h"
#include "startup/pageid.h"
#include "version/orvversionmanager.h"

namespace {
const int kFontSize = 13;

QString aboutText(const char* source)
{
    return QCoreApplication::translate("PageAbout", source);
}

QString backendLink(BackendLink id)
{
    SettingsManager* settings = OrvDeskCore::instance()->getSettingsManager();
    return settings ? settings->backendLinks().value(int(id)) : QString();
}

int scaled(int value)
{
    UiScale* scale = OrvDeskCore::instance()->getUiScale();
    return scale ? scale->scale(value) : value;
}
} // namespace

PageAbout::PageAbout(QWidget* parent)
    : IPage(parent)
{
    buildUi();
    const QFont font = GuiUtils::createFont(kFontSize, false, false);
    for (QLabel* label : {m_lblAppVersion, m_lblDescription, m_lblLicenseLink, m_lblSupportLink,
                          m_lblTermsOfServiceLink, m_lblPrivacyPolicyLink, m_lblSpecialDiscountTerms, m_lblOrvaneLink})
        label->setFont(font);
    QFont bold = font;
    bold.setWeight(QFont::Bold);
    m_lblAppName->setFont(bold);
    applyColorScheme();

    const QSize logoSize(scaled(250), scaled(86));
    m_lblOrvLogo->setPixmap(GuiUtils::svgToPixmap(QStringLiteral(":/settings/orvane_logo.svg"), logoSize));
    m_lblOrvLogo->setMinimumHeight(scaled(83));
    m_lblOrvLogo->setMaximumHeight(scaled(86));
    m_hlBorderLine->setFixedHeight(scaled(1));
    retranslate();

    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &PageAbout::applyColorScheme);
    connect(m_lblLicenseLink, &QLabel::linkActivated, this, &PageAbout::onLicenseLinkActivated);
    connect(m_lblSupportLink, &QLabel::linkActivated, this, &PageAbout::onSupportLinkActivated);
    connect(m_lblTermsOfServiceLink, &QLabel::linkActivated, this, &PageAbout::onTermsOfServiceLinkActivated);
    connect(m_lblPrivacyPolicyLink, &QLabel::linkActivated, this, &PageAbout::onPrivacyPolicyLinkActivated);
    connect(m_lblSpecialDiscountTerms, &QLabel::linkActivated, this, &PageAbout::onSpecialDiscountTermsLinkActivated);
    connect(m_lblOrvaneLink, &QLabel::linkActivated, this, &PageAbout::onOrvaneComLinkActivated);
}

QLabel* PageAbout::addLabel(QVBoxLayout* layout, const char* name)
{
    auto* label = new QLabel(this);
    label->setObjectName(QLatin1String(name));
    layout->addWidget(label);
    return label;
}

void PageAbout::addGap(QVBoxLayout* layout, int height)
{
    layout->addItem(new QSpacerItem(scaled(20), scaled(height), QSizePolicy::Minimum, QSizePolicy::Fixed));
}

void PageAbout::buildUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PageAboutClass"));
    resize(650, 465);
    m_vlMain = new QVBoxLayout(this);
    m_vlMain->setSpacing(0);
    m_vlMain->setContentsMargins(scaled(20), scaled(20), scaled(20), 0);

    m_hlLogo = new QHBoxLayout;
    m_hlLogo->setContentsMargins(0, 0, scaled(50), scaled(7));
    m_lblOrvLogo = new QLabel(this);
    m_lblOrvLogo->setObjectName(QStringLiteral("m_lblOrvLogo"));
    m_lblOrvLogo->setAlignment(Qt::AlignCenter);
    m_hlLogo->addWidget(m_lblOrvLogo);
    m_vlMain->addLayout(m_hlLogo);
    addGap(m_vlMain, 25);
    m_lblAppName = addLabel(m_vlMain, "m_lblAppName");
    addGap(m_vlMain, 4);
    m_lblAppVersion = addLabel(m_vlMain, "m_lblAppVersion");
    addGap(m_vlMain, 13);
    m_lblDescription = addLabel(m_vlMain, "m_lblDescription");
    m_lblDescription->setWordWrap(true);
    m_lblDescription->setTextFormat(Qt::RichText);
    addGap(m_vlMain, 13);
    m_lblLicenseLink = addLabel(m_vlMain, "m_lblLicenseLink");
    addGap(m_vlMain, 35);
    m_hlBorderLine = new QFrame(this);
    m_hlBorderLine->setObjectName(QStringLiteral("m_hlBorderLine"));
    m_hlBorderLine->setFrameShape(QFrame::HLine);
    m_hlBorderLine->setFrameShadow(QFrame::Sunken);
    m_vlMain->addWidget(m_hlBorderLine);

    m_hlLinks = new QHBoxLayout;
    m_hlLinks->setContentsMargins(0, scaled(10), 0, 0);
    m_vlLinks = new QVBoxLayout;
    m_vlLinks->setSpacing(scaled(3));
    m_vlLinks->setContentsMargins(0, scaled(3), 0, 0);
    m_lblSupportLink = addLabel(m_vlLinks, "m_lblSupportLink");
    m_lblTermsOfServiceLink = addLabel(m_vlLinks, "m_lblTermsOfServiceLink");
    m_lblPrivacyPolicyLink = addLabel(m_vlLinks, "m_lblPrivacyPolicyLink");
    m_lblSpecialDiscountTerms = addLabel(m_vlLinks, "m_lblSpecialDiscountTerms");
    m_lblOrvaneLink = addLabel(m_vlLinks, "m_lblOrvaneLink");
    m_hlLinks->addLayout(m_vlLinks);
    m_hlLinks->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_vlMain->addLayout(m_hlLinks);
    addGap(m_vlMain, 18);

    for (QLabel* link : {m_lblLicenseLink, m_lblSupportLink, m_lblTermsOfServiceLink, m_lblPrivacyPolicyLink,
                         m_lblSpecialDiscountTerms, m_lblOrvaneLink}) {
        link->setTextFormat(Qt::RichText);
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    }
}

int PageAbout::pageId() const
{
    return PageId::About;
}

QString PageAbout::trackingName() const
{
    return QStringLiteral("PageAbout");
}

bool PageAbout::isNavigable() const
{
    return false;
}

void PageAbout::retranslate()
{
    m_lblAppName->setText(QStringLiteral("Orvane Backup"));
    m_lblAppVersion->setText(aboutText(QT_TRANSLATE_NOOP("PageAbout", "Version %1")).arg(OrvVersionManager::s_appVersion));
    m_lblDescription->setText(
        aboutText(QT_TRANSLATE_NOOP("PageAbout",
                                    "%1 may distribute code of other parties together with %2.<br><br>"
                                    "The notices and licence terms of that code are in the file "
                                    "\"license.txt\" in the %2 folder and at this address:"))
            .arg(QStringLiteral("Orvane Limited"), QStringLiteral("Orvane Backup")));
    updateLinkTexts();
}

void PageAbout::activate()
{
    updateLicenseLink();
}

void PageAbout::applyColorScheme()
{
    for (QLabel* label : {m_lblAppName, m_lblAppVersion, m_lblDescription, m_lblLicenseLink, m_lblSupportLink,
                          m_lblTermsOfServiceLink, m_lblPrivacyPolicyLink, m_lblSpecialDiscountTerms, m_lblOrvaneLink})
        GuiUtils::setCssClass(label, QStringLiteral("orv_text"));
    GuiUtils::setCssClass(m_hlBorderLine, QStringLiteral("orv_border"));
    updateLinkTexts();
}

QString PageAbout::linkText(const QString& text) const
{
    SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    const QString colour = skin ? skin->getColor(QStringLiteral("[action_blue]")).name() : QString();
    return QStringLiteral("<a href=\"#\" style=\"text-decoration:none; color:%1\">%2</a>")
        .arg(colour, text.toHtmlEscaped());
}

void PageAbout::updateLicenseLink()
{
    // The address comes from the back end: escaped, so it shows as text and never as markup.
    const QString address = backendLink(BackendLink::LicenceLink);
    m_lblLicenseLink->setText(address.isEmpty() ? QString() : linkText(address));
}

void PageAbout::updateLinkTexts()
{
    updateLicenseLink();
    m_lblSupportLink->setText(linkText(aboutText(QT_TRANSLATE_NOOP("PageAbout", "Support"))));
    m_lblTermsOfServiceLink->setText(linkText(aboutText(QT_TRANSLATE_NOOP("PageAbout", "Terms of Service"))));
    m_lblPrivacyPolicyLink->setText(linkText(aboutText(QT_TRANSLATE_NOOP("PageAbout", "Privacy Policy"))));
    m_lblSpecialDiscountTerms->setText(linkText(aboutText(QT_TRANSLATE_NOOP("PageAbout", "Special Discount Terms"))));
    m_lblOrvaneLink->setText(linkText(aboutText(QT_TRANSLATE_NOOP("PageAbout", "www.orvane.com"))));
}

void PageAbout::openClickedUrlById(int id)
{
    SettingsManager* settings = OrvDeskCore::instance()->getSettingsManager();
    const QString link = settings ? settings->backendLinks().value(id) : QString();
    if (!WebLink::isWebUrl(QUrl(link.trimmed(), QUrl::TolerantMode))) {
        qWarning() << "Not valid url for id" << id;
        return;
    }
    WebLink::open(link);
}

void PageAbout::onLicenseLinkActivated(QString)
{
    openClickedUrlById(int(BackendLink::LicenceLink));
}

void PageAbout::onSupportLinkActivated(QString)
{
    openClickedUrlById(int(BackendLink::SupportLink));
}

void PageAbout::onPrivacyPolicyLinkActivated(QString)
{
    openClickedUrlById(int(BackendLink::PrivacyPolicyLink));
}

void PageAbout::onOrvaneComLinkActivated(QString)
{
    openClickedUrlById(int(BackendLink::OrvaneComPage));
}

void PageAbout::onTermsOfServiceLinkActivated(QString)
{
    openClickedUrlById(int(BackendLink::EulaLink));
}

void PageAbout::onSpecialDiscountTermsLinkActivated(QString)
{
    openClickedUrlById(int(BackendLink::SpecialDiscountTerms));
}
