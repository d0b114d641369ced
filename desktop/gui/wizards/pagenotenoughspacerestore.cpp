/*
 * Shows a not-enough-space panel as a wizard page and turns its two buttons into page moves:
 * editing the restore goes back, retrying goes forward.
 */
#include "gui/wizards/pagenotenoughspacerestore.h"

#include <QVBoxLayout>

#include "gui/dialogs/space/orvnotenoughspacerestore.h"
#include "startup/pageid.h"

PageNotEnoughSpaceRestore::PageNotEnoughSpaceRestore(QWidget* parent) : IPage(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PageNotEnoughSpaceRestoreClass"));
    m_vlContent = new QVBoxLayout(this);
    m_vlContent->setSpacing(0);
    m_vlContent->setContentsMargins(0, 0, 0, 0);
    // Always created, so retranslate() and setSpaceInfo() use it without a null check; as a child
    // of the page it is deleted with it.
    m_wNotEnoughSpace = new OrvNotEnoughSpaceRestore(this);
    m_wNotEnoughSpace->setObjectName(QStringLiteral("m_wNotEnoughSpace"));
    m_wNotEnoughSpace->m_trackingCategory = trackingName();
    m_vlContent->addWidget(m_wNotEnoughSpace);
    // Both connections join signal to signal, so the page runs no code of its own on a click.
    connect(m_wNotEnoughSpace, &OrvNotEnoughSpaceRestore::btnEditRestoreClicked, this, &IPage::navigateToPrevPage);
    connect(m_wNotEnoughSpace, &OrvNotEnoughSpaceRestore::btnRetryClicked, this, &IPage::navigateToNextPage);
}

int PageNotEnoughSpaceRestore::pageId() const
{
    return PageId::NotEnoughSpaceRestore;
}

QString PageNotEnoughSpaceRestore::trackingName() const
{
    return QStringLiteral("PageNotEnoughSpaceRestore");
}

void PageNotEnoughSpaceRestore::retranslate()
{
    m_wNotEnoughSpace->retranslateUi();
}

void PageNotEnoughSpaceRestore::setSpaceInfo(quint64 availableSpace, quint64 requiredSpace)
{
    m_wNotEnoughSpace->setSpaceInfo(availableSpace, requiredSpace);
}
