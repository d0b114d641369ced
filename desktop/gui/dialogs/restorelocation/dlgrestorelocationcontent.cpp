#include "gui/dialogs/restorelocation/dlgrestorelocationcontent.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "gui/dialogs/restorelocation/preservefilestructwidget.h"
#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/lineedits/orvlineedit.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvdlgtitle.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"
#include "platform/linux/icongrabber.h"
#include "settings/settingsmanager.h"

namespace {
const QString TRACKING_CATEGORY = QStringLiteral("DlgRestoreLocationContent");

OrvButton* makeButton(QWidget* parent, const char* name)
{
    auto* button = new OrvButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedHeight(30);
    return button;
}

QString chooseWithSystemDialog(QWidget* parent, const QString& caption, const QString& startFolder)
{
    return QFileDialog::getExistingDirectory(parent, caption, startFolder, QFileDialog::ShowDirsOnly);
}
} // namespace

DlgRestoreLocationContent::DlgRestoreLocationContent(QWidget* parent)
    : IDlgContent(parent), m_folderChooser(chooseWithSystemDialog)
{
    setObjectName(QStringLiteral("DlgRestoreLocationContentClass"));
    setFixedSize(460, 225);

    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setSpacing(0);
    m_verticalLayout->setContentsMargins(0, 0, 0, 0);

    m_wTitle = new OrvDlgTitle(this);
    m_wTitle->setObjectName(QStringLiteral("m_wTitle"));
    m_wTitle->setFixedHeight(42);
    m_verticalLayout->addWidget(m_wTitle);
    auto* titleGap = new QSpacerItem(20, 23, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_verticalLayout->addItem(titleGap);

    m_lblDescription = new QLabel(this);
    m_lblDescription->setObjectName(QStringLiteral("m_lblDescription"));
    m_lblDescription->setFont(GuiUtils::createFont(12, false, false));
    m_verticalLayout->addWidget(m_lblDescription);

    m_hlLineEdit = new QHBoxLayout();
    m_hlLineEdit->setObjectName(QStringLiteral("m_hlLineEdit"));
    m_hlLineEdit->setSpacing(8);
    m_hlLineEdit->setContentsMargins(0, 12, 0, 7);
    m_leRestoreLocation = new OrvLineEdit(this);
    m_leRestoreLocation->setObjectName(QStringLiteral("m_leRestoreLocation"));
    m_leRestoreLocation->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_leRestoreLocation->setFixedHeight(30);
    m_hlLineEdit->addWidget(m_leRestoreLocation);
    m_btnBrowse = makeButton(this, "m_btnBrowse");
    m_hlLineEdit->addWidget(m_btnBrowse);
    m_verticalLayout->addLayout(m_hlLineEdit);

    m_lblWarning = new QLabel(this);
    m_lblWarning->setObjectName(QStringLiteral("m_lblWarning"));
    m_lblWarning->setFont(GuiUtils::createFont(12, false, false));
    QSizePolicy warningPolicy = m_lblWarning->sizePolicy();
    warningPolicy.setRetainSizeWhenHidden(true);
    m_lblWarning->setSizePolicy(warningPolicy);
    m_lblWarning->hide();
    m_verticalLayout->addWidget(m_lblWarning);
    auto* warningGap = new QSpacerItem(20, 18, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_verticalLayout->addItem(warningGap);

    m_wPreserveFileStruct = new PreserveFileStructWidget(this);
    m_wPreserveFileStruct->setObjectName(QStringLiteral("m_wPreserveFileStruct"));
    m_wPreserveFileStruct->m_trackingCategory = TRACKING_CATEGORY;
    m_verticalLayout->addWidget(m_wPreserveFileStruct);

    m_hlButtons = new QHBoxLayout();
    m_hlButtons->setObjectName(QStringLiteral("m_hlButtons"));
    m_hlButtons->setSpacing(7);
    m_hlButtons->setContentsMargins(0, 18, 0, 0);
    m_hlButtons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnCancel = makeButton(this, "m_btnCancel");
    m_hlButtons->addWidget(m_btnCancel);
    m_btnDone = makeButton(this, "m_btnDone");
    m_hlButtons->addWidget(m_btnDone);
    m_hlButtons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_verticalLayout->addLayout(m_hlButtons);

    m_leRestoreLocation->setIcon(IconGrabber::getFolderIcon());
    m_leRestoreLocation->setIconPosition(OrvLineEdit::IconLeft);
    m_btnBrowse->setButtonType(2);
    m_btnBrowse->setFont(12, false, false);
    m_btnCancel->setIcon(OrvButton::IconLeft, QStringLiteral(":/dialogs/x_blue_15_15.svg"));
    m_btnCancel->setButtonType(1);
    m_btnCancel->setFont(12, false, false);
    m_btnDone->setIcon(OrvButton::IconLeft, QStringLiteral(":/common/check_white_15_15.svg"));
    m_btnDone->setButtonType(1);
    m_btnDone->setFont(12, false, false);
    // Return in the field means "Done", not "Browse...".
    m_btnDone->setDefault(true);

    if (const UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleSize(this);
        scale->scaleHeight(m_wTitle);
        scale->scaleHeight(m_leRestoreLocation);
        for (OrvButton* button : {m_btnBrowse, m_btnCancel, m_btnDone})
            scale->scaleHeight(button);
        scale->scaleSpacer(titleGap, QSizePolicy::Minimum, QSizePolicy::Fixed);
        scale->scaleSpacer(warningGap, QSizePolicy::Minimum, QSizePolicy::Fixed);
        scale->scaleMargins(m_hlLineEdit);
        scale->scaleMargins(m_hlButtons);
        scale->scaleSpacing(m_hlLineEdit);
        scale->scaleSpacing(m_hlButtons);
    }
    m_wTitle->setIcon(QStringLiteral(":/dialogs/restore_location_42_42.svg"));

    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &DlgRestoreLocationContent::applyColorScheme);
    connect(m_btnBrowse, &OrvButton::clicked, this, &DlgRestoreLocationContent::onBtnBrowseClicked);
    connect(m_btnDone, &OrvButton::clicked, this, &DlgRestoreLocationContent::onBtnDoneClicked);
    connect(m_btnCancel, &OrvButton::clicked, this, &IDlgContent::rejected);

    applyColorScheme();
    retranslateUi();
}

bool DlgRestoreLocationContent::isPreserveFileStructure() const
{
    return m_wPreserveFileStruct->isChecked();
}

bool DlgRestoreLocationContent::isValidLocation() const
{
    // A relative path would name a different folder for the service than for this check.
    const QString text = m_leRestoreLocation->text();
    const QFileInfo info(text);
    return QDir::isAbsolutePath(text) && info.exists() && info.isDir();
}

void DlgRestoreLocationContent::showErrorWarnings()
{
    if (m_errorShown)
        return;
    m_errorShown = true;
    m_lblWarning->show();
    GuiUtils::setCssClass(m_leRestoreLocation, QStringLiteral("error_box orv_border orv_text"));
    m_textChangedConnection = connect(m_leRestoreLocation, &OrvLineEdit::textChanged, this,
                                      &DlgRestoreLocationContent::hideErrorWarnings);
}

void DlgRestoreLocationContent::hideErrorWarnings()
{
    if (!m_errorShown)
        return;
    m_errorShown = false;
    m_lblWarning->hide();
    GuiUtils::setCssClass(m_leRestoreLocation, QStringLiteral("orv_border orv_text"));
    disconnect(m_textChangedConnection);
}

void DlgRestoreLocationContent::applyColorScheme()
{
    GuiUtils::setCssClass(m_lblDescription, QStringLiteral("orv_text"));
    GuiUtils::setCssClass(m_leRestoreLocation, m_errorShown ? QStringLiteral("error_box orv_border orv_text")
                                                            : QStringLiteral("orv_border orv_text"));
    GuiUtils::setCssClass(m_btnBrowse, QStringLiteral("unaccented_btn"));
    GuiUtils::setCssClass(m_lblWarning, QStringLiteral("orv_text orv_lighter_red"));
    GuiUtils::setCssClass(m_btnCancel, QStringLiteral("unaccented_btn"));
    GuiUtils::setCssClass(m_btnDone, QStringLiteral("accented_btn"));
}

void DlgRestoreLocationContent::onBtnBrowseClicked()
{
    GuiUtils::logUsageEvent(TRACKING_CATEGORY, QStringLiteral("Browse button clicked"));
    const QString folder = m_folderChooser ? m_folderChooser(this, m_browseCaption, QDir::homePath()) : QString();
    if (!folder.isEmpty())
        m_leRestoreLocation->setText(QDir::toNativeSeparators(folder));
}

void DlgRestoreLocationContent::onBtnDoneClicked()
{
    GuiUtils::logUsageEvent(TRACKING_CATEGORY, QStringLiteral("Done button clicked"));
    if (!isValidLocation()) {
        showErrorWarnings();
        return;
    }
    m_restoreLocation = m_leRestoreLocation->text();
    emit accepted();
}

void DlgRestoreLocationContent::showEvent(QShowEvent* event)
{
    IDlgContent::showEvent(event);
    hideErrorWarnings();
    m_leRestoreLocation->clear();
    const SettingsManager* settings = OrvDeskCore::instance()->getSettingsManager();
    m_wPreserveFileStruct->setChecked(
        settings && settings->value(SettingsGroup::Restore, SettingsKey::PreserveFileStructure).toBool());
}

void DlgRestoreLocationContent::retranslateUi()
{
    m_lblDescription->setText(
        QCoreApplication::translate("DlgRestoreLocationContentClass", "Restore Files in This Folder:"));
    m_btnBrowse->setText(QCoreApplication::translate("DlgRestoreLocationContentClass", "Browse..."));
    m_lblWarning->setText(QCoreApplication::translate("DlgRestoreLocationContentClass",
                                                      "THE LOCATION DOES NOT EXIST. PLEASE SELECT ANOTHER LOCATION."));
    m_wTitle->setTitle(tr("Where Do You Want Your Files Restored?"));
    m_btnCancel->setText(tr("Cancel"));
    m_btnDone->setText(tr("Done"));
    m_browseCaption = tr("Choose Restore Location");
}
