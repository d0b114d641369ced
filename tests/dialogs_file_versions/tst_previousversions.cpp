#include <QLabel>
#include <QPushButton>
#include <QTreeView>

#include "dialogdriver.h"
#include "gui/dialogs/fileversions/dlgpreviousversions.h"
#include "gui/dialogs/fileversions/dlgpreviousversionscontent.h"
#include "gui/models/previousversionsmodel.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvdlgtitle.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "tracking/trackingmanager.h"
#include "trackingrecorder.h"
#include "versionsfixture.h"

using namespace gui_test;
using namespace versions_test;
using Model = PreviousVersionsModel;

namespace {

QStringList columnTitles(const QAbstractItemModel* model)
{
    QStringList titles;
    for (int i = 0; i < model->columnCount(); ++i)
        titles << model->headerData(i, Qt::Horizontal).toString();
    return titles;
}

QList<bool> selectableRows(const QAbstractItemModel* model)
{
    QList<bool> rows;
    for (int i = 0; i < model->rowCount(); ++i)
        rows << model->index(i, 0).data(Model::SelectableRole).toBool();
    return rows;
}

} // namespace

class TestPreviousVersions : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_look.installStandardLookWithSkin(); }
    void cleanup() { m_look.clear(); }

    void wording_data();
    void wording();
    void selectedIndexOutsideTheList_data();
    void selectedIndexOutsideTheList();
    void pickAndAccept_data();
    void pickAndAccept();
    void hoverGoesBelowTheLastRow();
    void fileNameIsShownAsWritten();
    void sameListTwice();

private:
    GuiTestLook m_look;
};

void TestPreviousVersions::wording_data()
{
    QTest::addColumn<bool>("previous");
    QTest::addColumn<QString>("dialogTitle");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QList<bool>>("selectable");
    QTest::newRow("file versions") << false << "File Versions" << "All Versions of \"a.txt\""
                                   << "Select Another Version of \"a.txt\"" << "Select Version"
                                   << QStringList{"File Versions", "Size"} << QList<bool>{true, true, true};
    QTest::newRow("previous versions") << true << "Previous Versions" << "Previous Versions of \"a.txt\""
                                       << "View and Restore a Previous Version of \"a.txt\"" << "Restore Selected"
                                       << QStringList{"File Versions", "Actions", "Size"}
                                       << QList<bool>{false, true, true};
}

void TestPreviousVersions::wording()
{
    QFETCH(bool, previous);
    QFETCH(QString, dialogTitle);
    QFETCH(QString, title);
    QFETCH(QString, subtitle);
    QFETCH(QString, button);
    QFETCH(QStringList, columns);
    QFETCH(QList<bool>, selectable);
    DlgPreviousVersions dialog(previous);
    DlgPreviousVersionsContent* content = dialog.versionsContent();
    QCOMPARE(dialog.trackingName(), QStringLiteral("DlgPreviousVersions"));
    QCOMPARE(dialog.titleText(), dialogTitle);
    QCOMPARE(content->size(), QSize(509, 451));
    // No name yet: the title row and subtitle wait for it.
    QVERIFY(content->titleRow()->title().isEmpty());
    dialog.setFileName(QStringLiteral("a.txt"));
    dialog.setVersions(makeVersions({10, 20, 30}), 1);
    QCOMPARE(content->titleRow()->title(), title);
    QVERIFY(!content->titleRow()->icon().isNull());
    QCOMPARE(content->subtitleLabel()->text(), subtitle);
    QCOMPARE(content->acceptButton()->text(), button);
    QVERIFY(!content->acceptButton()->normalIcon().isNull());
    QCOMPARE(columnTitles(content->versionsModel()), columns);
    QCOMPARE(selectableRows(content->versionsModel()), selectable);
    QCOMPARE(content->versionsModel()->index(1, 0).data(model_roles::CheckRole).toInt(), 0);
    QCOMPARE(content->versionsModel()->index(0, 0).data(model_roles::CheckRole).toInt(), 2);

    TrackingRecorder recorder(m_look.install(new TrackingManager));
    whenModal(&dialog, [&] { QTest::mouseClick(content->acceptButton(), Qt::LeftButton); });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    const QList<TrackedEvent> events =
        recorder.find(QStringLiteral("DlgPreviousVersionsContent"), button + QStringLiteral(" button clicked."));
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.at(0).level, 5);
    QVERIFY(events.at(0).label.isEmpty());
}

void TestPreviousVersions::selectedIndexOutsideTheList_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("-1") << -1;
    QTest::newRow("count") << 3;
}

void TestPreviousVersions::selectedIndexOutsideTheList()
{
    QFETCH(int, index);
    DlgPreviousVersions dialog(false);
    dialog.setVersions(makeVersions({1, 2, 3}), index);
    const PreviousVersionsModel* model = dialog.versionsContent()->versionsModel();
    for (int row = 0; row < 3; ++row)
        QCOMPARE(model->index(row, 0).data(model_roles::CheckRole).toInt(), 2);
    whenModal(&dialog, [&] { QTest::mouseClick(dialog.versionsContent()->acceptButton(), Qt::LeftButton); });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.getSelectedVersion(), nullptr);
}

void TestPreviousVersions::pickAndAccept_data()
{
    QTest::addColumn<bool>("previous");
    QTest::addColumn<int>("pressRow");
    QTest::addColumn<int>("releaseRow");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("selected");
    QTest::newRow("row 2") << false << 2 << 2 << 0 << 2;
    QTest::newRow("selected row again") << false << 1 << 1 << 0 << 1;
    QTest::newRow("press on one row, release on another") << false << 0 << 2 << 0 << 1;
    QTest::newRow("size column") << false << 2 << 2 << 1 << 1;
    QTest::newRow("first row of the previous versions") << true << 0 << 0 << 0 << 1;
    QTest::newRow("previous versions, row 2") << true << 2 << 2 << 0 << 2;
}

void TestPreviousVersions::pickAndAccept()
{
    QFETCH(bool, previous);
    QFETCH(int, pressRow);
    QFETCH(int, releaseRow);
    QFETCH(int, column);
    QFETCH(int, selected);
    DlgPreviousVersions dialog(previous);
    const FileVersionsDataList versions = makeVersions({10, 20, 30});
    dialog.setFileName(QStringLiteral("a.txt"));
    dialog.setVersions(versions, 1);
    QTreeView* view = dialog.versionsContent()->versionsView();
    const PreviousVersionsModel* model = dialog.versionsContent()->versionsModel();
    whenModal(&dialog, [&] {
        const QPoint press = view->visualRect(model->index(pressRow, column)).center();
        const QPoint release = view->visualRect(model->index(releaseRow, column)).center();
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, press);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, release);
        int on = 0;
        for (int row = 0; row < 3; ++row)
            on += model->index(row, 0).data(model_roles::CheckRole).toInt() == 0 ? 1 : 0;
        QCOMPARE(on, 1);
        QTest::mouseClick(dialog.versionsContent()->acceptButton(), Qt::LeftButton);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.getSelectedVersion(), versions.at(selected));
}

void TestPreviousVersions::hoverGoesBelowTheLastRow()
{
    DlgPreviousVersions dialog(false);
    dialog.setVersions(makeVersions({10, 20}), 0);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTreeView* view = dialog.versionsContent()->versionsView();
    const QModelIndex cell = dialog.versionsContent()->versionsModel()->index(1, 0);
    const QRect rect = view->visualRect(cell);
    sendMouse(view->viewport(), QEvent::MouseMove, rect.center(), Qt::NoButton, Qt::NoButton);
    QCOMPARE(cell.data(model_roles::MouseStateRole).toInt(), 2);
    sendMouse(view->viewport(), QEvent::MouseMove, QPoint(rect.center().x(), rect.bottom() + 20), Qt::NoButton,
              Qt::NoButton);
    QCOMPARE(cell.data(model_roles::MouseStateRole).toInt(), 0);
}

void TestPreviousVersions::fileNameIsShownAsWritten()
{
    DlgPreviousVersions dialog(false);
    dialog.setFileName(QStringLiteral("<b>x.txt"));
    DlgPreviousVersionsContent* content = dialog.versionsContent();
    QCOMPARE(content->titleRow()->title(), QStringLiteral("All Versions of \"<b>x.txt\""));
    QCOMPARE(content->subtitleLabel()->textFormat(), Qt::PlainText);
    QCOMPARE(content->subtitleLabel()->text(), QStringLiteral("Select Another Version of \"<b>x.txt\""));
    const QLabel* shownTitle = content->titleRow()->findChild<QLabel*>(QStringLiteral("m_lblTitle"));
    QVERIFY(shownTitle);
    QCOMPARE(shownTitle->textFormat(), Qt::PlainText);
    // No extension: the generic document icon.
    dialog.setFileName(QStringLiteral("README"));
    QVERIFY(!content->titleRow()->icon().isNull());
}

void TestPreviousVersions::sameListTwice()
{
    // The restore browser hands its current list on every "View All"; the sanitizer tells a
    // double free or a leak.
    DlgPreviousVersions dialog(false);
    const FileVersionsDataList first = makeVersions({1, 2, 3});
    dialog.setVersions(first, 0);
    dialog.setVersions(first, 2);
    QCOMPARE(dialog.getSelectedVersion(), first.at(2));
    QCOMPARE(first.at(0)->getSize(), 1);
    // Part of the list again, with new records: the left-out record goes.
    const FileVersionsDataList second{first.at(1), makeVersions({7}).at(0)};
    dialog.setVersions(second, 1);
    QCOMPARE(dialog.versionsContent()->versionsModel()->rowCount(), 2);
    QCOMPARE(dialog.getSelectedVersion(), second.at(1));
    dialog.setVersions({}, 0);
    QCOMPARE(dialog.getSelectedVersion(), nullptr);
}

ORV_GUI_TEST_MAIN(TestPreviousVersions)
#include "tst_previousversions.moc"
