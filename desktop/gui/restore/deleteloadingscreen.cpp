#include "gui/restore/deleteloadingscreen.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/language/languagemanager.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvanimation.h"
#include "gui/orvwidgets/orvprogressbar.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/spritecache.h"
#include "gui/skin/uiscale.h"

namespace {
const int DELETING_SPRITE = 2;
const int DELETING_FRAMES = 85;
const char* const TITLE_FORMAT = QT_TRANSLATE_NOOP("DeleteLoadingScreen", "Deleting %L1 {/%L1/Items|Item/}...");
const char* const SUBTITLE_FORMAT = QT_TRANSLATE_NOOP("DeleteLoadingScreen", "%1% of %2 Complete");
} // namespace

DeleteLoadingScreen::DeleteLoadingScreen(QWidget* parent)
    : OverlayBase(parent)
{
    setObjectName(QStringLiteral("DeleteLoadingScreenClass"));
    resize(721, 417);

    m_vlMain = new QVBoxLayout(this);
    m_vlMain->setObjectName(QStringLiteral("m_vlMain"));
    m_vlMain->setSpacing(10);
    m_vlMain->setContentsMargins(30, 0, style()->pixelMetric(QStyle::PM_LayoutRightMargin), 0);
    m_vlMain->addItem(new QSpacerItem(20, 83, QSizePolicy::Minimum, QSizePolicy::Fixed));

    m_wAnimation = new OrvAnimation(this);
    m_wAnimation->setObjectName(QStringLiteral("m_wAnimation"));
    m_wAnimation->setFixedSize(190, 140);
    m_vlMain->addWidget(m_wAnimation, 0, Qt::AlignHCenter);

    m_lblTitle = new QLabel(this);
    m_lblTitle->setObjectName(QStringLiteral("m_lblTitle"));
    m_lblTitle->setTextFormat(Qt::PlainText);
    m_vlMain->addWidget(m_lblTitle, 0, Qt::AlignHCenter);

    m_spacerTitle = new QSpacerItem(20, 5, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_vlMain->addItem(m_spacerTitle);

    m_pbProgress = new OrvProgressBar(this);
    m_pbProgress->setObjectName(QStringLiteral("m_pbProgress"));
    m_pbProgress->setFixedSize(289, 4);
    m_pbProgress->setFrameShape(QFrame::StyledPanel);
    m_pbProgress->setFrameShadow(QFrame::Raised);
    m_vlMain->addWidget(m_pbProgress, 0, Qt::AlignHCenter);

    m_lblSubtitle = new QLabel(this);
    m_lblSubtitle->setObjectName(QStringLiteral("m_lblSubtitle"));
    m_lblSubtitle->setTextFormat(Qt::PlainText);
    m_vlMain->addWidget(m_lblSubtitle, 0, Qt::AlignHCenter);
    m_vlMain->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    OrvDeskCore* core = OrvDeskCore::instance();
    if (const UiScale* scale = core->getUiScale()) {
        scale->scaleSize(m_wAnimation);
        scale->scaleSize(m_pbProgress);
        scale->scaleSpacing(m_vlMain);
        scale->scaleMargins(m_vlMain);
        scale->scaleSpacer(m_spacerTitle, QSizePolicy::Minimum, QSizePolicy::Minimum);
    }
    if (const SpriteCache* sprites = core->getSpriteCache())
        m_wAnimation->setSprite(sprites->getSprite(DELETING_SPRITE), DELETING_FRAMES);
    m_wAnimation->setLoop(true);
    m_lblTitle->setFont(GuiUtils::createFont(18, false, false));
    m_lblSubtitle->setFont(GuiUtils::createFont(12, false, false));

    applyColorScheme();
    readFormats();
    updateTitle();
    updateProgress();
    if (SkinManager* skin = core->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &DeleteLoadingScreen::applyColorScheme);
}

int DeleteLoadingScreen::percentage() const
{
    if (m_itemsCount == 0)
        return 0;
    return int(double(m_completedItemsCount) / double(m_itemsCount) * 100.0);
}

QString DeleteLoadingScreen::titleText() const
{
    return m_lblTitle->text();
}

QString DeleteLoadingScreen::subtitleText() const
{
    return m_lblSubtitle->text();
}

double DeleteLoadingScreen::barValue() const
{
    return m_pbProgress->value();
}

void DeleteLoadingScreen::setTotalSize(qulonglong totalSize)
{
    m_totalSize = totalSize;
    updateProgress();
}

void DeleteLoadingScreen::setItemsCount(uint itemsCount)
{
    m_itemsCount = itemsCount;
    updateTitle();
    updateProgress();
}

void DeleteLoadingScreen::setCompletedItemsCount(uint itemsCount)
{
    m_completedItemsCount = itemsCount;
    updateProgress();
}

void DeleteLoadingScreen::readFormats()
{
    m_titleFormat = QCoreApplication::translate(TR_CONTEXT, TITLE_FORMAT);
    m_subtitleFormat = QCoreApplication::translate(TR_CONTEXT, SUBTITLE_FORMAT);
}

void DeleteLoadingScreen::updateTitle()
{
    const LanguageManager* language = OrvDeskCore::instance()->getLanguageManager();
    const QString count = GuiUtils::toEnglishString(m_itemsCount);
    m_lblTitle->setText(language ? language->parsePluralStr(m_titleFormat, QStringList{count})
                                 : QString(m_titleFormat).replace(QLatin1String("%L1"), count));
}

void DeleteLoadingScreen::updateProgress()
{
    const int percent = percentage();
    const LanguageManager* language = OrvDeskCore::instance()->getLanguageManager();
    const QString size = language ? language->sizeToString(m_totalSize, false) : QString::number(m_totalSize);
    m_lblSubtitle->setText(m_subtitleFormat.arg(percent).arg(size));
    m_pbProgress->setValue(percent, false);
}

void DeleteLoadingScreen::applyColorScheme()
{
    GuiUtils::setCssClass(m_lblTitle, QStringLiteral("orv_blue_text"));
    GuiUtils::setCssClass(m_lblSubtitle, QStringLiteral("orv_lighter_text"));
    if (const SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        m_pbProgress->setColors(skin->getColor(QStringLiteral("[icon_fill]")),
                                skin->getColor(QStringLiteral("[action_blue]")));
}

void DeleteLoadingScreen::showEvent(QShowEvent* event)
{
    m_wAnimation->startAnimation();
    OverlayBase::showEvent(event);
}

void DeleteLoadingScreen::hideEvent(QHideEvent* event)
{
    m_wAnimation->stopAnimation();
    OverlayBase::hideEvent(event);
}

void DeleteLoadingScreen::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        readFormats();
        updateTitle();
        updateProgress();
        return;
    }
    OverlayBase::changeEvent(event);
}
