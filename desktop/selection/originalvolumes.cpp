/*
 * Compares the expanded name of each top-level item that is not unticked with the volume paths,
 * and gives up at the first item without a match.
 */
#include "selection/originalvolumes.h"

#include "pathtags/tagmanager.h"
#include "selection/restoreitemdata.h"

bool OriginalVolumes::areMounted(const RestoreItemData* root, const TagManager& tags, const OrvVolumeInfoList& volumes)
{
    // With no tree there is nothing that could lack a volume.
    if (!root)
        return true;
    for (const RestoreItemData* top : root->getChildren()) {
        if (top->getCheckState() == Qt::Unchecked || top->getLinkedCopy())
            continue;
        QString path = top->getName();
        tags.expandToPath(path);
        bool mounted = false;
        for (const OrvVolumeInfo& volume : volumes) {
            if (volume.getPath() == path) {
                mounted = true;
                break;
            }
        }
        if (!mounted)
            return false;
    }
    return true;
}
