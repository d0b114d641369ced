#pragma once

#include "device/orvvolumeinfo.h"

class RestoreItemData;
class TagManager;

// Whether a restore to the original location can reach every volume its checked files come
// from: each checked or partly checked top-level item of the restore tree (a tag such as
// ":home:" or ":flash:"), shortcut entries aside, expands to exactly the mount path of one of
// the volumes (case-sensitive).
class OriginalVolumes
{
public:
    static bool areMounted(const RestoreItemData* root, const TagManager& tags, const OrvVolumeInfoList& volumes);
};
