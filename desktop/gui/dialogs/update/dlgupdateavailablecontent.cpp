/*
 * Shows an available version with its change log and two buttons, and turns the clicks into
 * accepted() or rejected(). The constructor builds and connects the widgets, then calls
 * applyColorScheme() and retranslateUi(), which can both run again later. The version and the
 * change log come from outside through their setters and are left alone by a language change.
 */
#include "dlgupdateavailablecontent.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"
#include "gui/orvwidgets/orvbuttonwidget.h"
#include "gui/orvwidgets/orvdlgcontainer.h"
#include "gui/orvwidgets/orvdlgtitle.h"

DlgUpdateAvailableContent::DlgUpdateAvailableContent(QWidget* parent) : IDlgContent(parent)
{
    setObjectName(QStringLiteral("DlgUpdateAvailableContent"));
    // The size is fixed, so a long change log scrolls instead of enlarging the dialog.
    setFixedSize(460, 340);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 0, 20, 20);
    layout->setSpacing(0);

    m_wTitle = new OrvDlgTitle(this);
    m_wTitle->setObjectName(QStringLiteral("m_wTitle"));
    m_wTitle->setFixedHeight(42);
    m_wTitle->setIcon(QStringLiteral(":/dialogs/update_42_42.svg"));
    layout->addWidget(m_wTitle);

    auto* versionRow = new QHBoxLayout();
    versionRow->setObjectName(QStringLiteral("m_hlAppVersion"));
    versionRow->setSpacing(6);
    versionRow->setContentsMargins(6, 20, 0, 10);
    m_lblAppVersionText = new QLabel(this);
    m_lblAppVersionText->setObjectName(QStringLiteral("m_lblAppVersionText"));
    m_lblAppVersion = new QLabel(this);
    m_lblAppVersion->setObjectName(QStringLiteral("m_lblAppVersion"));
    // Plain text makes the label show markup characters in a version string as they are, where the
    // default format would guess and might render them as rich text.
    m_lblAppVersion->setTextFormat(Qt::PlainText);
    versionRow->addWidget(m_lblAppVersionText);
    versionRow->addWidget(m_lblAppVersion, 1);
    layout->addLayout(versionRow);

    m_txtBrwChangeLog = new QTextEdit(this);
    m_txtBrwChangeLog->setObjectName(QStringLiteral("m_txtBrwChangeLog"));
    m_txtBrwChangeLog->setReadOnly(true);
    // The stretch gives the change log the height that is left. Of 340, the bottom margin takes
    // 20, the title 42, the version row's margins 30 and the button row at least 45, so at most
    // 203 remain, less the height of the version text.
    layout->addWidget(m_txtBrwChangeLog, 1);

    auto* buttons = new QHBoxLayout();
    buttons->setObjectName(QStringLiteral("m_hlButtons"));
    buttons->setSpacing(8);
    buttons->setContentsMargins(0, 15, 0, 0);
    m_btnLater = new OrvButtonWidget(this);
    m_btnLater->setObjectName(QStringLiteral("m_btnLater"));
    m_btnLater->setMinimumSize(70, 30);
    m_btnUpdateNow = new OrvButtonWidget(this);
    m_btnUpdateNow->setObjectName(QStringLiteral("m_btnUpdateNow"));
    m_btnUpdateNow->setMinimumSize(110, 30);
    // Equal stretches on both sides keep the pair centred. At their minimum widths the buttons and
    // the gap take 70 + 8 + 110 = 188 of the 420 between the side margins.
    buttons->addStretch(1);
    buttons->addWidget(m_btnLater);
    buttons->addWidget(m_btnUpdateNow);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    const QFont font = GuiUtils::createFont(12, false, false);
    for (QLabel* label : {m_lblAppVersionText, m_lblAppVersion})
        label->setFont(font);
    m_txtBrwChangeLog->setFont(font);
    for (OrvButtonWidget* button : {m_btnLater, m_btnUpdateNow}) {
        button->setFont(font);
        button->setIconPosition(OrvButtonWidget::NoIcon);
        button->setTextAlignment(Qt::AlignCenter);
        button->setLayoutMargins(QMargins(15, 0, 15, 0));
    }

    connect(m_btnLater, &OrvButtonWidget::clicked, this, &DlgUpdateAvailableContent::onBtnLaterClicked);
    connect(m_btnUpdateNow, &OrvButtonWidget::clicked, this, &DlgUpdateAvailableContent::onBtnUpdateClicked);
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &DlgUpdateAvailableContent::applyColorScheme);
    // Both calls use the widgets created above, so they have to stay after the construction code.
    applyColorScheme();
    retranslateUi();
}

void DlgUpdateAvailableContent::setVersion(const QString& version)
{
    m_lblAppVersion->setText(version);
}

// Replaces the whole document, so a second call does not add to the first log.
void DlgUpdateAvailableContent::setChangeLog(const QString& html)
{
    // A rich-text document only: QTextEdit loads no remote resources.
    m_txtBrwChangeLog->setHtml(html);
}

// The title is looked up in a different translation context from the other three texts. Keep each
// context string with its text, or the lookup falls back to the English source.
void DlgUpdateAvailableContent::retranslateUi()
{
    m_wTitle->setTitle(QCoreApplication::translate("DlgUpdateAvailableContent", "Update Available"));
    m_lblAppVersionText->setText(QCoreApplication::translate("DlgUpdateAvailableContentClass", "Upgrade to Orvane Backup"));
    m_btnLater->setText(QCoreApplication::translate("DlgUpdateAvailableContentClass", "Later"));
    m_btnUpdateNow->setText(QCoreApplication::translate("DlgUpdateAvailableContentClass", "Update Now"));
}

void DlgUpdateAvailableContent::applyColorScheme()
{
    GuiUtils::setCssClass(m_lblAppVersionText, QStringLiteral("orv_text"));
    GuiUtils::setCssClass(m_lblAppVersion, QStringLiteral("orv_text"));
    GuiUtils::setCssClass(m_btnLater, QStringLiteral("unaccented_btn"));
    GuiUtils::setCssClass(m_btnUpdateNow, QStringLiteral("accented_btn"));
    GuiUtils::setCssClass(m_txtBrwChangeLog, QStringLiteral("change_log orv_text"));
    // The scroll bar belongs to the text edit and gets a class of its own, apart from the two
    // classes set on the edit.
    GuiUtils::setCssClass(m_txtBrwChangeLog->verticalScrollBar(), QStringLiteral("orv_scroll"));
}

// Logs first and then emits, because a receiver may end the dialog during the signal.
// onBtnUpdateClicked() keeps the same order.
void DlgUpdateAvailableContent::onBtnLaterClicked()
{
    GuiUtils::logUsageEvent(QStringLiteral("DlgUpdateAvailableContent"), QStringLiteral("Later button clicked"));
    emit rejected();
}

void DlgUpdateAvailableContent::onBtnUpdateClicked()
{
    GuiUtils::logUsageEvent(QStringLiteral("DlgUpdateAvailableContent"), QStringLiteral("Update now button clicked"));
    // Reports the user's choice and nothing more; no download is started from here.
    emit accepted();
}
