/*
 * Exercises the confirmation dialog for deleting several files, using hand-made records and a fake
 * runner instead of a service. Records with their marks go into the dialog, its tree model sums
 * them, and the size label and the delete button follow those sums. Clicks in the tree write the
 * marks back into the records, which the tests read again once exec() has returned. The records
 * belong to the test and have to outlive the dialog. For modal tests the user's actions are
 * registered first and run while exec() blocks.
 */
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include "dialogdriver.h"
#include "gui/dialogs/fileversions/dlgdeletemultiplefiles.h"
#include "gui/dialogs/fileversions/dlgdeletemultiplefilescontent.h"
#include "gui/dialogs/fileversions/fileversionstreeview.h"
#include "gui/language/languagemanager.h"
#include "gui/models/fileversionstreemodel.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvdlgtitle.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "testtranslator.h"
#include "tracking/trackingmanager.h"
#include "trackingrecorder.h"
#include "versionsfixture.h"

using namespace gui_test;
using namespace versions_test;

namespace {

// Expected sizes go through the language manager, so the tests do not hard-code how a number of
// bytes is worded.
QString sizeText(quint64 size)
{
    return OrvDeskCore::instance()->getLanguageManager()->sizeToString(size, false);
}

// Owns the records, while the dialog is handed plain pointers. Declare it before the dialog:
// locals are destroyed in reverse order, so the records then go last. Do not copy it, since both
// copies would delete the same records.
struct Files
{
    ~Files() { qDeleteAll(list); }
    QList<FileVersionsTreeData*> list;
};

} // namespace

class TestDeleteFiles : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() and cleanup() around every test function and every data row, so no row
    // inherits the look or the installed managers of the one before.
    void init() { m_look.installStandardLookWithSkin(); }
    void cleanup() { m_look.clear(); }

    void opensAllChecked();
    void deleteButtonFollowsTheCount_data();
    void deleteButtonFollowsTheCount();
    void results_data();
    void results();
    void returnNeverConfirms();
    void warningIsRetranslated();

private:
    GuiTestLook m_look;
};

void TestDeleteFiles::opensAllChecked()
{
    // 3 + 1 versions and 3000 + 250 bytes: the 4 and 3250 below must be there without a click,
    // because fresh records start fully checked.
    Files files{{makeFile(QStringLiteral(":home:/a.txt"), 3, 3000), makeFile(QStringLiteral(":home:/b.txt"), 1, 250)}};
    DlgDeleteMultipleFiles dialog(files.list, QStringLiteral("device-1"));
    QCOMPARE(dialog.trackingName(), QStringLiteral("DlgDeleteMultipleFiles"));
    QCOMPARE(dialog.titleText(), QStringLiteral("Delete Files?"));
    QCOMPARE(namedChild<QWidget>(dialog, "DlgDeleteMultipleFilesContentClass")->size(), QSize(509, 490));
    QCOMPARE(dialog.getTotalSize(), 3250ull);
    QCOMPARE(dialog.getSelVersionsCount(), 4u);
    QCOMPARE(dialog.deleteContent()->getTotalSizeVar().toULongLong(), 3250ull);
    QCOMPARE(namedChild<QLabel>(dialog, "m_lblTotalSizeValue")->text(), sizeText(3250));
    QVERIFY(namedChild<QPushButton>(dialog, "m_btnDeleteSelected")->isEnabled());
    FileVersionsTreeView* tree = dialog.deleteContent()->treeView();
    QCOMPARE(tree->mode(), 1);
    QCOMPARE(tree->fileModel()->deviceId(), QStringLiteral("device-1"));
    // CheckRole counts the other way round from Qt::CheckState: 0 is fully checked, 1 partly
    // checked and 2 unchecked.
    QCOMPARE(tree->fileModel()->headerData(0, Qt::Horizontal, model_roles::CheckRole).toInt(), 0);
    OrvDlgTitle* title = dialog.deleteContent()->titleRow();
    QCOMPARE(title->title(), QStringLiteral("Do You Want to Delete These Files?"));
    QVERIFY(!title->icon().isNull());
    auto* dontDelete = namedChild<OrvButton>(dialog, "m_btnDontDelete");
    QCOMPARE(dontDelete->text(), QStringLiteral("Do Not Delete"));
    QCOMPARE(dontDelete->property("class").toString(), QStringLiteral("accented_btn"));
    QVERIFY(!dontDelete->normalIcon().isNull());
    auto* deleteSelected = namedChild<OrvButton>(dialog, "m_btnDeleteSelected");
    QCOMPARE(deleteSelected->property("class").toString(), QStringLiteral("accented_red_btn"));
    QVERIFY(!deleteSelected->normalIcon().isNull());
}

// One entry in versionCounts makes one file with that many versions. With uncheckFirst the marks
// are removed before the dialog sees the records, which shows that it takes over existing marks
// instead of checking everything on opening.
void TestDeleteFiles::deleteButtonFollowsTheCount_data()
{
    QTest::addColumn<QList<int>>("versionCounts");
    QTest::addColumn<bool>("uncheckFirst");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("versions to delete") << QList<int>{3, 1} << false << true;
    // A file is listed here but has no version, so the button has to follow the number of
    // versions, not the number of files.
    QTest::newRow("no versions known") << QList<int>{0} << false << false;
    QTest::newRow("no files") << QList<int>{} << false << false;
    QTest::newRow("all handed in unchecked") << QList<int>{2, 2} << true << false;
}

void TestDeleteFiles::deleteButtonFollowsTheCount()
{
    QFETCH(QList<int>, versionCounts);
    QFETCH(bool, uncheckFirst);
    QFETCH(bool, enabled);
    Files files;
    for (int count : versionCounts) {
        // The list's size before the append numbers the file, giving the distinct paths f0, f1 and
        // so on.
        files.list.append(makeFile(QStringLiteral(":home:/f%1").arg(files.list.size()), count, 100));
        if (uncheckFirst)
            files.list.last()->setAllVersionsMarked(false);
    }
    DlgDeleteMultipleFiles dialog(files.list, QStringLiteral("device-1"));
    auto* button = namedChild<QPushButton>(dialog, "m_btnDeleteSelected");
    QCOMPARE(button->isEnabled(), enabled);
    // Without files there is nothing to uncheck or check, so the header steps below do not apply.
    if (files.list.isEmpty())
        return;
    // Unchecking everything, then checking it all again through the header's check box.
    FileVersionsTreeModel* model = dialog.deleteContent()->treeView()->fileModel();
    // Writing 2 to the header's CheckRole unchecks all files, writing 0 checks them all.
    QVERIFY(model->setHeaderData(0, Qt::Horizontal, 2, model_roles::CheckRole));
    QVERIFY(!button->isEnabled());
    QCOMPARE(namedChild<QLabel>(dialog, "m_lblTotalSizeValue")->text(), QStringLiteral("0 bytes"));
    QVERIFY(model->setHeaderData(0, Qt::Horizontal, 0, model_roles::CheckRole));
    // Checking all does not imply an enabled button. For {0} the count is still 0 and the button
    // stays disabled; for {2, 2}, handed in unchecked, the count becomes 4 and the button is
    // enabled for the first time.
    QCOMPARE(button->isEnabled(), dialog.getSelVersionsCount() != 0);
    QCOMPARE(dialog.getSelVersionsCount(), uint(std::accumulate(versionCounts.begin(), versionCounts.end(), 0)));
}

// The how column holds the object name of the button to click; an empty one stands for the Escape
// key. An empty event means that neither of the two button clicks may be recorded.
void TestDeleteFiles::results_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("event");
    QTest::newRow("Yes, Delete Selected") << "m_btnDeleteSelected" << int(QDialog::Accepted)
                                          << "Btn delete selected clicked";
    QTest::newRow("Do Not Delete") << "m_btnDontDelete" << int(QDialog::Rejected) << "Btn dont delete clicked";
    QTest::newRow("close button") << "m_btnClose" << int(QDialog::Rejected) << QString();
    QTest::newRow("Escape") << QString() << int(QDialog::Rejected) << QString();
}

void TestDeleteFiles::results()
{
    QFETCH(QString, how);
    QFETCH(int, result);
    QFETCH(QString, event);
    // The recorder is attached before the dialog is built, so it is in place for whatever the
    // dialog reports.
    TrackingRecorder recorder(m_look.install(new TrackingManager));
    FakeRunner runner;
    Files files{{makeFile(QStringLiteral(":home:/a.txt"), 3, 600), makeFile(QStringLiteral(":home:/b.txt"), 1, 50)}};
    DlgDeleteMultipleFiles dialog(files.list, QStringLiteral("device-1"));
    FileVersionsTreeView* tree = dialog.deleteContent()->treeView();
    // Must be set before a file is expanded, because expanding is what sends the request. The fake
    // runner needs no communicator, hence the null pointer.
    tree->fileModel()->setVersionsRunner(&runner, nullptr);
    // Registered before exec(), which blocks until the dialog closes. The lambda therefore has to
    // end by closing the dialog, by button or by Escape.
    whenModal(&dialog, [&] {
        // One version of a.txt stays unchecked.
        const QModelIndex file = tree->fileModel()->index(0, 0);
        tree->expand(file);
        QVERIFY(QTest::qWaitFor([&] { return runner.units.size() == 1; }, 5000));
        // wait() returns true for a signal that arrives after it is called, so this relies on the
        // answer being delivered through the event loop. The three sizes add up to the record's
        // 600, so loading them leaves the totals as they were.
        QSignalSpy done(tree->fileModel(), &FileVersionsTreeModel::processingDone);
        runner.answer(0, 0, makeVersions({100, 200, 300}), QPersistentModelIndex(file));
        QVERIFY(done.wait(5000));
        // Row 1 is the 200-byte version. Unchecking it leaves 100 + 300 of a.txt and the 50 of
        // b.txt: 3 versions and 450 bytes, the figures checked after exec().
        const QModelIndex version = tree->fileModel()->index(1, 0, file);
        const QPoint at = tree->visualRect(version).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(dialog.getSelVersionsCount(), 3u);
        if (how.isEmpty())
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(namedChild<QPushButton>(dialog, how.toLatin1().constData()), Qt::LeftButton);
    });
    QCOMPARE(dialog.exec(), result);
    // The getters and the records keep the last figures and marks after the dialog is gone.
    QCOMPARE(dialog.getSelVersionsCount(), 3u);
    QCOMPARE(dialog.getTotalSize(), 450ull);
    // The model is already empty while the getters still report 3 and 450, so they cannot be
    // counting its rows at this point.
    QCOMPARE(tree->fileModel()->rowCount(), 0);
    QCOMPARE(files.list.at(0)->getMarkState(), 1);
    QCOMPARE(files.list.at(0)->getMarkedVersionDates().size(), 2);
    QCOMPARE(files.list.at(0)->getMarkedSize(), 400);
    // Both buttons are checked in every row: the clicked one must have exactly one record and the
    // other none. For the close button and Escape both counts are zero.
    QCOMPARE(recorder.find(QStringLiteral("DlgDeleteMultipleFilesContent"), QStringLiteral("Btn delete selected clicked"))
                 .size(),
             event == QLatin1String("Btn delete selected clicked") ? 1 : 0);
    QCOMPARE(recorder.find(QStringLiteral("DlgDeleteMultipleFilesContent"), QStringLiteral("Btn dont delete clicked")).size(),
             event == QLatin1String("Btn dont delete clicked") ? 1 : 0);
    for (const TrackedEvent& e : recorder.find(QStringLiteral("DlgDeleteMultipleFilesContent"), event)) {
        QCOMPARE(e.level, 5);
        QVERIFY(e.label.isEmpty());
    }
}

// Return in a dialog presses its default button. The test holds the default on "Do Not Delete" and
// makes sure that focus cannot move it, so a stray Return ends in Rejected.
void TestDeleteFiles::returnNeverConfirms()
{
    Files files{{makeFile(QStringLiteral(":home:/a.txt"), 3, 600)}};
    DlgDeleteMultipleFiles dialog(files.list, QStringLiteral("device-1"));
    auto* deleteSelected = namedChild<QPushButton>(dialog, "m_btnDeleteSelected");
    QVERIFY(namedChild<QPushButton>(dialog, "m_btnDontDelete")->isDefault());
    QVERIFY(!deleteSelected->isDefault());
    // A push button with autoDefault becomes the default as soon as it gets the focus, so it has
    // to be off here, not merely isDefault().
    QVERIFY(!deleteSelected->autoDefault());
    QSignalSpy confirmed(deleteSelected, &QPushButton::clicked);
    whenModal(&dialog, [&] {
        // Focus on the delete button itself does not make it the default either.
        deleteSelected->setFocus();
        QVERIFY(!deleteSelected->isDefault());
        FileVersionsTreeView* tree = dialog.deleteContent()->treeView();
        tree->setFocus();
        // Focus can depend on the window being activated, which may take a moment. Sending the key
        // earlier could test a different focus widget.
        QTRY_VERIFY(tree->hasFocus());
        QTest::keyClick(tree, Qt::Key_Return);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(confirmed.count(), 0);
}

// Covers four translation contexts: the content, its form, the dialog and the tree model. Each has
// to react to the language change by itself, so a text from each one is checked.
void TestDeleteFiles::warningIsRetranslated()
{
    Files files{{makeFile(QStringLiteral(":home:/a.txt"), 1, 10)}};
    DlgDeleteMultipleFiles dialog(files.list, QStringLiteral("device-1"));
    QLabel* subtitle = dialog.deleteContent()->titleRow()->subtitleLabel();
    QVERIFY(subtitle);
    QCOMPARE(subtitle->text(), QStringLiteral("<b>WARNING! THIS ACTION IS NOT REVERSIBLE!</b>"));
    QCOMPARE(subtitle->property("class").toString(), QStringLiteral("orv_lighter_red"));
    TestTranslator translator;
    translator.add("DlgDeleteMultipleFilesContent", "<b>WARNING! THIS ACTION IS NOT REVERSIBLE!</b>",
                   QStringLiteral("<b>ACHTUNG!</b>"));
    translator.add("DlgDeleteMultipleFilesContent", "Do Not Delete", QStringLiteral("Nicht löschen"));
    translator.add("DlgDeleteMultipleFilesContentClass", "Total Size:", QStringLiteral("Gesamtgröße:"));
    translator.add("DlgDeleteMultipleFiles", "Delete Files?", QStringLiteral("Dateien löschen?"));
    translator.add("FileVersionsTreeModel", "File", QStringLiteral("Datei"));
    QVERIFY(qApp->installTranslator(&translator));
    // The language change reaches the widgets through the event loop, so the first comparison
    // polls. Once it holds, the others are compared directly.
    QTRY_COMPARE(subtitle->text(), QStringLiteral("<b>ACHTUNG!</b>"));
    QCOMPARE(namedChild<OrvButton>(dialog, "m_btnDontDelete")->text(), QStringLiteral("Nicht löschen"));
    QCOMPARE(namedChild<QLabel>(dialog, "m_lblTotalSize")->text(), QStringLiteral("Gesamtgröße:"));
    QCOMPARE(dialog.titleText(), QStringLiteral("Dateien löschen?"));
    QCOMPARE(dialog.deleteContent()->treeView()->fileModel()->headerData(1, Qt::Horizontal).toString(),
             QStringLiteral("Datei"));
    // Taking the translator away must bring the source text back, so the texts have to be looked
    // up anew on every language change.
    qApp->removeTranslator(&translator);
    QTRY_COMPARE(subtitle->text(), QStringLiteral("<b>WARNING! THIS ACTION IS NOT REVERSIBLE!</b>"));
}

ORV_GUI_TEST_MAIN(TestDeleteFiles)
#include "tst_deletefiles.moc"
