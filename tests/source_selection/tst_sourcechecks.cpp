// Check states of the source tree: clicks through setData, selection by path, and walks that
// give up when the tree is reset under them.

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTimer>

#include "gui/models/fileitemrole.h"
#include "guitestapp.h"
#include "sourcefixture.h"

using namespace source_fixture;

namespace {

// Unlike the list's rows(), this keeps the order, so checkPaths is also held to the order in which
// it reports items.
QStringList relative(const OrvFsItemList& items, const QString& home)
{
    QStringList names;
    for (const OrvFsItem* item : items)
        names << QStringLiteral("~") + item->getPath().mid(home.size());
    return names;
}

} // namespace

class TestSourceChecks : public QObject
{
    Q_OBJECT

private:
    SourceFixture m_fx;

private slots:
    void initTestCase()
    {
        QVERIFY(m_fx.setUp());
        QVERIFY(writeFile(m_fx.home + QStringLiteral("/Excl/inner.txt")));
        // Each folder here has one file, so checking x.txt is enough to check deep and never as
        // well.
        QVERIFY(writeFile(m_fx.home + QStringLiteral("/never/deep/x.txt")));
        QVERIFY(writeFile(m_fx.home + QStringLiteral("/pending/p.txt")));
        QVERIFY(writeFile(m_fx.home + QStringLiteral("/G/gone.txt")));
        // A second file keeps Documents partial when inside.txt alone is checked.
        QVERIFY(writeFile(m_fx.home + QStringLiteral("/Documents/second.txt")));
        // Left out when home is listed, so the item for it has to be created when a path below it
        // is checked.
        m_fx.excludes->addExcludedPath(m_fx.home + QStringLiteral("/Excl"));
    }
    void cleanupTestCase() { m_fx.tearDown(); }
    void init() { m_fx.makeRoot(); }

    // Clicks "token=kind" in order, then the state of every listed item, "token=state".
    void clicks_data()
    {
        // The two columns count differently. A click carries a kind, 0 on, 1 partial, 2 off; a
        // state is the Qt::CheckState number, 0 unchecked, 1 partial, 2 checked. So the click
        // "~/F=0" leads to the state "~/F=2".
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("states");
        QTest::newRow("folder checks its files, home partial")
            << QStringList{"~/F=0"} << QStringList{"~/F=2", "~/F/a=2", "~/F/b=2", "~/F/c=2", "~=1", "=1", "usb=0"};
        // Clicking with the partial kind does not make an item partial; it unchecks it just as 2
        // does. c alone stays checked, which leaves F partial.
        QTest::newRow("kinds 1 and 2 uncheck")
            << QStringList{"~/F=0", "~/F/a=1", "~/F/b=2"} << QStringList{"~/F=1", "~/F/a=0", "~/F/b=0", "~/F/c=2"};
        QTest::newRow("last unchecked file checks the folder")
            << QStringList{"~/F/a=0", "~/F/b=0", "~/F/c=0"} << QStringList{"~/F=2", "~=1"};
        // The entry and the real folder are two items for one place: the click reaches the real
        // folder, its files and, through them, home and the root.
        QTest::newRow("entry checks its real folder")
            << QStringList{"@Documents=0"} << QStringList{"~/Documents=2", "~/Documents/inside.txt=2", "~=1", "=1"};
        // The other direction. Documents has one of its two files checked, so its entry turns
        // partial too, while Music is whole and Desktop untouched.
        QTest::newRow("real folder checks its entry")
            << QStringList{"~/Documents/inside.txt=0", "~/Music=0"}
            << QStringList{"@Documents=1", "~/Documents=1", "@Music=2", "@Desktop=0"};
        // The mark is taken from the real Music below home, so home drops to partial while the
        // other entries stay checked.
        QTest::newRow("unchecking an entry under a checked home")
            << QStringList{"~=0", "@Music=2"} << QStringList{"~/Music=0", "@Music=0", "~=1", "@Desktop=2", "=1"};
        // The root stays partial because the volume beside home is still unchecked.
        QTest::newRow("home checks every entry, not the root")
            << QStringList{"~=0"} << QStringList{"@Desktop=2", "@Pictures=2", "~/F/c=2", "=1"};
        QTest::newRow("root checked only when everything is")
            << QStringList{"~=0", "usb=0"} << QStringList{"=2"};
        // One unchecked file makes each folder above it partial, up to the root. The volume and
        // the entries that do not hold it stay checked.
        QTest::newRow("one file out of the whole")
            << QStringList{"~=0", "usb=0", "~/F/b=2"} << QStringList{"~/F=1", "~=1", "=1", "usb=2", "@Desktop=2"};
        // The six real folders are checked through their entries, but F and the other folders of
        // home are not.
        QTest::newRow("entries alone leave home partial")
            << QStringList{"@Desktop=0", "@Downloads=0", "@Documents=0", "@Music=0", "@Pictures=0", "@Videos=0"}
            << QStringList{"~=1", "=1", "~/F=0"};
    }

    void clicks()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, states);
        BackupSourceModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        m_fx.attach(model);
        // Every folder the states name is listed before the clicks.
        for (const QString& s : states + clicks)
            QVERIFY2(m_fx.item(model, s.section(QLatin1Char('='), 0, 0)), qPrintable(s));
        for (const QString& click : clicks) {
            OrvFsItem* item = m_fx.item(model, click.section(QLatin1Char('='), 0, 0));
            const QModelIndex target = indexOfItem(model, item);
            QVERIFY(model.setData(target, click.section(QLatin1Char('='), 1).toInt(), FileItemRole::CheckKindRole));
        }
        for (const QString& s : states) {
            // A token is what stands before "=", so "=1" has an empty token and names the root.
            const OrvFsItem* item = m_fx.item(model, s.section(QLatin1Char('='), 0, 0));
            QVERIFY2(item, qPrintable(s));
            // The pair is put together again, for example "~/F" and 2 into "~/F=2", so that a
            // failure shows the item with both states.
            QCOMPARE(QStringLiteral("%1=%2").arg(s.section(QLatin1Char('='), 0, 0)).arg(item->getCheckState()), s);
        }
        // The check role shows the kind: 0 on, 1 partial, 2 off.
        const OrvFsItem* home = m_fx.item(model, QStringLiteral("~"));
        QCOMPARE(model.index(home->row(), 0).data(FileItemRole::CheckKindRole).toInt(),
                 FileItemRole::checkKindFromState(int(home->getCheckState())));
        // An invalid index and a role other than the check role are both refused.
        QVERIFY(!model.setData(QModelIndex(), 0, FileItemRole::CheckKindRole));
        QVERIFY(!model.setData(model.index(0, 0), 0, FileItemRole::NameRole));
    }

    void checkPaths_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QStringList>("added");
        QTest::newRow("folder then a file inside") << QStringList{"~/F", "~/F/a"} << QStringList{"~/F"};
        QTest::newRow("two files of one folder") << QStringList{"~/F/a", "~/F/b"} << QStringList{"~/F/a", "~/F/b"};
        // The three files are reported one by one although F ends up checked. Merging them into
        // the folder is left to the selected-items list.
        QTest::newRow("all files: the last one still listed") << QStringList{"~/F/a", "~/F/b", "~/F/c"}
                                                             << QStringList{"~/F/a", "~/F/b", "~/F/c"};
        QTest::newRow("trailing separator") << QStringList{"~/F/"} << QStringList{"~/F"};
        QTest::newRow("empty path") << QStringList{""} << QStringList{};
        // A path that cannot be found is skipped, and the ones after it are still checked.
        QTest::newRow("outside the volumes") << QStringList{"/nowhere/at/all", "~/F/b"} << QStringList{"~/F/b"};
        QTest::newRow("missing part") << QStringList{"~/F/zz", "~/nope/x"} << QStringList{};
        QTest::newRow("under an excluded folder") << QStringList{"~/Excl/inner.txt"}
                                                  << QStringList{"~/Excl/inner.txt"};
        // Home covers what follows, including the real Documents folder.
        QTest::newRow("home then anything") << QStringList{"~", "~/F/a", "~/Documents"} << QStringList{"~"};
    }

    void checkPaths()
    {
        QFETCH(QStringList, paths);
        QFETCH(QStringList, added);
        BackupSourceModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        m_fx.attach(model);
        QSignalSpy spy(&model, &BackupSourceModel::itemsAdded);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QStringList full;
        for (const QString& p : paths)
            full << (p.isEmpty() ? p : m_fx.path(p));
        model.checkPaths(full);
        // One signal for each call, even with nothing found: the empty path still gives one, with
        // an empty list.
        QCOMPARE(spy.count(), 1);
        const OrvFsItemList items = spy.at(0).at(0).value<OrvFsItemList>();
        QCOMPARE(relative(items, m_fx.home), added);
        for (const OrvFsItem* item : items) {
            QCOMPARE(int(item->getCheckState()), int(Qt::Checked));
            // Folders above a checked item have to be at least partial. The walk stops before the
            // root.
            for (const OrvFsItem* p = item->getParent(); p != model.rootItem(); p = p->getParent())
                QVERIFY(p->getCheckState() != Qt::Unchecked);
        }
        if (QTest::currentDataTag() == QLatin1String("under an excluded folder")) {
            // Created at its sorted place, announced as a row.
            OrvFsItem* homeItem = m_fx.item(model, QStringLiteral("~"));
            OrvFsItem* excl = homeItem->findChild(QStringLiteral("Excl"));
            QVERIFY(excl);
            // The item is already among the children, so the place where an equal one would go is
            // just after it: at row 2 the insert position would be 3.
            QCOMPARE(homeItem->indexOf(excl), homeItem->getInsertPosition(excl) - 1);
            bool announced = false;
            // The first argument of rowsInserted is the parent index, so this looks for an
            // insertion directly below home.
            for (const QList<QVariant>& args : inserted)
                announced |= itemOf(args.at(0).toModelIndex()) == homeItem;
            QVERIFY(announced);
            QCOMPARE(model.rowCount(model.index(homeItem->row(), 0)), homeItem->childCount());
        }
    }

    void setPathChecked()
    {
        BackupSourceModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        m_fx.attach(model);
        QList<OrvFsItem*> spy;
        QObject::connect(&model, &BackupSourceModel::itemAdded, [&spy](OrvFsItem* item) { spy << item; });

        // A folder never listed: the folders on the way are listed and the file checked.
        model.setPathChecked(m_fx.path(QStringLiteral("~/never/deep/x.txt")), true);
        QCOMPARE(spy.count(), 1);
        OrvFsItem* x = spy.at(0);
        QCOMPARE(x->getPath(), m_fx.path(QStringLiteral("~/never/deep/x.txt")));
        QCOMPARE(int(x->getCheckState()), int(Qt::Checked));
        QCOMPARE(int(x->getParent()->getCheckState()), int(Qt::Checked));
        QCOMPARE(int(m_fx.item(model, QStringLiteral("~/never"))->getCheckState()), int(Qt::Checked));

        model.setPathChecked(m_fx.path(QStringLiteral("~/never/deep/x.txt")) + QStringLiteral("/"), false);
        // itemAdded is sent for unchecking as well, so the count goes up although the file was
        // cleared. The trailing slash did not matter.
        QCOMPARE(spy.count(), 2);
        QCOMPARE(int(x->getCheckState()), int(Qt::Unchecked));
        QCOMPARE(int(m_fx.item(model, QStringLiteral("~"))->getCheckState()), int(Qt::Unchecked));

        // Listed, then deleted on disk: nothing changes, nothing is said.
        const QString gone = m_fx.home + QStringLiteral("/G/gone.txt");
        // Looked up first so that the tree has an item for the file. The call below then has to
        // notice that the file is gone from disk, not just fail to find an item.
        QVERIFY(m_fx.item(model, QStringLiteral("~/G/gone.txt")));
        QVERIFY(QFile::remove(gone));
        model.setPathChecked(gone, true);
        model.setPathChecked(m_fx.path(QStringLiteral("~/F/none")), true);
        model.setPathChecked(QString(), true);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(int(m_fx.item(model, QStringLiteral("~/F"))->getCheckState()), int(Qt::Unchecked));
    }

    void setPathCheckStateIfNeeded()
    {
        BackupSourceModel model;
        m_fx.attach(model);
        QList<OrvFsItem*> spy;
        QObject::connect(&model, &BackupSourceModel::itemAdded, [&spy](OrvFsItem* item) { spy << item; });
        model.setPathCheckStateIfNeeded(m_fx.path(QStringLiteral("~/F")), true);
        QCOMPARE(spy.count(), 1);
        // Covered by the checked folder: no change, no signal.
        model.setPathCheckStateIfNeeded(m_fx.path(QStringLiteral("~/F/a")), true);
        // Already unchecked, so there is nothing to do, and the next path does not exist. Neither
        // sends a signal.
        model.setPathCheckStateIfNeeded(m_fx.path(QStringLiteral("~/never")), false);
        model.setPathCheckStateIfNeeded(m_fx.path(QStringLiteral("~/F/zz")), false);
        QCOMPARE(spy.count(), 1);
        // Now the wanted state differs from the current one: a is unchecked, F becomes partial and
        // a second signal follows.
        model.setPathCheckStateIfNeeded(m_fx.path(QStringLiteral("~/F/a")), false);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(int(m_fx.item(model, QStringLiteral("~/F"))->getCheckState()), int(Qt::PartiallyChecked));
    }

    // A reset from a zero-time timer inside the walk: the walk returns, touching nothing freed.
    void resetInsideWalks()
    {
        BackupSourceModel model;
        m_fx.attach(model);
        OrvFsItem* home = m_fx.item(model, QStringLiteral("~"));
        QVERIFY(home);
        QSignalSpy added(&model, &BackupSourceModel::itemsAdded);
        QList<OrvFsItem*> one;
        QObject::connect(&model, &BackupSourceModel::itemAdded, [&one](OrvFsItem* item) { one << item; });

        // The timer can fire only when events are processed, which first happens inside checkPaths
        // while it waits for a folder to be listed.
        QTimer::singleShot(0, &model, [&model] { model.reset(); });
        model.checkPaths({m_fx.path(QStringLiteral("~/F/a")), m_fx.path(QStringLiteral("~/F/b"))});
        // A walk that gave up still sends its one signal, with no items, so a listener waiting for
        // it gets an answer.
        QCOMPARE(added.count(), 1);
        QVERIFY(added.at(0).at(0).value<OrvFsItemList>().isEmpty());

        // A folder whose listing was asked for: the walk waits in it when the reset comes.
        m_fx.attach(model);
        // Looked up again so that the tree below home is listed anew after the reset.
        home = m_fx.item(model, QStringLiteral("~"));
        const QModelIndex homeIndex = model.index(home->row(), 0);
        OrvFsItem* pending = home->findChild(QStringLiteral("pending"));
        QVERIFY(pending);
        // Asking for the row count of an unlisted folder answers 0 and requests its listing, which
        // the next check confirms.
        QCOMPARE(model.rowCount(model.index(pending->row(), 0, homeIndex)), 0);
        QCOMPARE(pending->getPopulationState(), quint32(OrvFsItem::PopulationRequested));
        QTimer::singleShot(0, &model, [&model] { model.reset(); });
        model.setPathChecked(m_fx.path(QStringLiteral("~/pending/p.txt")), true);
        QCOMPARE(one.count(), 0);
        // Shows that the reset really ran during the call, and that the missing signal is not just
        // a path that was not found.
        QVERIFY(!model.rootItem());

        m_fx.attach(model);
        home = m_fx.item(model, QStringLiteral("~"));
        pending = home->findChild(QStringLiteral("pending"));
        // The earlier request did not survive the reset, so the listing has to be asked for again
        // to bring the second walk into the same wait.
        QCOMPARE(pending->getPopulationState(), quint32(OrvFsItem::NotPopulated));
        // Called for the request it makes; the returned count does not matter.
        model.rowCount(model.index(pending->row(), 0, model.index(home->row(), 0)));
        QTimer::singleShot(0, &model, [&model] { model.reset(); });
        model.setPathCheckStateIfNeeded(m_fx.path(QStringLiteral("~/pending/p.txt")), true);
        QCOMPARE(one.count(), 0);
        // The owner's items kept their state: nothing was checked.
        QCOMPARE(int(m_fx.root->child(0)->getCheckState()), int(Qt::Unchecked));
    }
};

ORV_GUI_TEST_MAIN(TestSourceChecks)

#include "tst_sourcechecks.moc"
