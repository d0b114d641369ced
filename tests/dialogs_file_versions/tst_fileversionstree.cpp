/*
 * Tests the tree of files and their versions: the model alone, and the view driven by mouse
 * through a rig with a fake runner. Opening a file sends a request, which stays pending until the
 * test answers it; the answer replaces the file's placeholder row and corrects the totals. The
 * marks live in the records, and row states, header state and totals are derived from them. A test
 * that clicks on versions has to show the view, open the file and answer the request, in that
 * order. CheckRole reads 0 for all checked, 1 for some and 2 for none.
 */
#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "dialogdriver.h"
#include "gui/dialogs/fileversions/fileversionstreeview.h"
#include "gui/language/languagemanager.h"
#include "gui/models/fileversionstreemodel.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvheaderview.h"
#include "gui/orvwidgets/orvloadingscreen.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "versionsfixture.h"

using namespace gui_test;
using namespace versions_test;
using Model = FileVersionsTreeModel;

namespace {

// Owns the records; the view is shown in mode 1 with the fake runner.
struct Rig
{
    // The runner is set before the files, so a request always has somewhere to go. The size leaves
    // room for the few rows the tests click on, since a cell outside the layout has no rectangle
    // to aim at.
    explicit Rig(const QList<FileVersionsTreeData*>& list) : files(list)
    {
        view.fileModel()->setVersionsRunner(&runner, nullptr);
        view.setMode(1);
        view.setDeviceId(QStringLiteral("device-1"));
        view.setFiles(files);
        view.resize(520, 400);
    }
    ~Rig() { qDeleteAll(files); }

    Model* model() const { return view.fileModel(); }
    QModelIndex file(int row, int column = 0) const { return model()->index(row, column); }
    // Versions hang under column 0 of their file, so the parent is taken from that column
    // whichever column of the version is wanted.
    QModelIndex version(int fileRow, int row, int column = 0) const { return model()->index(row, column, file(fileRow)); }
    bool show()
    {
        view.show();
        return QTest::qWaitForWindowExposed(&view);
    }
    // Opens the file and waits for its request.
    bool open(int row, int requests)
    {
        // The second argument of open() is the total of requests expected so far, not of new ones.
        // Waiting for "at least" and then comparing for equality makes both a missing and a
        // surplus request return false: open(0, 1) fails if expanding sends two.
        view.expand(file(row));
        return QTest::qWaitFor([&] { return runner.units.size() >= requests; }, 5000) && runner.units.size() == requests;
    }
    // The unit is the position in the order of requests, fileRow the row in the tree; the two
    // differ when files are opened out of order. The result is false if processingDone does not
    // arrive within five seconds. The index is persistent because the answer is handled later,
    // when rows may have moved.
    bool answer(int unit, uint error, const FileVersionsDataList& versions, int fileRow)
    {
        QSignalSpy done(model(), &Model::processingDone);
        runner.answer(unit, error, versions, QPersistentModelIndex(file(fileRow)));
        return done.wait(5000);
    }
    // Press and release are separate so that a test can press on one cell and release on another.
    // Both aim at the centre of the cell in viewport coordinates, which needs a visible, expanded
    // row.
    void press(const QModelIndex& index) { QTest::mousePress(view.viewport(), Qt::LeftButton, {}, center(index)); }
    void release(const QModelIndex& index) { QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, center(index)); }
    QPoint center(const QModelIndex& index) const { return view.visualRect(index).center(); }

    // Declared before the view and so destroyed after it: the view's model keeps a pointer to this
    // runner.
    FakeRunner runner;
    QList<FileVersionsTreeData*> files;
    FileVersionsTreeView view;
};

QString sizeText(quint64 size)
{
    return OrvDeskCore::instance()->getLanguageManager()->sizeToString(size, false);
}

} // namespace

class TestFileVersionsTree : public QObject
{
    Q_OBJECT
private slots:
    // QSignalSpy can record an argument only if its type is known to the meta-type system. The spy
    // on headerDataChanged needs this for the orientation.
    void initTestCase() { qRegisterMetaType<Qt::Orientation>(); }
    void init() { m_look.installStandardLookWithSkin(); }
    void cleanup() { m_look.clear(); }

    void setFilesSumsTheRecordsOnce();
    void answerReplacesThePlaceholder();
    void requestCount_data();
    void requestCount();
    void loadedVersionsCorrectTheTotals();
    void toggle_data();
    void toggle();
    void headerAggregate_data();
    void headerAggregate();
    void headerCheckBoxChecksAll();
    void connectors();
    void overlayFollowsProcessing();
    void hidingClearsTheModel();

private:
    GuiTestLook m_look;
};

void TestFileVersionsTree::setFilesSumsTheRecordsOnce()
{
    FakeRunner runner;
    Model model;
    model.setVersionsRunner(&runner, nullptr);
    model.setupColumns(true);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy changed(&model, &Model::fileSelectionChanged);
    // An empty list is still announced, once and with zeros, so listeners can reset their figures.
    // The header then reads 0, the same as for all checked.
    model.setFiles({});
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toULongLong(), 0ull);
    QCOMPARE(changed.at(0).at(1).toUInt(), 0u);
    QCOMPARE(model.headerData(0, Qt::Horizontal, model_roles::CheckRole).toInt(), 0);

    // a.txt counts with 300 bytes in 3 versions and b with 50 in 1. c.bin is unchecked below and
    // adds nothing, which gives 350 bytes and 4 versions.
    QList<FileVersionsTreeData*> files{makeFile(QStringLiteral(":home:/Docs/a.txt"), 3, 300),
                                       makeFile(QStringLiteral(":home:/Docs/photo.d/b"), 1, 50),
                                       makeFile(QStringLiteral(":home:/c.bin"), 2, 70)};
    files.at(1)->setDisplayPath(QStringLiteral("/home/me/Docs/photo.d/b"));
    files.at(2)->setAllVersionsMarked(false);
    changed.clear();
    // A null entry and a repeated record are handed in on purpose. Both must be dropped: three
    // rows remain, and a.txt is summed once, giving 350 and not 650.
    model.setFiles(files + QList<FileVersionsTreeData*>{nullptr, files.at(0)});
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toULongLong(), 350ull);
    QCOMPARE(changed.at(0).at(1).toUInt(), 4u);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 3);
    // The name is the last part of the path, while the tooltip shows the display path when one has
    // been set.
    QCOMPARE(model.index(0, 1).data(Model::NameRole).toString(), QStringLiteral("a.txt"));
    QCOMPARE(model.index(1, 1).data(Qt::ToolTipRole).toString(), QStringLiteral("/home/me/Docs/photo.d/b"));
    QCOMPARE(model.index(0, 0).data(model_roles::CheckRole).toInt(), 0);
    QCOMPARE(model.index(2, 0).data(model_roles::CheckRole).toInt(), 2);
    QCOMPARE(model.index(0, 2).data(Model::SizeRole).toULongLong(), 300ull);
    QCOMPARE(model.index(0, 2).data(model_roles::ColumnIdRole).toUInt(), uint(Model::SizeColumn));
    // Every unloaded file has one placeholder row, which reads as "beyond the loaded versions".
    QCOMPARE(model.rowCount(model.index(0, 0)), 1);
    const QModelIndex placeholder = model.index(0, 0, model.index(0, 0));
    QCOMPARE(placeholder.data(model_roles::CheckRole).toInt(), -1);
    QCOMPARE(placeholder.data(Model::SizeRole).toULongLong(), 0ull);
    QVERIFY(!placeholder.data(Model::VersionDateRole).toDateTime().isValid());
    // The model does not own the records, so the test deletes them.
    qDeleteAll(files);
}

void TestFileVersionsTree::answerReplacesThePlaceholder()
{
    Rig rig({makeFile(QStringLiteral(":home:/a.txt"), 3, 600)});
    // The tester checks the model's signals and indexes against Qt's rules while rows are swapped,
    // where a wrong begin or end call would show.
    QAbstractItemModelTester tester(rig.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(rig.show());
    QVERIFY(rig.open(0, 1));
    ResGetFileVersionsUnit* unit = rig.runner.units.at(0);
    // Without a QObject parent the unit is not deleted along with the model or the view when one
    // of them goes away.
    QCOMPARE(unit->parent(), nullptr);
    QSignalSpy inserted(rig.model(), &QAbstractItemModel::rowsInserted);
    // A 3 GiB version is shown in full.
    QVERIFY(rig.answer(0, 0, makeVersions({100, 200, 3221225472ll}), 0));
    // The three versions must arrive as one insertion of rows 0 to 2, not as three separate ones.
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.at(0).at(1).toInt(), 0);
    QCOMPARE(inserted.at(0).at(2).toInt(), 2);
    QCOMPARE(rig.model()->rowCount(rig.file(0)), 3);
    QCOMPARE(rig.files.at(0)->getVersions().size(), 3);
    // 3221225472 is above 2147483647, so a signed 32-bit value anywhere between the answer and the
    // role would spoil it.
    QCOMPARE(rig.version(0, 2, 2).data(Model::SizeRole).toULongLong(), 3221225472ull);
    // Row 1 has the second date of the fixture, one day or 86400 seconds after 1704067200.
    QCOMPARE(rig.version(0, 1, 1).data(Model::VersionDateRole).toDateTime(),
             QDateTime::fromSecsSinceEpoch(1704067200 + 86400, Qt::UTC));
    QCOMPARE(rig.version(0, 1).parent(), rig.file(0));
    QVERIFY(!rig.view.loadingScreen()->isVisible());
}

// The columns are the error and the number of versions in the answer, whether the model is cleared
// before it comes, the rows then under the file, and the total of requests after reopening. A file
// counts as loaded after an answer without error that has at least one version. In the other cases
// the single row is the placeholder.
void TestFileVersionsTree::requestCount_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("versions");
    QTest::addColumn<bool>("clearFirst");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("requestsAfterReopening");
    QTest::newRow("answered: a loaded file asks no more") << 0 << 3 << false << 3 << 1;
    QTest::newRow("failed: asks again when reopened") << 7 << 0 << false << 1 << 2;
    QTest::newRow("failed with versions: they are dropped") << 7 << 2 << false << 1 << 2;
    QTest::newRow("empty: asks again when reopened") << 0 << 0 << false << 1 << 2;
    QTest::newRow("late answer after clear: dropped") << 0 << 3 << true << 0 << 1;
}

void TestFileVersionsTree::requestCount()
{
    QFETCH(int, error);
    QFETCH(int, versions);
    QFETCH(bool, clearFirst);
    QFETCH(int, rows);
    QFETCH(int, requestsAfterReopening);
    Rig rig({makeFile(QStringLiteral(":home:/a.txt"), 3, 600), makeFile(QStringLiteral(":home:/b.txt"), 1, 10)});
    QVERIFY(rig.show());
    QVERIFY(rig.open(0, 1));
    QVERIFY(rig.model()->isRequestInFlight(rig.files.at(0)));
    const ResGetFileVersionsUnit* unit = rig.runner.units.at(0);
    QCOMPARE(unit->parent(), nullptr);
    // Each paint of the open file asks for its placeholder again.
    for (int i = 0; i < 50; ++i)
        rig.view.viewport()->repaint();
    // Reopening the file while its request is still pending must not send a second one.
    rig.view.collapse(rig.file(0));
    rig.view.expand(rig.file(0));
    rig.view.viewport()->repaint();
    QCOMPARE(rig.runner.units.size(), 1);

    // Taken before the model is cleared, while the row still exists, so that the last case can
    // answer for a file that has gone.
    const QPersistentModelIndex asked(rig.file(0));
    if (clearFirst)
        rig.model()->clear();
    QSignalSpy done(rig.model(), &Model::processingDone);
    // Builds as many versions of 10 bytes as the row asks for; 0 gives an empty list.
    rig.runner.answer(0, uint(error), makeVersions(QVector<qint64>(versions, 10).toList()), asked);
    // processingDone is expected for failed, empty and late answers too. Without it the overlay
    // would stay over the view.
    QVERIFY(done.wait(5000));
    QVERIFY(!rig.view.loadingScreen()->isVisible());
    // The cleared model has no row left to reopen. What counts is that the late answer neither
    // brings rows back nor reaches the record.
    if (clearFirst) {
        QCOMPARE(rig.model()->rowCount(), 0);
        QVERIFY(rig.files.at(0)->getVersions().isEmpty());
        return;
    }
    QCOMPARE(rig.model()->rowCount(rig.file(0)), rows);
    QVERIFY(!rig.model()->isRequestInFlight(rig.files.at(0)));
    // After a failed or empty answer the placeholder is still there and is painted again. Painting
    // must not send a new request, or a failing file would be asked for over and over; reopening
    // it is what asks again.
    for (int i = 0; i < 50; ++i)
        rig.view.viewport()->repaint();
    QCOMPARE(rig.runner.units.size(), 1);
    rig.view.collapse(rig.file(0));
    rig.view.expand(rig.file(0));
    rig.view.viewport()->repaint();
    QCOMPARE(rig.runner.units.size(), requestsAfterReopening);
    // The other file was never opened.
    QVERIFY(!rig.model()->isRequestInFlight(rig.files.at(1)));
}

void TestFileVersionsTree::loadedVersionsCorrectTheTotals()
{
    // The record knew one size for its 3 versions; the loaded versions add up to more.
    Rig rig({makeFile(QStringLiteral(":home:/a.txt"), 3, 100), makeFile(QStringLiteral(":home:/b.txt"), 2, 40)});
    // The spy starts after the rig has handed the files in, so the one signal counted below is the
    // correction made by the answer.
    QSignalSpy changed(rig.model(), &Model::fileSelectionChanged);
    QVERIFY(rig.show());
    QVERIFY(rig.open(0, 1));
    // Before the answer the totals are 100 + 40 = 140 bytes and 5 versions. The answer brings four
    // versions of 200 bytes together, so they become 240 and 6.
    QVERIFY(rig.answer(0, 0, makeVersions({100, 50, 30, 20}), 0));
    QCOMPARE(rig.model()->checkedSize(), 240ull);
    QCOMPARE(rig.model()->checkedVersionsCount(), 6u);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toULongLong(), 240ull);
    // The file was fully checked, so this click unchecks it, and the 40 bytes in 2 versions of
    // b.txt remain. The corrected 200 has to be subtracted, not the 100 first known.
    rig.press(rig.file(0));
    rig.release(rig.file(0));
    QCOMPARE(rig.model()->checkedSize(), 40ull);
    QCOMPARE(rig.model()->checkedVersionsCount(), 2u);
}

void TestFileVersionsTree::toggle_data()
{
    QTest::addColumn<QList<bool>>("marks");  // of the first file's three versions
    QTest::addColumn<QPoint>("press");      // (version row or -1 for the file, column)
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<int>("fileState");
    QTest::addColumn<qulonglong>("fileSize");
    QTest::addColumn<uint>("count");
    QTest::addColumn<qulonglong>("total");
    QTest::addColumn<int>("header");
    // a.txt has versions of 1, 2 and 3 bytes, and b.txt has one of 5 that stays checked
    // throughout. The total is therefore fileSize + 5, and the count is the marked versions of
    // a.txt plus one.
    const QList<bool> all{true, true, true};
    const QList<bool> some{true, false, true};
    // b.txt alone is left: 0 + 5 bytes in 1 version. The header reads 1, since one of the two
    // files is still checked.
    QTest::newRow("fully checked file unchecks all") << all << QPoint(-1, 0) << QPoint(-1, 0) << 2 << 0ull << 1u
                                                     << 5ull << 1;
    // A click on a partly checked file completes it instead of clearing it: 1 + 3 = 4 bytes become
    // 6, and with b.txt 11.
    QTest::newRow("partly checked file checks fully") << some << QPoint(-1, 0) << QPoint(-1, 0) << 0 << 6ull << 4u
                                                      << 11ull << 0;
    // The 2-byte version goes: 6 - 2 = 4 for the file, 4 + 5 = 9 in total, 3 versions.
    QTest::newRow("one version unchecked") << all << QPoint(1, 0) << QPoint(1, 0) << 1 << 4ull << 3u << 9ull << 1;
    QTest::newRow("unchecked version checked") << some << QPoint(1, 0) << QPoint(1, 0) << 0 << 6ull << 4u << 11ull
                                               << 0;
    // A toggle needs press and release on the same cell, so dragging off a check box changes
    // nothing.
    QTest::newRow("press on one cell, release on another") << all << QPoint(0, 0) << QPoint(1, 0) << 0 << 6ull << 4u
                                                           << 11ull << 0;
    QTest::newRow("outside the check column") << all << QPoint(1, 1) << QPoint(1, 1) << 0 << 6ull << 4u << 11ull << 0;
    QTest::newRow("size column") << all << QPoint(-1, 2) << QPoint(-1, 2) << 0 << 6ull << 4u << 11ull << 0;
}

void TestFileVersionsTree::toggle()
{
    QFETCH(QList<bool>, marks);
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);
    QFETCH(int, fileState);
    QFETCH(qulonglong, fileSize);
    QFETCH(uint, count);
    QFETCH(qulonglong, total);
    QFETCH(int, header);
    Rig rig({makeFile(QStringLiteral(":home:/a.txt"), 3, 6), makeFile(QStringLiteral(":home:/b.txt"), 1, 5)});
    QVERIFY(rig.show());
    QVERIFY(rig.open(0, 1));
    QVERIFY(rig.answer(0, 0, makeVersions({1, 2, 3}), 0));
    // The mark is changed directly in the record, which the model does not notice by itself.
    // Handing the files in again makes it sum anew, and the file has to be expanded again so that
    // its version cells can be clicked.
    for (int i = 0; i < marks.size(); ++i) {
        if (!marks.at(i)) {
            rig.files.at(0)->setVersionMarked(i, false);
            rig.model()->setFiles(rig.files);
            rig.view.expand(rig.file(0));
        }
    }
    auto cell = [&](const QPoint& p) { return p.x() < 0 ? rig.file(0, p.y()) : rig.version(0, p.x(), p.y()); };
    // Created after the marks are set up, so header changes from that step are not counted.
    QSignalSpy headerChanged(rig.model(), &QAbstractItemModel::headerDataChanged);
    rig.press(cell(press));
    rig.release(cell(release));
    QCOMPARE(rig.file(0).data(model_roles::CheckRole).toInt(), fileState);
    QCOMPARE(rig.files.at(0)->getMarkState(), fileState);
    QCOMPARE(rig.file(0, 2).data(Model::SizeRole).toULongLong(), fileSize);
    QCOMPARE(rig.model()->checkedVersionsCount(), count);
    QCOMPARE(rig.model()->checkedSize(), total);
    QCOMPARE(rig.model()->headerData(0, Qt::Horizontal, model_roles::CheckRole).toInt(), header);
    // The header is announced exactly when a toggle happened, which takes the same cell for press
    // and release, in column 0.
    QCOMPARE(headerChanged.isEmpty(), press != release || press.y() != 0);
    // Unchecking a file must reach its versions too, and the size shown for it drops to zero.
    if (fileState == 2) {
        QCOMPARE(sizeText(rig.file(0, 2).data(Model::SizeRole).toULongLong()), QStringLiteral("0 bytes"));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(rig.version(0, i).data(model_roles::CheckRole).toInt(), 2);
    }
}

void TestFileVersionsTree::headerAggregate_data()
{
    QTest::addColumn<QList<int>>("states"); // per file: 0 all, 1 some, 2 none
    QTest::addColumn<int>("aggregate");
    QTest::newRow("no files") << QList<int>{} << 0;
    QTest::newRow("all checked") << QList<int>{0, 0} << 0;
    QTest::newRow("some checked") << QList<int>{0, 2} << 1;
    QTest::newRow("none checked") << QList<int>{2, 2} << 2;
    QTest::newRow("one partly") << QList<int>{0, 1, 0} << 1;
    QTest::newRow("one partly among unchecked") << QList<int>{2, 1} << 1;
}

// Needs neither view nor runner, since the records are built with their versions already loaded.
// They all share one path, yet {0, 2} has to give 1, so the model may not merge different records
// by path.
void TestFileVersionsTree::headerAggregate()
{
    QFETCH(QList<int>, states);
    QFETCH(int, aggregate);
    QList<FileVersionsTreeData*> files;
    for (int state : states) {
        auto* file = new FileVersionsTreeData(QStringLiteral(":home:/f"), makeVersions({1, 2}), nullptr);
        // One of two versions unmarked makes the file partly checked; unmarking all makes it
        // unchecked.
        if (state == 1)
            file->setVersionMarked(0, false);
        else if (state == 2)
            file->setAllVersionsMarked(false);
        files.append(file);
    }
    Model model;
    model.setupColumns(true);
    model.setFiles(files);
    QCOMPARE(model.headerData(0, Qt::Horizontal, model_roles::CheckRole).toInt(), aggregate);
    QVERIFY(!model.headerData(0, Qt::Vertical, model_roles::CheckRole).isValid());
    qDeleteAll(files);
}

// The first click finds a mixed state and checks everything, the second finds everything checked
// and clears it. Each click may announce the totals once, not once per file.
void TestFileVersionsTree::headerCheckBoxChecksAll()
{
    // Loaded, partly checked; not loaded, unchecked; the sums come from the records.
    auto* loaded = new FileVersionsTreeData(QStringLiteral(":home:/a.txt"), makeVersions({1, 2, 4}), nullptr);
    loaded->setVersionMarked(2, false);
    auto* unloaded = makeFile(QStringLiteral(":home:/b.txt"), 2, 50);
    unloaded->setAllVersionsMarked(false);
    Rig rig({loaded, unloaded});
    QVERIFY(rig.show());
    QSignalSpy changed(rig.model(), &Model::fileSelectionChanged);
    OrvHeaderView* header = rig.view.headerView();
    // The middle of the first section in the header viewport's coordinates, where the check box
    // reacts.
    const QPoint checkSection(header->sectionViewportPosition(0) + header->sectionSize(0) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, checkSection);
    QCOMPARE(changed.count(), 1);
    // 1 + 2 + 4 = 7 bytes from the loaded file and 50 from the record of the other one, in 3 + 2
    // versions. A file need not be loaded to be checked.
    QCOMPARE(changed.at(0).at(0).toULongLong(), 57ull);
    QCOMPARE(changed.at(0).at(1).toUInt(), 5u);
    QCOMPARE(loaded->getMarkState(), 0);
    QCOMPARE(unloaded->getMarkState(), 0);
    QCOMPARE(rig.model()->headerData(0, Qt::Horizontal, model_roles::CheckRole).toInt(), 0);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, checkSection);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(1).at(0).toULongLong(), 0ull);
    QCOMPARE(changed.at(1).at(1).toUInt(), 0u);
    QCOMPARE(rig.model()->headerData(0, Qt::Horizontal, model_roles::CheckRole).toInt(), 2);
    // Sort clicks on the other sections change nothing.
    QVERIFY(rig.model()->setHeaderData(1, Qt::Horizontal, false, model_roles::AscendingRole));
    QCOMPARE(rig.file(0, 1).data(Model::NameRole).toString(), QStringLiteral("a.txt"));
}

// The tee runs through the full height of the branch, from 27 to 27 + 27 = 54, so it meets the
// line of the next row. With the flag set the line ends in the middle, at 27 + 13 = 40. The x of
// 17 is 25 - 15 + 7, and the horizontal stroke is 5 long, from 17 to 22. The rectangle and the
// numbers are passed in, so no widget is needed.
void TestFileVersionsTree::connectors()
{
    const QRect branch(0, 27, 50, 27);
    const QVector<QLine> tee = FileVersionsTreeView::connectorLines(branch, false, 15, 5);
    const QVector<QLine> ell = FileVersionsTreeView::connectorLines(branch, true, 15, 5);
    // Under the centre of the file's arrow, which sits right-aligned in the first 25 pixels.
    QCOMPARE(tee.at(0), QLine(17, 27, 17, 54));
    QCOMPARE(ell.at(0), QLine(17, 27, 17, 40));
    QCOMPARE(tee.at(1), QLine(17, 40, 22, 40));
    QCOMPARE(ell.at(1), tee.at(1));
}

void TestFileVersionsTree::overlayFollowsProcessing()
{
    Rig rig({});
    QVERIFY(rig.show());
    QVERIFY(!rig.view.loadingScreen()->isVisible());
    // The model's signals are emitted by hand, so only the view's reaction is tested, without any
    // request. The overlay must cover the whole view, header included.
    emit rig.model()->processingStarted();
    QVERIFY(rig.view.loadingScreen()->isVisible());
    QCOMPARE(rig.view.loadingScreen()->size(), rig.view.size());
    emit rig.model()->processingDone();
    QVERIFY(!rig.view.loadingScreen()->isVisible());
}

// The view is hidden while a request is pending. It must empty the model and take the overlay down
// at once, without waiting for the answer.
void TestFileVersionsTree::hidingClearsTheModel()
{
    Rig rig({makeFile(QStringLiteral(":home:/a.txt"), 3, 6)});
    QVERIFY(rig.show());
    QVERIFY(rig.open(0, 1));
    QVERIFY(rig.view.loadingScreen()->isVisible());
    // The click goes straight to the viewport, so the overlay does not catch it. It unchecks the
    // file's 3 versions before they are loaded, which is why state 2 and a count of 0 are expected
    // after hiding.
    rig.press(rig.file(0));
    rig.release(rig.file(0));
    // Taken before hiding, because the row no longer exists when the late answer is sent.
    const QPersistentModelIndex asked(rig.file(0));
    rig.view.hide();
    QCOMPARE(rig.model()->rowCount(), 0);
    QVERIFY(!rig.view.loadingScreen()->isVisible());
    // The records keep the user's marks and the totals their last figures.
    QCOMPARE(rig.files.at(0)->getMarkState(), 2);
    QCOMPARE(rig.model()->checkedVersionsCount(), 0u);
    QSignalSpy done(rig.model(), &Model::processingDone);
    rig.runner.answer(0, 0, makeVersions({1, 2, 3}), asked);
    // The late answer is still finished with processingDone, but its versions must not end up in
    // the record.
    QVERIFY(done.wait(5000));
    QVERIFY(rig.files.at(0)->getVersions().isEmpty());
}

ORV_GUI_TEST_MAIN(TestFileVersionsTree)
#include "tst_fileversionstree.moc"
