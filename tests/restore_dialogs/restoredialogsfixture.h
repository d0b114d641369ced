#pragma once

#include "guitestlook.h"
#include "ipc/ipcmessagetypes.h"

class QAbstractItemView;
class QModelIndex;

namespace restore_dialogs_test {

// The look the restore dialogs paint with: standard look, default skin, the delegates' icon
// cache and a path-tag manager.
void installLook(gui_test::GuiTestLook& look);

// One conflicting file as the file preparation makes it: action 0, a tagged path, a size.
RestoreFileData conflict(const QString& taggedPath, int action = 0, qulonglong size = 1024);
RestoreFileDataList sampleConflicts(int count);

// Left-button press and release at the centres of two cells of the view (the same cell twice
// for a click); the view's model is asked for the indexes.
void pressAndRelease(QAbstractItemView* view, const QModelIndex& pressed, const QModelIndex& released);

} // namespace restore_dialogs_test
