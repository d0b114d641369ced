#include "gui/views/mainwindow/viewrestore/pagerestore.h"

#include "gui/models/restore/restoremodel.h"
#include "gui/views/mainwindow/viewrestore/selectedfilesrestoremodel.h"
#include "selection/restoreitemdata.h"
#include "startup/pageid.h"

PageRestore::PageRestore(QWidget* parent) : IPage(parent)
{
    setObjectName(QStringLiteral("PageRestoreClass"));
    m_restoreModel = new RestoreModel(this);
    m_selectedFilesModel = new SelectedFilesRestoreModel(this);
}

PageRestore::~PageRestore() = default;

int PageRestore::pageId() const
{
    return PageId::Restore;
}

QString PageRestore::trackingName() const
{
    return QStringLiteral("PageRestore");
}

void PageRestore::retranslate() {}

void PageRestore::activate()
{
    m_isActive = true;
}

void PageRestore::deactivate()
{
    m_isActive = false;
    m_selectedFilesModel->clear();
    m_restoreModel->clear();
}

void PageRestore::resetOnLogout() {}

QList<RestoreItemData*> PageRestore::getSelectedItems() const
{
    return m_selectedFilesModel->getItemsCopy();
}

void PageRestore::updateUserDevicesList() {}
