/*
 * Lays out a fixed-size notice with a wrapped message above a centred picture. The constructor
 * builds, fills and scales it once; afterwards only the text and its colour class are refreshed,
 * on language and skin changes.
 */
#include "gui/notifications/newmessagenotificationcontent.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"

NewMessageNotificationContent::NewMessageNotificationContent(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("NewMessageNotificationContentClass"));
    // Unscaled pixels, adjusted by scaleSize below if a UiScale exists.
    setFixedSize(260, 150);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_vlMain = new QVBoxLayout(this);
    m_vlMain->setObjectName(QStringLiteral("m_vlMain"));
    m_vlMain->setSpacing(15);
    m_vlMain->setContentsMargins(0, 0, 0, 0);
    m_lblText = new QLabel(this);
    m_lblText->setObjectName(QStringLiteral("m_lblText"));
    m_lblText->setWordWrap(true);
    // Maximum keeps the label from growing taller than its text needs, so spare height does not go
    // to it.
    m_lblText->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_lblText->setFont(GuiUtils::createFont(13, false, false));
    m_vlMain->addWidget(m_lblText);
    m_lblIcon = new QLabel(this);
    m_lblIcon->setObjectName(QStringLiteral("m_lblIcon"));
    m_lblIcon->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    m_lblIcon->setPixmap(GuiUtils::svgToPixmap(QStringLiteral(":/notifications/new_message_100_80.svg")));
    m_vlMain->addWidget(m_lblIcon, 0, Qt::AlignHCenter);
    // Both calls use m_lblText, so they must follow its creation.
    retranslateUi();
    applyColorScheme();
    if (UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleSpacing(m_vlMain);
        scale->scaleSize(this);
    }
    // The connection ends with this widget, so a later skin change cannot reach a closed and
    // deleted notice.
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &NewMessageNotificationContent::applyColorScheme);
}

void NewMessageNotificationContent::retranslateUi()
{
    // Context and source text together form the lookup key; changing either loses the existing
    // translations.
    m_lblText->setText(QCoreApplication::translate("NewMessageNotificationContentClass",
                                                   "Our customer support team has responded to your ticket."));
}

void NewMessageNotificationContent::applyColorScheme()
{
    GuiUtils::setCssClass(m_lblText, QStringLiteral("orv_white_text"));
}

void NewMessageNotificationContent::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}
