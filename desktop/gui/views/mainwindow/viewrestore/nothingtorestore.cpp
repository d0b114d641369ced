/*
 * Builds a vertically centred column of sprite, message and button, and forwards the button's
 * click as btnBackupNowClicked. The constructor sets plain fixed sizes first and scales them
 * afterwards, and gets its texts from retranslate, which can be called again when the language
 * changes. The sprite is only loaded here; it does not run until startAnimation is called.
 */
#include "gui/views/mainwindow/viewrestore/nothingtorestore.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvanimation.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/skin/uiscale.h"

namespace {
// Goes with the sheet passed to setSprite: a picture with another number of frames needs this
// changed too.
constexpr int kSpriteFrames = 24;
}

NothingToRestore::NothingToRestore(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("NothingToRestoreClass"));
    m_vlPage = new QVBoxLayout(this);
    m_vlPage->setSpacing(0);
    m_vlPage->setContentsMargins(0, 0, 0, 0);
    // This stretch and the one added last share the spare height equally, which keeps the group in
    // the middle.
    m_vlPage->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_wSpriteImage = new OrvAnimation(this);
    m_wSpriteImage->setObjectName(QStringLiteral("m_wSpriteImage"));
    m_wSpriteImage->setFixedSize(138, 90);
    m_vlPage->addWidget(m_wSpriteImage, 0, Qt::AlignHCenter | Qt::AlignVCenter);
    m_lblText = new QLabel(this);
    m_lblText->setObjectName(QStringLiteral("m_lblText"));
    m_lblText->setFixedHeight(90);
    m_lblText->setAlignment(Qt::AlignCenter);
    m_vlPage->addWidget(m_lblText);
    m_hlButton = new QHBoxLayout;
    m_hlButton->setObjectName(QStringLiteral("horizontalLayout"));
    m_hlButton->setSpacing(0);
    m_hlButton->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnBackupNow = new OrvButton(this);
    m_btnBackupNow->setObjectName(QStringLiteral("m_btnBackupNow"));
    m_btnBackupNow->setFixedHeight(45);
    m_hlButton->addWidget(m_btnBackupNow);
    m_hlButton->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_vlPage->addLayout(m_hlButton);
    m_vlPage->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    m_btnBackupNow->setButtonType(0);
    m_btnBackupNow->setIcon(OrvButton::IconRight, QStringLiteral(":/pagebackup/backup_white_32_32.svg"));
    m_wSpriteImage->setSprite(QStringLiteral(":/sprites/nothing_to_restore_24f_138_90.png"), kSpriteFrames);
    m_lblText->setFont(GuiUtils::createFont(30, false, false));
    // Without a core or a scale object the fixed sizes above stay as they are.
    if (const UiScale* scale = OrvDeskCore::instance() ? OrvDeskCore::instance()->getUiScale() : nullptr) {
        scale->scaleHeight(m_btnBackupNow);
        scale->scaleSize(m_wSpriteImage);
        scale->scaleSize(m_lblText);
    }
    GuiUtils::setCssClass(this, "nothing_to_restore");
    GuiUtils::setCssClass(m_lblText, "orv_blue_text");
    GuiUtils::setCssClass(m_btnBackupNow, "accented_btn");
    // Writes to the label and the button, so both have to exist by now.
    retranslate();
    // Signal to signal: whoever owns the widget decides what the click does.
    connect(m_btnBackupNow, &OrvButton::clicked, this, &NothingToRestore::btnBackupNowClicked);
}

NothingToRestore::~NothingToRestore() = default;

void NothingToRestore::retranslate()
{
    setWindowTitle(QString());
    m_lblText->setText(QCoreApplication::translate("NothingToRestoreClass", "No Files Are Backed Up from This Device"));
    m_btnBackupNow->setText(QCoreApplication::translate("NothingToRestoreClass", "Select Files for Backup"));
}

void NothingToRestore::startAnimation()
{
    m_wSpriteImage->startAnimation();
}
