#include "orvnotification.h"

#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/shadowprovider.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"
#include "gui/wizards/traypopupposition.h"

namespace {
// The transparent border; not scaled.
const int SHADOW_MARGIN = 30;
const char* const TRACKING_CATEGORY = "OrvNotification";
} // namespace

OrvNotification::OrvNotification(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    m_shadow = new ShadowProvider(this, false);
    m_shadow->setShadowMargins(QMargins(SHADOW_MARGIN, SHADOW_MARGIN, SHADOW_MARGIN, SHADOW_MARGIN));
    m_shadow->setContentMargins(QMargins());
    m_placementMargin = GuiUtils::scaled(10) - m_shadow->shadowMargins().left();

    m_inner = new QWidget();
    m_inner->setObjectName(QStringLiteral("OrvNotificationClass"));
    m_vlMain = new QVBoxLayout(m_inner);
    m_vlMain->setObjectName(QStringLiteral("m_vlMain"));
    m_vlMain->setSpacing(0);
    m_vlMain->setContentsMargins(0, 0, 0, 0);

    m_wMain = new QWidget(m_inner);
    m_wMain->setObjectName(QStringLiteral("m_wMain"));
    m_wMain->setAttribute(Qt::WA_StyledBackground);
    m_glMain = new QGridLayout(m_wMain);
    m_glMain->setObjectName(QStringLiteral("m_glMain"));
    m_glMain->setSpacing(0);
    m_glMain->setContentsMargins(20, 0, 0, 15);

    m_hlHeader = new QHBoxLayout();
    m_hlHeader->setObjectName(QStringLiteral("m_hlHeader"));
    m_hlHeader->setSpacing(6);
    m_lblLogo = new QLabel(m_wMain);
    m_lblLogo->setObjectName(QStringLiteral("m_lblLogo"));
    m_lblLogo->setFixedSize(22, 22);
    m_hlHeader->addWidget(m_lblLogo);
    m_lblHeaderTitle = new QLabel(QStringLiteral("Orvane Backup"), m_wMain);
    m_lblHeaderTitle->setObjectName(QStringLiteral("m_lblHeaderTitle"));
    m_lblHeaderTitle->setFont(GuiUtils::createFont(13, false, false));
    m_hlHeader->addWidget(m_lblHeaderTitle);
    m_btnClose = new QPushButton(m_wMain);
    m_btnClose->setObjectName(QStringLiteral("m_btnClose"));
    m_btnClose->setFixedSize(35, 29);
    m_hlHeader->addWidget(m_btnClose);
    m_glMain->addLayout(m_hlHeader, 0, 0, 1, 2);
    m_hlHeader->setContentsMargins(m_hlHeader->contentsMargins().left(), 10, 8, 7);

    m_lblTitle = new QLabel(m_wMain);
    m_lblTitle->setObjectName(QStringLiteral("m_lblTitle"));
    m_lblTitle->setWordWrap(true);
    m_lblTitle->setTextFormat(Qt::PlainText);
    m_lblTitle->setFont(GuiUtils::createFont(20, false, false));
    m_glMain->addWidget(m_lblTitle, 1, 0);
    auto* titleSpacer = new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_glMain->addItem(titleSpacer, 1, 1);

    m_vlContent = new QVBoxLayout();
    m_vlContent->setObjectName(QStringLiteral("m_vlContent"));
    m_vlContent->setSpacing(0);
    m_glMain->addLayout(m_vlContent, 2, 0);
    const QMargins contentDefaults = m_vlContent->contentsMargins();
    m_vlContent->setContentsMargins(contentDefaults.left(), 17, contentDefaults.right(), 0);
    m_vlMain->addWidget(m_wMain);

    m_wFooter = new QWidget(m_inner);
    m_wFooter->setObjectName(QStringLiteral("m_wFooter"));
    m_wFooter->setAttribute(Qt::WA_StyledBackground);
    m_wFooter->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_hlFooter = new QHBoxLayout(m_wFooter);
    m_hlFooter->setObjectName(QStringLiteral("m_hlFooter"));
    m_hlFooter->setSpacing(10);
    m_hlFooter->setContentsMargins(0, 0, 0, 12);
    m_hlFooter->addStretch();
    m_hlFooter->addStretch();
    m_vlMain->addWidget(m_wFooter);

    if (UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleSize(m_btnClose);
        scale->scaleSize(m_lblLogo);
        scale->scaleMargins(m_hlHeader);
        scale->scaleMargins(m_glMain);
        scale->scaleMargins(m_vlContent);
        scale->scaleMargins(m_hlFooter);
        scale->scaleSpacer(titleSpacer, QSizePolicy::Fixed, QSizePolicy::Minimum);
        scale->scaleSpacing(m_hlFooter);
        scale->scaleSpacing(m_hlHeader);
    }
    m_lblLogo->setPixmap(GuiUtils::svgToPixmap(QStringLiteral(":/notifications/logo_white_22_22.svg")));

    m_shadow->setContentWidget(m_inner);
    applyColorScheme();
    connect(m_btnClose, &QPushButton::clicked, this, &QWidget::close);
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &OrvNotification::applyColorScheme);
    relayout();
}

OrvNotification::~OrvNotification() = default;

void OrvNotification::applyColorScheme()
{
    GuiUtils::setCssClass(m_wMain, m_backgroundClass);
    GuiUtils::setCssClass(m_lblHeaderTitle, QStringLiteral("orv_white_text"));
    GuiUtils::setCssClass(m_btnClose, QStringLiteral("orv_btn notifications_close"));
    GuiUtils::setCssClass(m_lblTitle, QStringLiteral("orv_white_text"));
    GuiUtils::setCssClass(m_wFooter, QStringLiteral("bg_white"));
}

QWidget* OrvNotification::visibleFrame() const
{
    return m_shadow->frame();
}

void OrvNotification::setTitle(const OrvTrString& title)
{
    m_title = title;
    m_lblTitle->setText(title.translate());
    relayout();
}

void OrvNotification::setBackgroundClass(const QVariant& cssClass)
{
    m_backgroundClass = cssClass.toString();
    GuiUtils::setCssClass(m_wMain, m_backgroundClass);
}

void OrvNotification::setContentWidget(QWidget* widget)
{
    if (m_content) {
        m_vlContent->removeWidget(m_content);
        m_content->hide();
    }
    m_content = widget;
    if (widget) {
        m_vlContent->addWidget(widget);
        widget->show();
        m_lblTitle->setFixedWidth(widget->width());
    }
    relayout();
}

void OrvNotification::setActionButton(QAbstractButton* button, const OrvTrString& text)
{
    if (button == m_actionButton)
        return;
    if (button) {
        button->setParent(this);
        m_hlFooter->insertWidget(m_hlFooter->count() - 1, button);
    }
    if (m_actionButton) {
        m_hlFooter->removeWidget(m_actionButton);
        delete m_actionButton;
    }
    m_actionButton = button;
    m_actionText = text;
    if (button) {
        button->setText(text.translate());
        button->show();
    }
    m_hlFooter->setContentsMargins(0, GuiUtils::scaled(10), 0, GuiUtils::scaled(10));
    relayout();
}

void OrvNotification::setScreenGeometries(const QRect& screenGeometry, const QRect& availableGeometry)
{
    m_screenGeometry = screenGeometry;
    m_availableGeometry = availableGeometry;
}

void OrvNotification::showNotification()
{
    QRect screenGeometry = m_screenGeometry;
    QRect availableGeometry = m_availableGeometry;
    if (!screenGeometry.isValid() || !availableGeometry.isValid()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            screenGeometry = screen->geometry();
            availableGeometry = screen->availableGeometry();
        }
    }
    int edge = 0;
    move(calcTrayPopupPosition(screenGeometry, availableGeometry, QRect(), size(), m_placementMargin, &edge));
    show();
}

bool OrvNotification::event(QEvent* event)
{
    if (event->type() == QEvent::Show)
        GuiUtils::logUsageEvent(QString::fromLatin1(TRACKING_CATEGORY), QStringLiteral("Notification Window Shown"));
    else if (event->type() == QEvent::Hide)
        GuiUtils::logUsageEvent(QString::fromLatin1(TRACKING_CATEGORY), QStringLiteral("Notification Window Hidden"));
    return QWidget::event(event);
}

void OrvNotification::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_lblTitle->setText(m_title.translate());
        if (m_actionButton)
            m_actionButton->setText(m_actionText.translate());
        relayout();
        return;
    }
    QWidget::changeEvent(event);
}

void OrvNotification::relayout()
{
    m_hlHeader->activate();
    m_vlContent->activate();
    m_hlFooter->activate();
    m_inner->adjustSize();
    if (QWidget* frame = m_shadow->frame())
        frame->adjustSize();
    adjustSize();
}
