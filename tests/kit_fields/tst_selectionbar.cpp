/*
 * Drives a selection bar with mouse clicks and with its setter, then checks which signals came out
 * and how the view buttons and the check box ended up. A data table feeds one slot: a row names
 * the steps, and the slot plays them and compares the recorded signal arguments in order. A second
 * slot swaps the translation catalogue under a living bar. The shared look is installed before a
 * test runs and cleared after it, so bars are created inside the slots.
 */
#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "gui/orvwidgets/selectionbar/orvselectionbar.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "testtranslator.h"

using namespace gui_test;

class TestSelectionBar : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_look.installStandardLookWithSkin(); }
    void cleanup() { m_look.clear(); }

    void userClicksAndSetter_data();
    void userClicksAndSetter();
    void selectAllFollowsTheCatalogue();

private:
    GuiTestLook m_look;
};

// The modes and selections columns hold the first arguments expected from viewModeSwitched and
// selectionChanged, in order of emission. An empty list demands silence. In these rows mode 1
// belongs to the table button and mode 0 to the grid button.
void TestSelectionBar::userClicksAndSetter_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QVariantList>("modes");
    QTest::addColumn<QVariantList>("selections");
    QTest::addColumn<bool>("checked");

    QTest::newRow("grid to table") << QStringList{"table"} << QVariantList{1} << QVariantList{} << false;
    QTest::newRow("table and back") << QStringList{"table", "grid"} << QVariantList{1, 0} << QVariantList{} << false;
    QTest::newRow("checked view button") << QStringList{"grid"} << QVariantList{} << QVariantList{} << false;
    // The second click lands on the button that is already checked, so two clicks give one mode
    // change.
    QTest::newRow("table twice") << QStringList{"table", "table"} << QVariantList{1} << QVariantList{} << false;
    QTest::newRow("user checks all") << QStringList{"all"} << QVariantList{} << QVariantList{true} << true;
    QTest::newRow("user checks and unchecks")
        << QStringList{"all", "all"} << QVariantList{} << QVariantList{true, false} << false;
    // The box ends up checked without a signal, so code that sets the state does not hear its own
    // change.
    QTest::newRow("set without echo") << QStringList{"set"} << QVariantList{} << QVariantList{} << true;
    QTest::newRow("set, then the user unchecks")
        << QStringList{"set", "all"} << QVariantList{} << QVariantList{false} << false;
}

void TestSelectionBar::userClicksAndSetter()
{
    QFETCH(QStringList, steps);
    QFETCH(QVariantList, modes);
    QFETCH(QVariantList, selections);
    QFETCH(bool, checked);
    OrvSelectionBar bar;
    bar.resize(400, 25);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    auto* grid = bar.findChild<QPushButton*>(QStringLiteral("m_btnList"));
    auto* table = bar.findChild<QPushButton*>(QStringLiteral("m_btnTable"));
    auto* all = bar.findChild<QCheckBox*>(QStringLiteral("m_chbSelectAll"));
    QVERIFY(grid->isChecked());
    QVERIFY(!table->isChecked());
    // The spies are attached after the start state is checked, so signals from construction or
    // showing are not counted.
    QSignalSpy modeSpy(&bar, &OrvSelectionBar::viewModeSwitched);
    QSignalSpy selectionSpy(&bar, &OrvSelectionBar::selectionChanged);
    // A new step name needs its own branch: whatever is not matched falls through to the setter.
    // The check box is clicked near its left edge because the middle of a wide QCheckBox can lie
    // outside the area that reacts.
    for (const QString& step : steps) {
        if (step == QLatin1String("grid"))
            QTest::mouseClick(grid, Qt::LeftButton);
        else if (step == QLatin1String("table"))
            QTest::mouseClick(table, Qt::LeftButton);
        else if (step == QLatin1String("all"))
            QTest::mouseClick(all, Qt::LeftButton, {}, QPoint(5, all->height() / 2));
        else
            bar.setSelectAllChecked(true);
    }
    QVariantList seenModes;
    for (const QList<QVariant>& args : modeSpy)
        seenModes << args.at(0);
    QVariantList seenSelections;
    for (const QList<QVariant>& args : selectionSpy)
        seenSelections << args.at(0);
    QCOMPARE(seenModes, modes);
    QCOMPARE(seenSelections, selections);
    QCOMPARE(all->isChecked(), checked);
    // The view buttons exclude each other: one is checked, whatever the steps were.
    QVERIFY(grid->isChecked() != table->isChecked());
}

void TestSelectionBar::selectAllFollowsTheCatalogue()
{
    OrvSelectionBar bar;
    auto* all = bar.findChild<QCheckBox*>(QStringLiteral("m_chbSelectAll"));
    QCOMPARE(all->text(), QStringLiteral("Select All"));
    TestTranslator catalogue;
    catalogue.add("OrvSelectionBar", "Select All", QStringLiteral("Alle auswählen"));
    QVERIFY(QCoreApplication::installTranslator(&catalogue));
    // The language change reaches widgets as an event, so the text is polled while the event loop
    // runs.
    QTRY_COMPARE(all->text(), QStringLiteral("Alle auswählen"));
    QCoreApplication::removeTranslator(&catalogue);
    QTRY_COMPARE(all->text(), QStringLiteral("Select All"));
}

ORV_GUI_TEST_MAIN(TestSelectionBar)
#include "tst_selectionbar.moc"
