/*
 * Builds what the restore dialog tests share: the look, hand-made conflict records and a mouse
 * gesture over two cells. The list builder makes its records through the single-record builder, so
 * both kinds carry the same fields and differ just in path, action and size.
 */
#include "restoredialogsfixture.h"

#include <QAbstractItemView>
#include <QTest>

#include "gui/skin/delegateiconcache.h"
#include "ipc/ipcrecordkeys.h"
#include "pathtags/tagmanager.h"

namespace restore_dialogs_test {

void installLook(gui_test::GuiTestLook& look)
{
    look.installStandardLookWithSkin();
    look.install(new DelegateIconCache);
    look.install(new TagManager);
}

RestoreFileData conflict(const QString& taggedPath, int action, qulonglong size)
{
    RestoreFileData file;
    file.insert(RestoreFileDataField::Action, action);
    file.insert(RestoreFileDataField::FilePath, taggedPath);
    file.insert(RestoreFileDataField::SnapshotDate, 1700000000u);
    file.insert(RestoreFileDataField::Size, size);
    file.insert(RestoreFileDataField::Sha256, QStringLiteral("ab12"));
    return file;
}

RestoreFileDataList sampleConflicts(int count)
{
    static const char* const names[] = {"Documents/report 2023.docx", "Pictures/holiday/beach.jpg",
                                        "Music/album/track 01.mp3", "Documents/notes.txt", "Desktop/budget.xlsx"};
    RestoreFileDataList files;
    // The names repeat after five files, so i = 5 gives the report again, while the size keeps
    // growing: 1024 for i = 0, 6144 for i = 5. Tests that tell files apart by name should ask for
    // at most five.
    for (int i = 0; i < count; ++i)
        files.append(conflict(QStringLiteral(":home:/") + QLatin1String(names[i % 5]), 0, 1024u * (i + 1)));
    return files;
}

void pressAndRelease(QAbstractItemView* view, const QModelIndex& pressed, const QModelIndex& released)
{
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(pressed).center());
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(released).center());
}

} // namespace restore_dialogs_test
