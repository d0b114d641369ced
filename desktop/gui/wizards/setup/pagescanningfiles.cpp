#include "gui/wizards/setup/pagescanningfiles.h"

#include <QCoreApplication>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/labels/orvelidedlabel.h"
#include "gui/orvwidgets/orvanimation.h"
#include "gui/orvwidgets/orvprogressbar.h"
#include "gui/skin/skinmanager.h"
#include "gui/wizards/setup/wizardpagekit.h"
#include "gui/wizards/wizardtitle.h"
#include "startup/pageid.h"

namespace {
const QString kScanningSprite = QStringLiteral(":/wizards/scanning_42f_296_171.png");
constexpr int kScanningFrames = 42;
} // namespace

PageScanningFiles::PageScanningFiles(QWidget* parent) : IPage(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PageScanningFilesClass"));
    resize(GuiUtils::scaled(500), GuiUtils::scaled(396));

    m_pageLayout = new QVBoxLayout(this);
    m_pageLayout->setObjectName(QStringLiteral("m_pageLayout"));
    m_pageLayout->setSpacing(0);
    m_pageLayout->setContentsMargins(0, 0, 0, 0);
    m_wTitle = new WizardTitle(this);
    m_wTitle->setObjectName(QStringLiteral("m_wTitle"));
    m_pageLayout->addWidget(m_wTitle);

    m_mainLayout = new QVBoxLayout;
    m_mainLayout->setObjectName(QStringLiteral("m_mainLayout"));
    m_mainLayout->setSpacing(GuiUtils::scaled(10));
    m_mainLayout->setContentsMargins(GuiUtils::scaled(40), 0, GuiUtils::scaled(40), 0);
    m_mainLayout->addItem(WizardPageKit::fixedGap(20));
    m_lblPleaseWait = WizardPageKit::makeLabel(this, "m_lblPleaseWait", true);
    m_mainLayout->addWidget(m_lblPleaseWait);
    m_lblSubtitle = WizardPageKit::makeLabel(this, "m_lblSubtitle", false);
    m_lblSubtitle->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_lblSubtitle->setWordWrap(true);
    m_mainLayout->addWidget(m_lblSubtitle);
    m_wScanningAnimation = new OrvAnimation(this);
    m_wScanningAnimation->setObjectName(QStringLiteral("m_wScanningAnimation"));
    m_wScanningAnimation->setFixedSize(GuiUtils::scaled(296), GuiUtils::scaled(171));
    m_mainLayout->addWidget(m_wScanningAnimation, 0, Qt::AlignHCenter | Qt::AlignTop);
    m_mainLayout->addItem(WizardPageKit::fixedGap(40));
    m_lblScannedPath = new OrvElidedLabel(this);
    m_lblScannedPath->setObjectName(QStringLiteral("m_lblScannedPath"));
    m_lblScannedPath->setFixedWidth(GuiUtils::scaled(420));
    m_lblScannedPath->setFont(GuiUtils::createFont(12, false, false));
    m_mainLayout->addWidget(m_lblScannedPath);
    m_progressBar = new OrvProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("m_progressBar"));
    m_progressBar->setFixedHeight(GuiUtils::scaled(4));
    m_progressBar->setFrameShape(QFrame::StyledPanel);
    m_progressBar->setFrameShadow(QFrame::Raised);
    m_mainLayout->addWidget(m_progressBar);
    m_pageLayout->addLayout(m_mainLayout);
    m_pageLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    m_wScanningAnimation->setSprite(kScanningSprite, kScanningFrames);
    m_wScanningAnimation->setLoop(true);
    m_lblScannedPath->setElideMode(Qt::ElideMiddle);

    applyColorScheme();
    retranslate();
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &PageScanningFiles::applyColorScheme);
}

PageScanningFiles::~PageScanningFiles() = default;

int PageScanningFiles::pageId() const
{
    return PageId::ScanningFiles;
}

QString PageScanningFiles::trackingName() const
{
    return QStringLiteral("PageScanningFiles");
}

void PageScanningFiles::retranslate()
{
    m_lblSubtitle->setText(QCoreApplication::translate(
        "PageScanningFilesClass", "Orvane Backup is scanning your device for files and will categorize them."));
    m_wTitle->setTitle(tr("Scanning Files..."));
    m_lblPleaseWait->setText(tr("Please Wait..."));
}

void PageScanningFiles::applyColorScheme()
{
    m_wTitle->setTitleCssClass(QStringLiteral("orv_blue_text"));
    GuiUtils::setCssClass(m_lblPleaseWait, QStringLiteral("orv_text"));
    GuiUtils::setCssClass(m_lblSubtitle, QStringLiteral("orv_text"));
    GuiUtils::setCssClass(m_lblScannedPath, QStringLiteral("orv_lighter_text"));
    const SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    m_progressBar->setColors(skin ? skin->getColor(QStringLiteral("[icon_fill]")) : QColor(),
                             skin ? skin->getColor(QStringLiteral("[action_blue]")) : QColor());
}

void PageScanningFiles::deactivate()
{
    m_progressBar->setValue(0, false);
    m_lblScannedPath->clear();
}

void PageScanningFiles::setProgress(double percent, const QString& path)
{
    m_progressBar->setValue(percent, false);
    m_lblScannedPath->setText(path);
}

void PageScanningFiles::showEvent(QShowEvent* event)
{
    IPage::showEvent(event);
    m_wScanningAnimation->startAnimation();
}

void PageScanningFiles::hideEvent(QHideEvent* event)
{
    IPage::hideEvent(event);
    m_wScanningAnimation->stopAnimation();
}
