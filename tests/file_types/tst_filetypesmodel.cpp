/*
 * Drives a FileTypesModel directly, with no view, and checks what it reports after presses, list
 * changes and resets. A click is played as two setData calls, true for the press and false for the
 * release, and its effect is read back through roles, selected names and signal spies. The model
 * works on a list that the test owns and passes by pointer, so the list is edited between
 * onBeginDataReset and onEndDataReset. Checks stay from round to round, while the selected and
 * deselected extension lists cover the time since clearChanges.
 */
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>

#include "gui/models/filetypesmodel.h"
#include "guitestapp.h"
#include "guitestlook.h"

using namespace gui_test;

namespace {
// A custom type carries its extension in the name and has an empty extension list. The model puts
// a dot before it, so custom("exe") turns up as ".exe" in the selected names.
FileTypeData custom(const QString& name)
{
    FileTypeData type(0, name, QIcon(), QStringList());
    type.setCustom(true);
    return type;
}

// Categories that share pdf, pictures, and the user's own types.
FileTypeDataList overlappingTypes()
{
    // pdf is held by Documents, Ebooks and the custom Pdf, and jpg by Pictures and the custom JPG.
    // The custom names differ in case from the category entries, so combining them shows whether
    // extensions are compared without regard to case.
    return {FileTypeData(1, QStringLiteral("Documents"), QIcon(), {"doc", "pdf"}),
            FileTypeData(2, QStringLiteral("Ebooks"), QIcon(), {"pdf", "epub"}),
            FileTypeData(3, QStringLiteral("Pictures"), QIcon(), {"jpg", "png"}),
            custom(QStringLiteral("exe")),
            custom(QStringLiteral("JPG")),
            custom(QStringLiteral("Pdf"))};
}

int rowOf(const FileTypeDataList& types, const QString& name)
{
    // The probe has id 0 and no extensions, yet it has to find Documents with id 1, so the lookup
    // depends on FileTypeData comparing equal by name. A name that is not in the list gives -1.
    return types.indexOf(FileTypeData(0, name, QIcon(), QStringList()));
}
} // namespace

class TestFileTypesModel : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_look.installStandardLook(); }
    void cleanup() { m_look.clear(); }

    void pressProtocol_data();
    void pressProtocol();
    void changeLists_data();
    void changeLists();
    void setFileTypesStartsAgain();
    void endOfResetDropsVanishedTypes();
    void noListYet();

private:
    GuiTestLook m_look;
};

void TestFileTypesModel::pressProtocol_data()
{
    QTest::addColumn<QString>("pressRow");
    QTest::addColumn<int>("pressRole");
    QTest::addColumn<QString>("releaseRow");
    QTest::addColumn<int>("releaseRole");
    // drawnPressed is what PressedRole returns between press and release, released is the return
    // value of the releasing setData, and names is the selection text afterwards. selectionSignals
    // also stands for the expected number of itemPressed signals.
    QTest::addColumn<bool>("drawnPressed");
    QTest::addColumn<bool>("released");
    QTest::addColumn<QString>("names");
    QTest::addColumn<int>("selectionSignals");
    QTest::addColumn<int>("removeRequests");

    const int toggle = FileTypesModel::PressedRole;
    const int remove = FileTypesModel::RemoveRole;
    QTest::newRow("toggle") << "Documents" << toggle << "Documents" << toggle << true << true << "Documents" << 1 << 0;
    QTest::newRow("released on another row") << "Documents" << toggle << "Pictures" << toggle << true << false << ""
                                             << 0 << 0;
    QTest::newRow("remove icon press and release") << "exe" << remove << "exe" << remove << false << true << "" << 0
                                                   << 1;
    QTest::newRow("remove release after a check press") << "exe" << toggle << "exe" << remove << true << false << ""
                                                        << 0 << 0;
    // The two roles are not symmetric. A release on the remove icon needs a press on that icon, as
    // the row above shows, but a press on the icon released on the check part of the same row
    // counts as a toggle: exe ends up checked and no removal is requested.
    QTest::newRow("remove press released on the check") << "exe" << remove << "exe" << toggle << false << true
                                                        << ".exe" << 1 << 0;
    QTest::newRow("remove press released on another row") << "exe" << remove << "JPG" << remove << false << false
                                                          << "" << 0 << 0;
    QTest::newRow("other role") << "Documents" << toggle << "Documents" << int(Qt::UserRole + 1) << true << true << ""
                                << 0 << 0;
}

void TestFileTypesModel::pressProtocol()
{
    QFETCH(QString, pressRow);
    QFETCH(int, pressRole);
    QFETCH(QString, releaseRow);
    QFETCH(int, releaseRole);
    QFETCH(bool, drawnPressed);
    QFETCH(bool, released);
    QFETCH(QString, names);
    QFETCH(int, selectionSignals);
    QFETCH(int, removeRequests);

    FileTypeDataList types = overlappingTypes();
    FileTypesModel model;
    model.setFileTypes(&types);
    QSignalSpy selection(&model, &FileTypesModel::selectionChanged);
    QSignalSpy pressed(&model, &FileTypesModel::itemPressed);
    QSignalSpy removes(&model, &FileTypesModel::removeItemRequest);
    const QModelIndex pressIndex = model.index(rowOf(types, pressRow));
    QVERIFY(model.setData(pressIndex, true, pressRole));
    QCOMPARE(pressIndex.data(FileTypesModel::PressedRole).toBool(), drawnPressed);
    QCOMPARE(model.setData(model.index(rowOf(types, releaseRow)), false, releaseRole), released);
    QCOMPARE(model.getSelectedNames(), names);
    QCOMPARE(selection.count(), selectionSignals);
    // itemPressed belongs to the completed toggle, not to the mouse press: it has to fire as often
    // as selectionChanged, so a press released on another row yields none.
    QCOMPARE(pressed.count(), selectionSignals);
    QCOMPARE(removes.count(), removeRequests);
    if (removeRequests)
        QCOMPARE(removes.first().first().value<FileTypeData>().getName(), pressRow);
    for (int row = 0; row < model.rowCount(); ++row)
        QVERIFY(!model.index(row).data(FileTypesModel::PressedRole).toBool());
}

void TestFileTypesModel::changeLists_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("toggled");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QStringList>("deselected");

    // "before" is checked in an earlier round, "toggled" in this one.
    QTest::newRow("two categories sharing pdf") << QStringList{} << QStringList{"Documents", "Ebooks"}
                                                << QStringList{"doc", "pdf", "epub"} << QStringList{};
    QTest::newRow("one of two sharing pdf unchecked") << QStringList{"Documents", "Ebooks"} << QStringList{"Documents"}
                                                      << QStringList{} << QStringList{"doc"};
    QTest::newRow("both sharing pdf unchecked, a third still covers it")
        << QStringList{"Documents", "Ebooks", "Pdf"} << QStringList{"Documents", "Ebooks"} << QStringList{}
        << QStringList{"doc", "epub"};
    // JPG is checked first, so the jpg of Pictures is the duplicate that is dropped, and png
    // follows. The result keeps the order of the checks.
    QTest::newRow("case variant of the same round dropped")
        << QStringList{} << QStringList{"JPG", "Pictures"} << QStringList{"JPG", "png"} << QStringList{};
    // Pictures leaves with jpg and png while JPG arrives. jpg stays covered by JPG, so png is the
    // one deselected entry, and JPG is listed as selected although Pictures had covered it in the
    // earlier round.
    QTest::newRow("select and deselect in one round")
        << QStringList{"Pictures"} << QStringList{"Pictures", "JPG"} << QStringList{"JPG"} << QStringList{"png"};
    QTest::newRow("checked and unchecked again") << QStringList{} << QStringList{"Pictures", "Pictures"}
                                                 << QStringList{} << QStringList{};
}

void TestFileTypesModel::changeLists()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, toggled);
    QFETCH(QStringList, selected);
    QFETCH(QStringList, deselected);

    FileTypeDataList types = overlappingTypes();
    FileTypesModel model;
    model.setFileTypes(&types);
    const auto toggle = [&](const QString& name) {
        const QModelIndex index = model.index(rowOf(types, name));
        // QVERIFY returns from the lambda when it fails, not from the test, so the loops below go
        // on while the failure is still recorded.
        QVERIFY(model.setData(index, true, FileTypesModel::PressedRole));
        QVERIFY(model.setData(index, false, FileTypesModel::PressedRole));
    };
    for (const QString& name : before)
        toggle(name);
    // Starts the round under test: the checks made so far stay, their entries in the change lists
    // go. Without it, extensions checked in "before" would still count as changes of this round.
    model.clearChanges();
    for (const QString& name : toggled)
        toggle(name);
    QCOMPARE(model.getSelectedFileTypes(), selected);
    QCOMPARE(model.getDeselectedFileTypes(), deselected);
}

void TestFileTypesModel::setFileTypesStartsAgain()
{
    FileTypeDataList types = overlappingTypes();
    FileTypesModel model;
    model.setFileTypes(&types);
    const QModelIndex documents = model.index(rowOf(types, QStringLiteral("Documents")));
    model.setData(documents, true, FileTypesModel::PressedRole);
    model.setData(documents, false, FileTypesModel::PressedRole);
    QSignalSpy selection(&model, &FileTypesModel::selectionChanged);
    FileTypeDataList others{FileTypeData(5, QStringLiteral("Videos"), QIcon(), {"mp4"})};
    model.setFileTypes(&others);
    QCOMPARE(selection.count(), 1);
    QCOMPARE(model.rowCount(), 1);
    QVERIFY(model.getSelectedFileTypes().isEmpty());
    QVERIFY(model.getDeselectedFileTypes().isEmpty());
    QCOMPARE(model.getSelectedNames(), QString());
    // Nothing is checked at this point, so putting the first list back loses no selection and
    // emits nothing more: the count stays at 1.
    model.setFileTypes(&types);
    QCOMPARE(selection.count(), 1);
}

void TestFileTypesModel::endOfResetDropsVanishedTypes()
{
    FileTypeDataList types = overlappingTypes();
    FileTypesModel model;
    model.setFileTypes(&types);
    FileTypeDataList typed{custom(QStringLiteral("exe")), custom(QStringLiteral("png")), custom(QStringLiteral("iso"))};
    model.checkFileTypes(typed);
    QCOMPARE(model.getSelectedNames(), QStringLiteral(".exe, .png, .iso"));
    QSignalSpy selection(&model, &FileTypesModel::selectionChanged);
    // The manager adds the missing one: it stays checked.
    model.onBeginDataReset();
    // The list may change here because the model has been told that a reset is running. iso is the
    // last entry of typed, so after the reset it sits in the last row, where its check is read.
    types.append(typed);
    model.onEndDataReset();
    QCOMPARE(selection.count(), 0);
    QCOMPARE(model.index(types.size() - 1).data(FileTypesModel::CheckedRole).toBool(), true);
    // The user's exe goes: only it leaves the checks.
    model.onBeginDataReset();
    types.removeAt(rowOf(types, QStringLiteral("exe")));
    model.onEndDataReset();
    QCOMPARE(selection.count(), 1);
    QCOMPARE(model.getSelectedNames(), QStringLiteral(".png, .iso"));
}

void TestFileTypesModel::noListYet()
{
    FileTypesModel model;
    // An index from this model is valid but belongs to another model, so a plain isValid check
    // would let it through; it has to be turned away by its owner.
    QStringListModel other({"x"});
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.data(QModelIndex(), FileTypesModel::TextRole).isValid());
    QVERIFY(!model.data(other.index(0), FileTypesModel::TextRole).isValid());
    QVERIFY(!model.setData(other.index(0), true, FileTypesModel::PressedRole));
    QVERIFY(!model.setData(QModelIndex(), false, FileTypesModel::PressedRole));

    // Typed types are checked and asked for, and stay checked through a reset without a list.
    QSignalSpy requests(&model, &FileTypesModel::addItemsRequest);
    QSignalSpy selection(&model, &FileTypesModel::selectionChanged);
    FileTypeDataList typed{custom(QStringLiteral("iso"))};
    model.checkFileTypes(typed);
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.first().first().value<FileTypeDataList>().size(), 1);
    QCOMPARE(selection.count(), 1);
    QCOMPARE(model.getSelectedFileTypes(), QStringList{"iso"});
    model.onBeginDataReset();
    model.onEndDataReset();
    QCOMPARE(model.getSelectedNames(), QStringLiteral(".iso"));
    QCOMPARE(model.rowCount(), 0);
    model.clearPress();
}

ORV_GUI_TEST_MAIN(TestFileTypesModel)
#include "tst_filetypesmodel.moc"
