#include "gui/orvwidgets/orvloadingscreen.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvanimation.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/spritecache.h"
#include "gui/skin/uiscale.h"

namespace {
const int LOADING_SPRITE = 1;
const int LOADING_FRAMES = 60;
const int SIDE_MARGIN = 30;
} // namespace

OrvLoadingScreen::OrvLoadingScreen(QWidget* parent)
    : OverlayBase(parent), m_title(QT_TRANSLATE_NOOP("OrvLoadingScreen", "Processing..."), "OrvLoadingScreen")
{
    setObjectName(QStringLiteral("OrvLoadingScreenClass"));

    m_vlMain = new QVBoxLayout(this);
    m_vlMain->setObjectName(QStringLiteral("m_vlMain"));
    m_vlMain->setSpacing(13);
    m_vlMain->setContentsMargins(SIDE_MARGIN, 0, SIDE_MARGIN, 0);
    m_vlMain->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    m_wAnimation = new OrvAnimation(this);
    m_wAnimation->setObjectName(QStringLiteral("m_wAnimation"));
    m_wAnimation->setFixedSize(100, 60);
    m_vlMain->addWidget(m_wAnimation, 0, Qt::AlignHCenter);

    m_lblTitle = new QLabel(this);
    m_lblTitle->setObjectName(QStringLiteral("m_lblTitle"));
    m_lblTitle->setTextFormat(Qt::PlainText);
    m_lblTitle->setAlignment(Qt::AlignCenter);
    m_vlMain->addWidget(m_lblTitle, 0, Qt::AlignHCenter);

    // Plain text: a path may hold '<', which a label guessing rich text would swallow.
    m_lblSubtitle = new QLabel(this);
    m_lblSubtitle->setObjectName(QStringLiteral("m_lblSubtitle"));
    m_lblSubtitle->setTextFormat(Qt::PlainText);
    m_lblSubtitle->setAlignment(Qt::AlignCenter);
    m_vlMain->addWidget(m_lblSubtitle, 0, Qt::AlignHCenter);

    m_hlBtns = new QHBoxLayout();
    m_hlBtns->setObjectName(QStringLiteral("m_hlBtns"));
    m_hlBtns->setSpacing(0);
    m_hlBtns->setContentsMargins(0, 24, 0, 0);
    m_vlMain->addLayout(m_hlBtns);
    m_vlMain->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    m_sideMargin = SIDE_MARGIN;
    OrvDeskCore* core = OrvDeskCore::instance();
    if (const UiScale* scale = core->getUiScale()) {
        scale->scaleSize(m_wAnimation);
        scale->scaleSpacing(m_vlMain);
        scale->scaleMargins(m_vlMain);
        scale->scaleMargins(m_hlBtns);
        m_sideMargin = scale->scale(SIDE_MARGIN);
    }
    m_lblTitle->setFont(GuiUtils::createFont(17, false, false));
    m_lblSubtitle->setFont(GuiUtils::createFont(12, false, false));

    if (const SpriteCache* sprites = core->getSpriteCache())
        m_wAnimation->setSprite(sprites->getSprite(LOADING_SPRITE), LOADING_FRAMES);
    m_wAnimation->setLoop(true);

    m_lblTitle->setText(m_title.translate());
    applyColorScheme();
    if (SkinManager* skin = core->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &OrvLoadingScreen::applyColorScheme);
}

void OrvLoadingScreen::setTitle(const OrvTrString& title)
{
    m_title = title;
    m_lblTitle->setText(m_title.translate());
}

void OrvLoadingScreen::setSubtitle(const QString& subtitle)
{
    m_subtitle = subtitle;
    showSubtitle();
}

void OrvLoadingScreen::showSubtitle()
{
    const int available = qMax(0, width() - 2 * m_sideMargin);
    m_lblSubtitle->setText(QFontMetrics(m_lblSubtitle->font()).elidedText(m_subtitle, Qt::ElideMiddle, available));
}

void OrvLoadingScreen::addButton(QWidget* button)
{
    if (m_hlBtns->count() == 0) {
        m_hlBtns->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
        m_hlBtns->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    }
    m_hlBtns->insertWidget(1, button);
}

void OrvLoadingScreen::applyColorScheme()
{
    GuiUtils::setCssClass(m_lblTitle, QStringLiteral("orv_blue_text"));
    GuiUtils::setCssClass(m_lblSubtitle, QStringLiteral("orv_lighter_text"));
}

void OrvLoadingScreen::showEvent(QShowEvent* event)
{
    m_wAnimation->startAnimation();
    OverlayBase::showEvent(event);
}

void OrvLoadingScreen::hideEvent(QHideEvent* event)
{
    m_wAnimation->stopAnimation();
    OverlayBase::hideEvent(event);
}

void OrvLoadingScreen::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_lblTitle->setText(m_title.translate());
        return;
    }
    QWidget::changeEvent(event);
}

void OrvLoadingScreen::resizeEvent(QResizeEvent* event)
{
    OverlayBase::resizeEvent(event);
    if (!m_subtitle.isEmpty())
        showSubtitle();
}
