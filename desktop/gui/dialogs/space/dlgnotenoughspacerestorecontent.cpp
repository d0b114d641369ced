/*
 * Hosts the restore panel as the content of a dialog, forwarding figures, drive name and
 * retranslation to it and mapping its two buttons to the two dialog results.
 */
#include "dlgnotenoughspacerestorecontent.h"

#include <QVBoxLayout>

#include "gui/dialogs/space/orvnotenoughspacerestore.h"

DlgNotEnoughSpaceRestoreContent::DlgNotEnoughSpaceRestoreContent(QWidget* parent) : IDlgContent(parent)
{
    m_panel = new OrvNotEnoughSpaceRestore(this);
    // The panel reads this only when a button is clicked, so writing it after construction is
    // early enough.
    m_panel->m_trackingCategory = QStringLiteral("DlgNotEnoughSpaceRestoreContent");
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_panel);
    connect(m_panel, &OrvNotEnoughSpaceRestore::btnEditRestoreClicked, this, &IDlgContent::rejected);
    connect(m_panel, &OrvNotEnoughSpaceRestore::btnRetryClicked, this, &IDlgContent::accepted);
}

void DlgNotEnoughSpaceRestoreContent::setSpaceInfo(quint64 availableSpace, quint64 requiredSpace)
{
    m_panel->setSpaceInfo(availableSpace, requiredSpace);
}

void DlgNotEnoughSpaceRestoreContent::setDriveName(const QString& driveName)
{
    m_panel->setDriveName(driveName);
}

void DlgNotEnoughSpaceRestoreContent::retranslateUi()
{
    m_panel->retranslateUi();
}
