/*
 * Checks the pop-up that lists a file's versions and writes the chosen one into a RestoreItemData.
 * Versions come newest first, and choosing one also covers the older ones, so the item gets their
 * summed size and their count. A choice is made by clicking one of up to four rows or through the
 * modal View All dialog, which works on copies. The tests also follow who frees the records when
 * the pop-up is hidden, alone or behind the dialog. Each item is declared before its pop-up and so
 * outlives it.
 */
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScopedPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include "dialogdriver.h"
#include "gui/delegates/fileversionslistdelegate.h"
#include "gui/dialogs/fileversions/dlgpreviousversions.h"
#include "gui/dialogs/fileversions/dlgpreviousversionscontent.h"
#include "gui/language/languagemanager.h"
#include "gui/models/fileversionslistmodel.h"
#include "gui/models/modelroles.h"
#include "gui/models/previousversionsmodel.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/tooltips/tooltipfileversions.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "testtranslator.h"
#include "tracking/trackingmanager.h"
#include "trackingrecorder.h"
#include "versionsrig.h"

using namespace gui_test;
using namespace versions_rig;

namespace {

// No scrolling is needed, as the view is exactly as tall as its rows.
void clickRow(TooltipFileVersions& popup, int row)
{
    QListView* view = popup.versionsView();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(view->model()->index(row, 0)).center());
}

// Picks the row in the open versions dialog and accepts it.
void pickInDialog(DlgPreviousVersions* dialog, int row)
{
    QTreeView* view = dialog->versionsContent()->versionsView();
    const QPoint centre = view->visualRect(view->model()->index(row, 0)).center();
    // The row click only selects; the accept button then closes the dialog, which lets the blocked
    // click on View All return.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseClick(dialog->versionsContent()->acceptButton(), Qt::LeftButton);
}

// A copy by value of what a choice changes in an item, so the state before a click can be compared
// with the state after it. Both functions that fill it use positional initialisers, so the order
// of the fields matters.
struct ItemValues
{
    quint64 size;
    quint32 shownDate;
    QString sha;
    quint32 modified;
    // Summed over the chosen version and the older ones, not over the whole list.
    quint64 total;
    quint32 count;
};

ItemValues valuesOf(const RestoreItemData& item)
{
    return {item.getSize(), item.getShownDate(), item.getSha256(), item.getModificationTime(),
            item.getTotalVersionsSize(), item.getVersionCount()};
}

// QCOMPARE returns only from the function it stands in: after a mismatch the test is marked as
// failed, but the caller carries on.
void compareValues(const ItemValues& actual, const ItemValues& expected)
{
    QCOMPARE(actual.size, expected.size);
    QCOMPARE(actual.shownDate, expected.shownDate);
    QCOMPARE(actual.sha, expected.sha);
    QCOMPARE(actual.modified, expected.modified);
    QCOMPARE(actual.total, expected.total);
    QCOMPARE(actual.count, expected.count);
}

// Version p of makeVersions(sizesOf(n)) chosen: p and every older one.
ItemValues chosenValues(int p, int n)
{
    // Version i has a size of 100 * (i + 1). For p = 2 and n = 5 the total is 300 + 400 + 500 =
    // 1200, with a size of 300 and a count of 3.
    quint64 total = 0;
    for (int i = p; i < n; ++i)
        total += quint64(100 * (i + 1));
    return {quint64(100 * (p + 1)), quint32(dateOf(p)), QStringLiteral("sha%1").arg(p), quint32(1000 + p), total,
            quint32(n - p)};
}

} // namespace

class TestTooltipFileVersions : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_look.installStandardLookWithSkin(); }
    void cleanup() { m_look.clear(); }

    void rowsStripAndViewAll_data();
    void rowsStripAndViewAll();
    void anotherFileDropsTheStrip();
    void clickingAVersionChoosesItAndTheOlderOnes();
    void clickingTheCurrentRowChangesNothing();
    void viewAllChoosesFromCopies();
    void viewAllWithoutCurrentVersionOnlyLogs();
    void hideAndShowWithTheDialog();
    void languageChange();

private:
    GuiTestLook m_look;
};

void TestTooltipFileVersions::rowsStripAndViewAll_data()
{
    // currentRow is the selected row in the short list, while current is the index among all
    // versions. They differ when the current version is not among the rows: index 5 of 7 gives row
    // -1.
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<bool>("strip");
    QTest::addColumn<bool>("viewAll");
    QTest::newRow("3 versions, the second current") << 3 << 1 << 3 << 1 << false << false;
    QTest::newRow("7 versions, the sixth current") << 7 << 5 << 4 << -1 << true << true;
    // The limit case: four versions just fit, so the fourth is an ordinary row and neither the
    // strip nor the button is needed.
    QTest::newRow("4 versions, the fourth current") << 4 << 3 << 4 << 3 << false << false;
    // A fifth version brings the button, but the strip stays away because there is no current
    // version to show in it.
    QTest::newRow("5 versions, none current") << 5 << -1 << 4 << -1 << false << true;
    QTest::newRow("one version") << 1 << 0 << 1 << 0 << false << false;
}

void TestTooltipFileVersions::rowsStripAndViewAll()
{
    QFETCH(int, count);
    QFETCH(int, current);
    QFETCH(int, rows);
    QFETCH(int, currentRow);
    QFETCH(bool, strip);
    QFETCH(bool, viewAll);
    QScopedPointer<RestoreItemData> item(makeItem(current));
    TooltipFileVersions popup;
    popup.setVersions(makeVersions(sizesOf(count)), item.data());

    QCOMPARE(popup.currentIndex(), current);
    QCOMPARE(popup.versionsModel()->rowCount(), rows);
    QCOMPARE(popup.versionsView()->currentIndex().row(), currentRow);
    // The pop-up is not shown in this test, so isVisible() would be false throughout. isHidden()
    // tells whether the part itself was hidden.
    QCOMPARE(popup.currentVersionStrip()->isHidden(), !strip);
    QCOMPARE(popup.separatorLabel()->isHidden(), !strip);
    QCOMPARE(popup.viewAllButton()->isHidden(), !viewAll);
    // 25 pixels a row: four rows make 100, and one row makes 25. The view shrinks with the list
    // and keeps no empty space.
    QCOMPARE(popup.versionsView()->height(), rows * 25);
    QCOMPARE(popup.width(), 150);
    for (int row = 0; row < rows; ++row) {
        QCOMPARE(popup.versionsModel()->index(row, 0).data(FileVersionsListModel::VersionDateRole).toDateTime(),
                 QDateTime::fromSecsSinceEpoch(dateOf(row)));
    }
    // The model gives no display text: the date travels under its own role.
    QVERIFY(!popup.versionsModel()->index(0, 0).data(Qt::DisplayRole).isValid());
    if (strip) {
        const QDateTime date = QDateTime::fromSecsSinceEpoch(dateOf(current));
        QCOMPARE(popup.currentVersionLabel()->text(),
                 OrvDeskCore::instance()->getLanguageManager()->dateTimeToRelativeString(date));
        QCOMPARE(popup.separatorLabel()->text(), QStringLiteral("..."));
    }
}

void TestTooltipFileVersions::anotherFileDropsTheStrip()
{
    QScopedPointer<RestoreItemData> first(makeItem(5));
    // -1 makes an item that matches none of the versions, so the strip of the first file has
    // nothing to replace it and must go.
    QScopedPointer<RestoreItemData> second(makeItem(-1));
    TooltipFileVersions popup;
    popup.setVersions(makeVersions(sizesOf(7)), first.data());
    QVERIFY(!popup.currentVersionStrip()->isHidden());
    // The first list is freed here (the sanitizer tells otherwise).
    popup.setVersions(makeVersions(sizesOf(3)), second.data());
    QVERIFY(popup.currentVersionStrip()->isHidden());
    QVERIFY(popup.separatorLabel()->isHidden());
    QVERIFY(popup.viewAllButton()->isHidden());
    QCOMPARE(popup.versionsModel()->rowCount(), 3);
}

void TestTooltipFileVersions::clickingAVersionChoosesItAndTheOlderOnes()
{
    // Created before the pop-up so that clicks are recorded from the start. As a local it is gone
    // before cleanup() clears the look that the tracking manager was installed in.
    TrackingRecorder recorder(m_look.install(new TrackingManager));
    QScopedPointer<RestoreItemData> item(makeItem(0));
    TooltipFileVersions popup;
    popup.setVersions(makeVersions(sizesOf(5)), item.data());
    popup.show();
    QVERIFY(QTest::qWaitForWindowExposed(&popup));
    QSignalSpy changed(&popup, &TooltipFileVersions::currentVersionChanged);

    clickRow(popup, 2);
    QCOMPARE(changed.count(), 1);
    compareValues(valuesOf(*item), chosenValues(2, 5));
    // Spelled out as plain numbers, so the result does not rest on the helper's own loop alone.
    QCOMPARE(item->getTotalVersionsSize(), quint64(300 + 400 + 500));
    QCOMPARE(popup.currentIndex(), 2);
    const QList<TrackedEvent> events =
        recorder.find(QStringLiteral("TooltipFileVersions"), QStringLiteral("File version clicked"));
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.at(0).level, 5);
    QVERIFY(events.at(0).label.isEmpty());

    // The newest again: all five.
    clickRow(popup, 0);
    QCOMPARE(changed.count(), 2);
    compareValues(valuesOf(*item), chosenValues(0, 5));
}

void TestTooltipFileVersions::clickingTheCurrentRowChangesNothing()
{
    TrackingRecorder recorder(m_look.install(new TrackingManager));
    QScopedPointer<RestoreItemData> item(makeItem(1));
    // Taken before the pop-up sees the item, so it would also reveal a change made by
    // setVersions().
    const ItemValues before = valuesOf(*item);
    TooltipFileVersions popup;
    popup.setVersions(makeVersions(sizesOf(3)), item.data());
    popup.show();
    QVERIFY(QTest::qWaitForWindowExposed(&popup));
    QSignalSpy changed(&popup, &TooltipFileVersions::currentVersionChanged);
    clickRow(popup, 1);
    QCOMPARE(changed.count(), 0);
    compareValues(valuesOf(*item), before);
    // The click is tracked even though nothing changes: tracking covers the click, the signal
    // covers the change.
    QCOMPARE(recorder.count(QStringLiteral("File version clicked")), 1);
}

void TestTooltipFileVersions::viewAllChoosesFromCopies()
{
    TrackingRecorder recorder(m_look.install(new TrackingManager));
    QScopedPointer<RestoreItemData> item(makeItem(5));
    TooltipFileVersions popup;
    // The list holds pointers, so this copy shares its records with the pop-up and can be used to
    // check their identity later.
    const FileVersionsDataList versions = makeVersions(sizesOf(7));
    popup.setVersions(versions, item.data());
    popup.show();
    QVERIFY(QTest::qWaitForWindowExposed(&popup));
    QSignalSpy changed(&popup, &TooltipFileVersions::currentVersionChanged);

    DlgPreviousVersions* dialog = popup.versionsDialog();
    QString fileName;
    FileVersionsDataList shown;
    FileVersionsData* selected = nullptr;
    // Set up before the click, because the click runs the dialog modally and does not return until
    // it is closed. The lambda does its work inside that time.
    whenModal(dialog, [&] {
        fileName = dialog->versionsContent()->fileName();
        // These pointers are read again after the dialog has closed, so the dialog's copies have
        // to live on past that point.
        shown = dialog->versionsContent()->versionsModel()->versions();
        selected = dialog->getSelectedVersion();
        pickInDialog(dialog, 6);
    });
    QTest::mouseClick(popup.viewAllButton(), Qt::LeftButton);
    QCOMPARE(fileName, QStringLiteral("a.txt"));
    // Copies in the same order, the current one selected.
    QCOMPARE(shown.size(), 7);
    for (int i = 0; i < 7; ++i) {
        // Compares pointers and not contents: the dialog must not hold any record of the pop-up,
        // even though dates and sizes agree.
        QVERIFY(!versions.contains(shown.at(i)));
        QCOMPARE(shown.at(i)->getDate(), versions.at(i)->getDate());
        QCOMPARE(shown.at(i)->getSize(), versions.at(i)->getSize());
    }
    QCOMPARE(shown.indexOf(selected), 5);
    QCOMPARE(changed.count(), 1);
    // The last of seven has no older versions, so the total is its own 700 and the count is 1.
    compareValues(valuesOf(*item), chosenValues(6, 7));
    QCOMPARE(recorder.count(QStringLiteral("View All button clicked")), 1);
    // Still shown: the pop-up keeps its records.
    QCOMPARE(popup.versions(), versions);

    // Cancelled: nothing chosen.
    whenModal(dialog, [&] { dialog->reject(); });
    QTest::mouseClick(popup.viewAllButton(), Qt::LeftButton);
    // Still the one signal from the first round, while the button's click is tracked a second
    // time.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(recorder.count(QStringLiteral("View All button clicked")), 2);
}

void TestTooltipFileVersions::viewAllWithoutCurrentVersionOnlyLogs()
{
    TrackingRecorder recorder(m_look.install(new TrackingManager));
    QScopedPointer<RestoreItemData> item(makeItem(-1));
    TooltipFileVersions popup;
    popup.setVersions(makeVersions(sizesOf(5)), item.data());
    popup.show();
    QVERIFY(QTest::qWaitForWindowExposed(&popup));
    // The button has to be there, or the click below would prove nothing.
    QVERIFY(!popup.viewAllButton()->isHidden());
    QTest::mouseClick(popup.viewAllButton(), Qt::LeftButton);
    // A dialog run would have blocked here.
    QVERIFY(!popup.versionsDialog()->isVisible());
    // No rows means that the dialog was not even filled, so the click stopped before any copies
    // were made.
    QCOMPARE(popup.versionsDialog()->versionsContent()->versionsModel()->rowCount(), 0);
    QCOMPARE(recorder.count(QStringLiteral("View All button clicked")), 1);
}

void TestTooltipFileVersions::hideAndShowWithTheDialog()
{
    // The pop-up and the dialog each free only their own records; the sanitizer tells a double
    // free, a use after free or a leak.
    QScopedPointer<RestoreItemData> item(makeItem(5));
    TooltipFileVersions popup;
    DlgPreviousVersions* dialog = popup.versionsDialog();
    for (int round = 0; round < 3; ++round) {
        const int count = 7 + round;
        // The choice in the previous round moved the item to another version. Setting the date
        // back makes the version at index 5 current again, which the dialog needs in order to
        // open.
        item->setShownDate(quint32(dateOf(5)));
        popup.setVersions(makeVersions(sizesOf(count)), item.data());
        popup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
        int kept = 0;
        // The pop-up is hidden from inside the modal run, the moment when freeing its records at
        // once would take them from under the pending choice. The number kept is stored and
        // checked only after the click returns.
        whenModal(dialog, [&] {
            popup.hide();
            kept = popup.versions().size();
            pickInDialog(dialog, count - 1);
        });
        QTest::mouseClick(popup.viewAllButton(), Qt::LeftButton);
        // Hidden behind the dialog: the records stayed for it.
        QCOMPARE(kept, count);
        // The last version is picked in each round: in the first, index 6 of 7, with a total of
        // 700 and a count of 1. The item must have its own values by now, since the pop-up's
        // records are already gone.
        compareValues(valuesOf(*item), chosenValues(count - 1, count));
        // Freed once the dialog closed, the rows gone with them.
        QVERIFY(popup.versions().isEmpty());
        QCOMPARE(popup.versionsModel()->rowCount(), 0);

        // Shown and hidden without the dialog: freed at once.
        popup.setVersions(makeVersions(sizesOf(3)), item.data());
        popup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
        popup.hide();
        QVERIFY(popup.versions().isEmpty());
        // With its records freed the pop-up must not keep an index into them.
        QCOMPARE(popup.currentIndex(), -1);
    }
    // Records given and never shown go with the pop-up.
    popup.setVersions(makeVersions(sizesOf(2)), item.data());
}

void TestTooltipFileVersions::languageChange()
{
    TooltipFileVersions popup;
    QCOMPARE(popup.viewAllButton()->text(), QStringLiteral("View All"));
    TestTranslator translator;
    translator.add("TooltipFileVersions", "View All", QStringLiteral("Alle anzeigen"));
    // The pop-up is built before the translator is installed, so the button's text must follow the
    // language change while the pop-up exists, and go back when the translator is removed.
    translator.install();
    QCOMPARE(popup.viewAllButton()->text(), QStringLiteral("Alle anzeigen"));
    translator.install(false);
    QCOMPARE(popup.viewAllButton()->text(), QStringLiteral("View All"));
}

ORV_GUI_TEST_MAIN(TestTooltipFileVersions)
#include "tst_tooltipfileversions.moc"
