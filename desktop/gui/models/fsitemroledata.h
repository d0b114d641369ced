#pragma once

#include <QVariant>

class OrvFsItem;

// The item roles every model over OrvFsItem answers alike: name (the source item's display
// name first), icon, folder flag and size. Invalid for any other role.
namespace fs_item_role_data {

QVariant commonData(const OrvFsItem* item, int role);

} // namespace fs_item_role_data
