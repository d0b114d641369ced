/*
 * Hosts the backup panel as the content of a dialog, forwarding figures and retranslation to it
 * and turning its one button into a rejection.
 */
#include "dlgnotenoughspacebackupcontent.h"

#include <QVBoxLayout>

#include "gui/dialogs/space/orvnotenoughspacebackup.h"

DlgNotEnoughSpaceBackupContent::DlgNotEnoughSpaceBackupContent(QWidget* parent) : IDlgContent(parent)
{
    m_panel = new OrvNotEnoughSpaceBackup(this);
    m_panel->setShowDeleteHint(true);
    m_panel->m_trackingCategory = QStringLiteral("DlgNotEnoughSpaceBackupContent");
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_panel);
    // Connected signal to signal: a click on Back leaves the panel as btnBackClicked and this
    // content as rejected, with no slot between.
    connect(m_panel, &OrvNotEnoughSpaceBackup::btnBackClicked, this, &IDlgContent::rejected);
}

void DlgNotEnoughSpaceBackupContent::setSpaceInfo(quint64 availableSpace, quint64 requiredSpace)
{
    m_panel->setSpaceInfo(availableSpace, requiredSpace);
}

void DlgNotEnoughSpaceBackupContent::retranslateUi()
{
    m_panel->retranslateUi();
}
