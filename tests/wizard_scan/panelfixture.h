#pragma once

// The add-more-files panel over a real first-run scan of the fixture home and its first
// removable volume, with the browser's volumes taken from the fixture's mounted list.

#include <QSharedPointer>

#include <memory>

#include "../backup_browser/headerfixture.h"
#include "gui/filebrowser/addmorefileswidget.h"
#include "scanfixture.h"

namespace panel_fixture {

class PanelFixture : public header_fixture::HeaderFixture
{
public:
    QSharedPointer<OrvScannerResults> results;

    // Home and the first volume mounted, walked by the scanner with the user's exclusions.
    bool scan()
    {
        mounted = {OrvVolumeInfo(OrvVolumeInfo::TypeHome, 1 << 20, 0, home),
                   OrvVolumeInfo(OrvVolumeInfo::TypeRemovable, 1 << 20, 0, usb)};
        OrvScanner scanner(nullptr, excludes);
        scanner.setVolumes(mounted);
        scanner.startScan(scan_fixture::categories());
        results = scan_fixture::resultsAt100(scanner);
        return results != nullptr;
    }

    // A shown panel without a tree yet.
    std::unique_ptr<AddMoreFilesWidget> makePanel()
    {
        auto panel = std::make_unique<AddMoreFilesWidget>();
        panel->browser()->setVolumeSource([this] { return mounted; });
        panel->show();
        if (!QTest::qWaitForWindowExposed(panel.get()))
            return nullptr;
        return panel;
    }

    // As the wizard page hands the scan over: tree, its checked files, repaint.
    void showResults(AddMoreFilesWidget& panel)
    {
        panel.setRootItem(results->rootItem());
        QSet<OrvFsItem*> selected;
        for (const BackupGroupData& group : results->groups()) {
            for (OrvFsItem* item : group.getCheckedItems())
                selected.insert(item);
        }
        panel.setSelectedItems(selected);
        panel.updateViews();
    }

    void mount(const QString& path)
    {
        mounted.append(OrvVolumeInfo(OrvVolumeInfo::TypeRemovable, 0, 0, path));
    }

    void unmount(const QString& path)
    {
        for (int i = 0; i < mounted.size(); ++i) {
            if (mounted.at(i).getPath() == path)
                mounted.removeAt(i--);
        }
    }
};

inline QStringList topLevelSources(AddMoreFilesWidget& panel)
{
    QStringList names;
    OrvFsItem* root = panel.browser()->sourceModel()->rootItem();
    if (!root)
        return names;
    for (const OrvFsItem* child : root->getChildren()) {
        if (!child->getLinkedCopy())
            names << child->getName();
    }
    return names;
}

} // namespace panel_fixture
