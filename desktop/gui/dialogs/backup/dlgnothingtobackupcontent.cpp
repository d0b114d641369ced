/*
 * Builds the body of the empty-selection notice and reports its confirmation. The constructor lays
 * out title row, sentence and button at unscaled sizes, scales them, and then fills in texts and
 * style. A click on the button passes through onBtnOkClicked(), which logs it and emits accepted()
 * for the surrounding dialog.
 */
#include "dlgnothingtobackupcontent.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvdlgtitle.h"
#include "gui/orvwidgets/orvokbutton.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"

DlgNothingToBackupContent::DlgNothingToBackupContent(QWidget* parent) : IDlgContent(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DlgNothingToBackupContentClass"));
    setFixedSize(460, 140);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFrameShape(QFrame::NoFrame);
    setFrameShadow(QFrame::Plain);

    m_vlMainLayout = new QVBoxLayout(this);
    m_vlMainLayout->setObjectName(QStringLiteral("m_vlMainLayout"));
    m_vlMainLayout->setSpacing(8);
    m_vlMainLayout->setContentsMargins(0, 0, 0, 0);
    m_wTitle = new OrvDlgTitle(this);
    m_wTitle->setObjectName(QStringLiteral("m_wTitle"));
    m_wTitle->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_wTitle->setFixedHeight(42);
    m_lblInfo = new QLabel(this);
    m_lblInfo->setObjectName(QStringLiteral("m_lblInfo"));
    // The width is fixed, so a longer translation has to break into further lines.
    m_lblInfo->setWordWrap(true);
    m_btnOk = new OrvOkButton(this);
    m_btnOk->setObjectName(QStringLiteral("m_btnOk"));
    // Return confirms: the notice only acknowledges.
    m_btnOk->setDefault(true);
    m_vlMainLayout->addWidget(m_wTitle);
    m_vlMainLayout->addWidget(m_lblInfo);
    m_vlMainLayout->addWidget(m_btnOk, 0, Qt::AlignHCenter);

    m_lblInfo->setFont(GuiUtils::createFont(12, false, false));
    // Follows the fixed sizes and spacing set above, because it scales the values already in
    // place.
    if (UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleSize(this);
        scale->scaleHeight(m_wTitle);
        scale->scaleSpacing(m_vlMainLayout);
    }
    m_wTitle->setIcon(QStringLiteral(":/dialogs/backup_empty_42_42.svg"));
    // Both text targets, the label and the title row, must exist by now.
    retranslateUi();

    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &DlgNothingToBackupContent::applyColorScheme);
    connect(m_btnOk, &OrvButtonWidget::clicked, this, &DlgNothingToBackupContent::onBtnOkClicked);
    applyColorScheme();
}

void DlgNothingToBackupContent::retranslateUi()
{
    // This text is looked up under the context "DlgNothingToBackupContentClass", whereas tr()
    // below uses the class's own context. Changing either context would miss the existing
    // translations and show the source text.
    m_lblInfo->setText(QCoreApplication::translate("DlgNothingToBackupContentClass",
                                                   "It appears that the folder(s) you are trying to backup are empty."));
    m_wTitle->setTitle(tr("The Are No Files in Your Backup Selection"));
}

void DlgNothingToBackupContent::onBtnOkClicked()
{
    GuiUtils::logUsageEvent(QStringLiteral("DlgNothingToBackupContent"), QStringLiteral("OK button clicked"));
    // Emitted last: a listener may close the dialog in response, so no member should be used after
    // it.
    emit accepted();
}

// Runs once from the constructor and again on each skinChanged; the sentence is the one widget
// given a style class here.
void DlgNothingToBackupContent::applyColorScheme()
{
    GuiUtils::setCssClass(m_lblInfo, QStringLiteral("orv_text"));
}
