/*
 * Checks the path shown above the folder content: its entries run from the current folder at row 0
 * up to the root in the last row, and they shrink in a fixed order when the width runs short. The
 * folders come from a restore model filled by hand, so no service takes part. That model is kept
 * and cleared between tests, while the path model and its tester are made anew.
 */
#include <QtTest>

#include <QAbstractItemModelTester>

#include "gui/models/restore/restoremodel.h"
#include "gui/models/restore/restorepathmodel.h"
#include "guitestapp.h"
#include "pathtags/tagmanager.h"
#include "selection/restoreitemdata.h"

using P = RestorePathModel;

class TestRestoreBrowserPaths : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void topLevelFolderAndRoot();
    void noItemGivesRootEntry();
    void foldsMiddleThenElidesTopLevel();
    void twoEntriesCollapseRoot();
    void shortcutTextShown();

private:
    // Inserts the folder when it is missing, named by the last path part; insertItem creates the
    // parents. An existing folder is reused, so repeated calls give the same node.
    QModelIndex folder(const QString& path)
    {
        if (!m_tree.findItemByPath(path))
            m_tree.insertItem(path, new RestoreItemData(path.section(QLatin1Char('/'), -1), true, 0, false, 0, 0, 0,
                                                        QString(), 0),
                              false);
        return m_tree.findIndexByPath(path);
    }
    // Widths of the entries from the current folder to the root; 0 stands for a hidden entry.
    QList<int> shown() const
    {
        QList<int> out;
        for (int r = 0; r < m_path->rowCount(); ++r)
            out << m_path->index(r).data(P::ShownWidthRole).toInt();
        return out;
    }

    TagManager m_tags;
    // Link and pool are null, so these tests must not start a refresh or a listing. It follows
    // m_tags because it is given that member's address.
    RestoreModel m_tree{nullptr, nullptr, &m_tags};
    P* m_path = nullptr;
    QAbstractItemModelTester* m_tester = nullptr;
};

void TestRestoreBrowserPaths::init()
{
    m_tree.clear();
    m_path = new P;
    m_tester = new QAbstractItemModelTester(m_path, QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void TestRestoreBrowserPaths::cleanup()
{
    delete m_tester;
    delete m_path;
}

void TestRestoreBrowserPaths::topLevelFolderAndRoot()
{
    // Only x is inserted by name; :top: comes into being as its parent.
    const QModelIndex top = folder(QStringLiteral(":top:/x"));
    m_path->setPath(QPersistentModelIndex(top.parent()));
    QCOMPARE(m_path->rowCount(), 2);
    QCOMPARE(m_path->index(0).data(P::TextRole).toString(), QStringLiteral(":top:"));
    QCOMPARE(m_path->index(0).data(P::FolderIndexRole).toModelIndex(), top.parent());
    // The root entry is known by its invalid folder index and empty text.
    QVERIFY(!m_path->index(1).data(P::FolderIndexRole).toModelIndex().isValid());
    QCOMPARE(m_path->index(1).data(P::TextRole).toString(), QString());
    QVERIFY(m_path->index(0).data(Qt::FontRole).canConvert<QFont>());
    QVERIFY(!m_path->index(0).data(P::IconRole).value<QIcon>().isNull());
    QVERIFY(!m_path->index(0).data(Qt::UserRole + 4).isValid());
    const int width = m_path->index(0).data(P::ShownWidthRole).toInt();
    QVERIFY(width > 0);
    // An entry takes 18 more than its shown width, which is why the widths are added up as w + 18
    // further down.
    QCOMPARE(m_path->index(0).data(Qt::SizeHintRole).toSize(), QSize(width + 18, 26));
}

void TestRestoreBrowserPaths::noItemGivesRootEntry()
{
    m_path->setPath(QPersistentModelIndex());
    QCOMPARE(m_path->rowCount(), 1);
    // The root entry has a fixed width of 16.
    QCOMPARE(shown(), QList<int>{16});
    m_path->setPath(QPersistentModelIndex(folder(QStringLiteral(":top:/a"))));
    QCOMPARE(m_path->rowCount(), 3);
    m_path->clear();
    QCOMPARE(m_path->rowCount(), 1);
    QCOMPARE(m_path->index(0).data(P::ShownWidthRole).toInt(), 16);
    QVERIFY(!m_path->index(0).data(P::FolderIndexRole).toModelIndex().isValid());
}

void TestRestoreBrowserPaths::foldsMiddleThenElidesTopLevel()
{
    // Entries: Current, Middle folder, Upper folder, the top-level folder, the root.
    m_path->setPath(QPersistentModelIndex(
        folder(QStringLiteral(":toplevelfolder:/Upper folder name/Middle folder name/Current folder"))));
    QCOMPARE(m_path->rowCount(), 5);
    m_path->onWidthChanged(100000);
    const QList<int> full = shown();
    int total = 0;
    // The exact width at which all five entries still fit.
    for (int w : full)
        total += w + 18;
    // Widths depend on the font. Entry 1 must be wider than 10 and the top-level one wider than
    // 30, or the shrinking below would not show.
    QVERIFY(full.at(1) > 10 && full.at(3) > 30);

    QSignalSpy changed(m_path, &P::dataChanged);
    m_path->onWidthChanged(total - 1); // a little too narrow: entry 1 collapses
    QCOMPARE(shown(), (QList<int>{full.at(0), 10, full.at(2), full.at(3), 16}));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(1).toModelIndex().row(), 1);

    m_path->onWidthChanged(total - (full.at(1) - 10) - 1); // more: entry 1 hidden, entry 2 collapsed
    QCOMPARE(shown(), (QList<int>{full.at(0), 0, 10, full.at(3), 16}));
    // A hidden entry gives up its 18 as well.
    QCOMPARE(m_path->index(1).data(Qt::SizeHintRole).toSize().width(), 0);

    // With full widths 60, 80, 70, 90 and 16, total is 406 and partly is 406 - 70 - 88 - 5 = 243.
    // Hiding entry 1 and collapsing entry 2 leaves 248, so the top-level folder gives up the last
    // 5: 78 + 0 + 28 + 103 + 34 = 243.
    const int partly = total - (full.at(1) - 10) - (full.at(2) + 18) - 5; // the top-level folder 5 narrower
    m_path->onWidthChanged(partly);
    QCOMPARE(shown(), (QList<int>{full.at(0), 0, 10, full.at(3) - 5, 16}));

    m_path->onWidthChanged(0); // much too wide: elided to 30, never below; entry 0 and the root kept
    QCOMPARE(shown(), (QList<int>{full.at(0), 0, 10, 30, 16}));

    // The widths are worked out from the full ones each time, so earlier shrinking leaves no
    // trace.
    m_path->onWidthChanged(total); // fits: every full width back
    QCOMPARE(shown(), full);
}

void TestRestoreBrowserPaths::twoEntriesCollapseRoot()
{
    m_path->setPath(QPersistentModelIndex(folder(QStringLiteral(":toplevelfolder:"))));
    QCOMPARE(m_path->rowCount(), 2);
    m_path->onWidthChanged(10);
    // With no middle entry to fold, the root goes from 16 to 10 and the folder keeps its text.
    QCOMPARE(shown().at(1), 10);
    QVERIFY(shown().at(0) > 30);
}

void TestRestoreBrowserPaths::shortcutTextShown()
{
    const QModelIndex docs = folder(QStringLiteral(":home:/Documents"));
    auto* real = static_cast<RestoreItemData*>(docs.internalPointer());
    // Stands outside the tree, on the stack; linking it to the real folder is enough for its text
    // to be shown.
    RestoreItemData shortcut(QStringLiteral(":home:/Documents"), true, 0, false, 0, 0, 0, QString(), 0);
    shortcut.setDisplayName(QStringLiteral("My documents"));
    shortcut.setLinkedCopy(real);
    m_path->setPath(QPersistentModelIndex(docs));
    QCOMPARE(m_path->index(0).data(P::TextRole).toString(), QStringLiteral("My documents"));
    // The folder's node outlives this function, so the link has to go before the shortcut is
    // destroyed.
    shortcut.setLinkedCopy(nullptr);
}

ORV_GUI_TEST_MAIN(TestRestoreBrowserPaths)
#include "tst_restorebrowserpaths.moc"
