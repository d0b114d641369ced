#pragma once

// The backup page over the source fixture's home and volumes, with a job manager without a
// context (its jobs start, run no unit and wait for the test's signals) and a main window
// (not set up) whose volume signals the page follows.

#include <QtTest>

#include <memory>

#include "../source_selection/sourcefixture.h"
#include "account/useraccount.h"
#include "gui/filebrowser/backupsplitterwithheader.h"
#include "gui/mainwindow.h"
#include "gui/models/selecteditemsmodel.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/skin/delegateiconcache.h"
#include "gui/views/mainwindow/viewbackup/pagebackup.h"
#include "orvjobs/orvjobsmanager.h"

namespace page_fixture {

class PageFixture : public source_fixture::SourceFixture
{
public:
    OrvJobsManager* jobs = nullptr;
    MainWindow* window = nullptr;

    bool setUpPage()
    {
        if (!setUp())
            return false;
        look.installDefaultSkin();
        look.install(new DelegateIconCache);
        look.install(new UserAccount(nullptr, nullptr, nullptr))->setDeviceName(QStringLiteral("Office laptop"));
        jobs = look.install(new OrvJobsManager);
        window = look.install(new MainWindow);
        mounted = {OrvVolumeInfo(OrvVolumeInfo::TypeHome, 0, 0, home),
                   OrvVolumeInfo(OrvVolumeInfo::TypeRemovable, 0, 0, usb)};
        return true;
    }

    // A page over the mounted list, shown; its root is built when loaded.
    std::unique_ptr<PageBackup> makePage(bool loaded = true)
    {
        auto page = std::make_unique<PageBackup>();
        page->setVolumeSource([this] { return mounted; });
        page->resize(1000, 640);
        page->show();
        if (!QTest::qWaitForWindowExposed(page.get()))
            return nullptr;
        if (loaded)
            emit excludes->excludeItemsLoaded();
        return page;
    }

    // The file dropped on the selected files, as the user would; false when it was not taken.
    static bool select(PageBackup& page, const QString& path)
    {
        page.ui().m_wBackupSplitterWithHeader->dropIntoSelectedItems(path);
        return QTest::qWaitFor([&page] { return page.ui().m_btnStartBackup->isEnabled(); });
    }

    static QStringList rootNames(const PageBackup& page)
    {
        QStringList names;
        if (page.rootItem()) {
            for (const OrvFsItem* child : page.rootItem()->getChildren())
                names << child->getName();
        }
        return names;
    }
};

} // namespace page_fixture
