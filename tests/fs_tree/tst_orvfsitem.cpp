/*
 * Exercises the file tree's item class: building paths, check states, mirrored items, child lists,
 * sorted insertion and cloning. Check states move in two directions, down the subtree when a state
 * is set and up through the ancestors when it is derived from children, and the tests look at each
 * direction separately. A linked copy in a second tree follows its source and brings its own
 * ancestors up to date. Parents own their children, so the tests hold an item themselves once it
 * has been taken out. States are written as 0 unchecked, 1 partial and 2 checked.
 */
#include <QtTest>

#include <memory>

#include "filesystem/orvfsitem.h"

namespace {

OrvFsItem* add(OrvFsItem* parent, const QString& name, int type, int state = 0)
{
    auto* item = new OrvFsItem(name, type);
    // Setting the state before the item joins its parent allows trees whose parent state does not
    // match the children, which some tests need. The parent owns the item afterwards.
    item->setCheckState(state);
    parent->appendChild(item);
    return item;
}

QStringList childNames(const OrvFsItem* item)
{
    QStringList names;
    for (const OrvFsItem* child : item->getChildren())
        names << child->getName();
    return names;
}

QList<int> states(std::initializer_list<const OrvFsItem*> items)
{
    // Keeps the order of the arguments, so a whole tree can be compared with one list.
    QList<int> result;
    for (const OrvFsItem* item : items)
        result << int(item->getCheckState());
    return result;
}

} // namespace

class TstOrvFsItem : public QObject
{
    Q_OBJECT
private slots:
    void paths_data()
    {
        QTest::addColumn<QStringList>("chain"); // names from the root down
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("home root") << QStringList{"/home/u", "Documents"} << "/home/u/Documents"
                                   << "Documents";
        // Empty names add neither text nor separators, so "", "/data", "" and "x.txt" join to
        // "/data/x.txt".
        QTest::newRow("empty names skipped")
            << QStringList{"", "/data", "", "x.txt"} << "/data/x.txt" << "x.txt";
        QTest::newRow("no names") << QStringList{"", ""} << "" << "";
        // No second separator is added after a root that already ends in one: the result is
        // "/etc", not "//etc".
        QTest::newRow("file-system root") << QStringList{"/", "etc"} << "/etc" << "etc";
        QTest::newRow("root item alone") << QStringList{"/home/u"} << "/home/u" << "u";
        QTest::newRow("name without separator") << QStringList{"name"} << "name" << "name";
    }

    void paths()
    {
        QFETCH(QStringList, chain);
        QFETCH(QString, path);
        QFETCH(QString, fileName);
        // Each chain needs at least one name, since the first becomes the root item.
        OrvFsItem root(chain.first(), OrvFsItem::Folder);
        OrvFsItem* leaf = &root;
        for (int i = 1; i < chain.size(); ++i)
            leaf = add(leaf, chain.at(i), OrvFsItem::Folder);
        QCOMPARE(leaf->getPath(), path);
        QCOMPARE(leaf->getFileName(), fileName);
        // An item without a parent has an empty parent path.
        QCOMPARE(leaf->getParentPath(), leaf == &root ? QString() : leaf->getParent()->getPath());
    }

    void constructionAndExtension()
    {
        // A file starts at 2, as does a folder with an empty name; a folder with a name starts at
        // 0.
        QCOMPARE(OrvFsItem("a.txt", OrvFsItem::File).getPopulationState(), 2u);
        QCOMPARE(OrvFsItem("dir", OrvFsItem::Folder).getPopulationState(), 0u);
        QCOMPARE(OrvFsItem("", OrvFsItem::Folder).getPopulationState(), 2u);
        // The extension is what follows the last dot, and folders have none even when their name
        // contains one.
        QCOMPARE(OrvFsItem("archive.tar.gz", OrvFsItem::File).getExtension(), QString("gz"));
        QCOMPARE(OrvFsItem("dir.d", OrvFsItem::Folder).getExtension(), QString());
        // The list type must be known to Qt's type system under exactly this name, so that it can
        // be looked up by name.
        QVERIFY(QMetaType::type("OrvFsItemList") != QMetaType::UnknownType);
    }

    void checkingGoesDownTheSubtree()
    {
        OrvFsItem root("/r", OrvFsItem::Folder);
        OrvFsItem* a = add(&root, "a", OrvFsItem::Folder);
        OrvFsItem* a1 = add(a, "a1", OrvFsItem::File);
        OrvFsItem* b = add(a, "b", OrvFsItem::Folder);
        OrvFsItem* b1 = add(b, "b1", OrvFsItem::File);

        root.setCheckState(Qt::Checked);
        QCOMPARE(states({&root, a, a1, b, b1}), (QList<int>{2, 2, 2, 2, 2}));
        // The previous state is the one held before the change, here the initial unchecked.
        QCOMPARE(b1->getPrevCheckState(), 0u);

        // Partial is not pushed down.
        a->setCheckState(Qt::PartiallyChecked);
        // The root keeps its 2: setting a state does not re-derive the parents, which takes a
        // separate call to updateParentsCheckState().
        QCOMPARE(states({&root, a, a1, b, b1}), (QList<int>{2, 1, 2, 2, 2}));

        b->setCheckState(Qt::Unchecked);
        // Unchecking b reaches b1 below it, but leaves its sibling a1 alone.
        QCOMPARE(states({a1, b, b1}), (QList<int>{2, 0, 0}));
    }

    void derivedFromChildren_data()
    {
        QTest::addColumn<QList<int>>("children");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("derived");
        QTest::newRow("checked and unchecked") << QList<int>{2, 0} << 0 << 1;
        QTest::newRow("all checked") << QList<int>{2, 2} << 0 << 2;
        QTest::newRow("all unchecked") << QList<int>{0, 0} << 2 << 0;
        QTest::newRow("a partial child") << QList<int>{2, 1, 2} << 2 << 1;
        // A folder without children cannot stay partial and falls back to unchecked, whereas a
        // checked one in the next row keeps its state.
        QTest::newRow("no children, partial") << QList<int>{} << 1 << 0;
        QTest::newRow("no children, checked") << QList<int>{} << 2 << 2;
    }

    void derivedFromChildren()
    {
        QFETCH(QList<int>, children);
        QFETCH(int, before);
        QFETCH(int, derived);
        OrvFsItem folder("f", OrvFsItem::Folder);
        for (int i = 0; i < children.size(); ++i)
            add(&folder, QString::number(i), OrvFsItem::File, children.at(i));
        folder.setCheckState(1); // not pushed down
        // A checked or unchecked value is pushed down and overwrites the children, so the loop
        // below sets them again. In "all unchecked" the folder's 2 turns both children to 2, the
        // loop returns them to 0, and the derivation gives 0.
        folder.setCheckState(before);
        for (int i = 0; i < children.size(); ++i)
            folder.child(i)->setCheckState(children.at(i));
        folder.updateCheckState();
        QCOMPARE(int(folder.getCheckState()), derived);
        // The state before the derivation is remembered even when the result is the same, as in
        // "no children, checked".
        QCOMPARE(int(folder.getPrevCheckState()), before);
    }

    void parentsRederiveUpToFirstUnchanged()
    {
        OrvFsItem top("/t", OrvFsItem::Folder);
        OrvFsItem* mid = add(&top, "mid", OrvFsItem::Folder);
        OrvFsItem* low = add(mid, "low", OrvFsItem::Folder);
        OrvFsItem* f1 = add(low, "f1", OrvFsItem::File);
        OrvFsItem* f2 = add(low, "f2", OrvFsItem::File);

        f1->setCheckState(Qt::Checked);
        f1->updateParentsCheckState();
        // low has one checked and one unchecked file and becomes partial; a partial child then
        // makes mid partial, and mid does the same to top.
        QCOMPARE(states({&top, mid, low}), (QList<int>{1, 1, 1}));


        // Both files checked: every ancestor changes again, up to the root.
        f2->setCheckState(Qt::Checked);
        f2->updateParentsCheckState();
        QCOMPARE(states({&top, mid, low}), (QList<int>{2, 2, 2}));
    }

    void upwardWalkStopsAtFirstUnchangedAncestor()
    {
        // Built bottom-up so that mid's 0 is stale on purpose: the walk must not reach it.
        OrvFsItem top("/t", OrvFsItem::Folder);
        OrvFsItem* mid = add(&top, "mid", OrvFsItem::Folder, 0);
        OrvFsItem* low = add(mid, "low", OrvFsItem::Folder, 1);
        OrvFsItem* f1 = add(low, "f1", OrvFsItem::File, 0);
        add(low, "f2", OrvFsItem::File, 1);

        // low derives 1 from its children 2 and 1, which is what it already had, so the walk ends
        // there. Had it gone on, mid would have become 1.
        f1->setCheckState(Qt::Checked);
        f1->updateParentsCheckState();
        QCOMPARE(states({&top, mid, low}), (QList<int>{0, 0, 1}));
    }

    void linkedCopyFollowsAndItsAncestorsRederive()
    {
        // Tree A: a source file; tree B: top > fb > {b1, b2}, b1 mirrors a1.
        OrvFsItem a("/a", OrvFsItem::Folder);
        OrvFsItem* a1 = add(&a, "a1", OrvFsItem::File);
        OrvFsItem top("/b", OrvFsItem::Folder);
        OrvFsItem* rb = add(&top, "rb", OrvFsItem::Folder);
        OrvFsItem* fb = add(rb, "fb", OrvFsItem::Folder);
        OrvFsItem* b1 = add(fb, "b1", OrvFsItem::File);
        OrvFsItem* b2 = add(fb, "b2", OrvFsItem::File);
        // One call sets both directions: the copy also learns its source.
        a1->setLinkedCopy(b1);
        QCOMPARE(b1->getSource(), a1);

        a1->setCheckState(Qt::Checked);
        // No call to updateParentsCheckState() is needed for the copy: fb derives 1 from 2 and 0,
        // and rb and top follow.
        QCOMPARE(states({b1, b2, fb, rb, &top}), (QList<int>{2, 0, 1, 1, 1}));

        // fb does not change (1 -> 1): rb above it is not re-derived.
        b2->setCheckState(Qt::PartiallyChecked);
        // Taken out so that unchecking rb does not reach fb and its files. takeChild() hands over
        // ownership, hence the smart pointer.
        std::unique_ptr<OrvFsItem> held(rb->takeChild(0));
        rb->setCheckState(Qt::Unchecked); // stale on purpose, without touching fb's subtree
        rb->appendChild(held.release());
        a1->setCheckState(Qt::Unchecked);
        // fb derives 1 from b1's 0 and b2's 1, as before, so rb keeps its stale 0 instead of
        // becoming 1.
        QCOMPARE(states({b1, fb, rb}), (QList<int>{0, 1, 0}));

        // The copy's change is copied back to its source, and no further.
        b1->setCheckState(Qt::Checked);
        QCOMPARE(int(a1->getCheckState()), 2);
        // The source's own parent is not re-derived; with its one child checked it would otherwise
        // be 2.
        QCOMPARE(int(a.getCheckState()), 0);
    }

    void deletingEitherMirrorClearsTheOther()
    {
        auto a = std::make_unique<OrvFsItem>("a", OrvFsItem::File);
        auto b = std::make_unique<OrvFsItem>("b", OrvFsItem::File);
        a->setLinkedCopy(b.get());
        a.reset();
        QCOMPARE(b->getSource(), nullptr);
        b->setCheckState(Qt::Checked); // would write through a dangling source

        auto c = std::make_unique<OrvFsItem>("c", OrvFsItem::File);
        // The surviving b now serves as a copy, which tests the opposite direction: here the copy
        // goes first and the source must forget it.
        c->setLinkedCopy(b.get());
        b.reset();
        QCOMPARE(c->getLinkedCopy(), nullptr);
        c->setCheckState(Qt::Checked);

        // A deleted folder's children take their mirrors' pointers with them too.
        auto folder = std::make_unique<OrvFsItem>("f", OrvFsItem::Folder);
        OrvFsItem* inside = add(folder.get(), "in", OrvFsItem::File);
        OrvFsItem mirror("m", OrvFsItem::File);
        inside->setLinkedCopy(&mirror);
        folder.reset();
        QCOMPARE(mirror.getSource(), nullptr);
    }

    void childListOperations()
    {
        OrvFsItem folder("f", OrvFsItem::Folder);
        // A null child is ignored, not stored.
        folder.appendChild(nullptr);
        QCOMPARE(folder.childCount(), 0);
        OrvFsItem* x = add(&folder, "x", OrvFsItem::File);
        OrvFsItem* y = add(&folder, "y", OrvFsItem::File);
        QCOMPARE(x->getParent(), &folder);
        QCOMPARE(y->row(), 1);
        // An item without a parent has no row and reports -1.
        QCOMPARE(folder.row(), -1);
        QCOMPARE(folder.findChild("y"), y);
        // Names are matched case-sensitively, in contrast to the sorting.
        QCOMPARE(folder.findChild("Y"), nullptr);
        QCOMPARE(folder.indexOf("x"), 0);
        QCOMPARE(folder.indexOf(y), 1);

        QCOMPARE(folder.takeChild(-1), nullptr);
        // Index 2 is one past the end; such an index returns null and leaves the list as it was.
        QCOMPARE(folder.takeChild(2), nullptr);
        QCOMPARE(folder.childCount(), 2);
        std::unique_ptr<OrvFsItem> taken(folder.takeChild(0));
        QCOMPARE(taken.get(), x);
        QCOMPARE(childNames(&folder), QStringList{"y"});

        folder.removeChild(y);
        QCOMPARE(folder.childCount(), 0);
        // removeChild() detaches the item without deleting it, so the test has to.
        delete y;
    }

    void sortingPutsFoldersFirst()
    {
        OrvFsItem folder("f", OrvFsItem::Folder);
        add(&folder, "b.txt", OrvFsItem::File);
        add(&folder, "Zeta", OrvFsItem::Folder);
        add(&folder, "a.txt", OrvFsItem::File);
        add(&folder, "alpha", OrvFsItem::Folder);
        folder.sortChildren();
        // Case is ignored: by character code "Zeta" would come before "alpha".
        QCOMPARE(childNames(&folder), (QStringList{"alpha", "Zeta", "a.txt", "b.txt"}));
    }

    void insertPosition_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<int>("position");
        // Sorted children: alpha/, gamma/, b.txt, d.txt
        QTest::newRow("folder between folders") << "beta" << true << 1;
        // The position after the last folder is that of the first file, 2, and not the end of the
        // list.
        QTest::newRow("folder after last folder") << "zulu" << true << 2;
        QTest::newRow("folder first") << "aa" << true << 0;
        QTest::newRow("file before first file") << "a.txt" << false << 2;
        QTest::newRow("file between files") << "c.txt" << false << 3;
        QTest::newRow("file at the end") << "e.txt" << false << 4;
    }

    void insertPosition()
    {
        QFETCH(QString, name);
        QFETCH(bool, folder);
        QFETCH(int, position);
        OrvFsItem parent("p", OrvFsItem::Folder);
        add(&parent, "alpha", OrvFsItem::Folder);
        add(&parent, "gamma", OrvFsItem::Folder);
        add(&parent, "b.txt", OrvFsItem::File);
        add(&parent, "d.txt", OrvFsItem::File);
        // Needs no parent, because its name and kind are enough to find the place.
        const OrvFsItem item(name, folder ? OrvFsItem::Folder : OrvFsItem::File);
        QCOMPARE(parent.getInsertPosition(&item), position);
    }

    void insertsOneByOneKeepTheSortedOrder()
    {
        QStringList names;
        // 7919 and 2000 share no factor, so each number below 2000 occurs exactly once, in
        // scattered order: 0, 1919, 1838 and so on.
        for (int i = 0; i < 2000; ++i)
            names << QStringLiteral("n%1").arg((i * 7919) % 2000);
        OrvFsItem parent("p", OrvFsItem::Folder);
        for (int i = 0; i < names.size(); ++i) {
            auto* item = new OrvFsItem(names.at(i), i % 3 ? OrvFsItem::File : OrvFsItem::Folder);
            // The search relies on the children being sorted already, so each insert must keep the
            // order for the next one.
            parent.insertChild(parent.getInsertPosition(item), item);
        }
        for (int i = 1; i < parent.childCount(); ++i) {
            const OrvFsItem* a = parent.child(i - 1);
            const OrvFsItem* b = parent.child(i);
            // Comparing the flags with > is true for a folder followed by a file; within one kind
            // the names must not decrease.
            QVERIFY(a->isFolder() > b->isFolder()
                    || (a->isFolder() == b->isFolder() && a->getName().localeAwareCompare(b->getName()) <= 0));
        }
    }

    // Looked for from any place at or before its own, an item finds the place the full search
    // gives; that is how entries coming in order are placed a block at a time.
    void insertPositionFromAnEarlierPlace()
    {
        OrvFsItem parent("p", OrvFsItem::Folder);
        // The names run from e000 to e195 in steps of 5, zero-padded so that text order equals
        // number order, and every fourth is a folder.
        for (int i = 0; i < 40; ++i) {
            auto* item = new OrvFsItem(QStringLiteral("e%1").arg(i * 5, 3, 10, QLatin1Char('0')),
                                       i % 4 ? OrvFsItem::File : OrvFsItem::Folder);
            parent.insertChild(parent.getInsertPosition(item), item);
        }
        // Steps of 3 hit existing names such as e005, gaps such as e008, and places past the last
        // name such as e203.
        for (int probe = -1; probe < 205; probe += 3) {
            for (bool folder : {true, false}) {
                const OrvFsItem item(QStringLiteral("e%1").arg(probe, 3, 10, QLatin1Char('0')),
                                     folder ? OrvFsItem::Folder : OrvFsItem::File);
                const int position = parent.getInsertPosition(&item);
                // Starts run up to and including the item's own place; a start beyond it is
                // outside what the method promises.
                for (int from = 0; from <= position; ++from)
                    QCOMPARE(parent.getInsertPositionFrom(&item, from), position);
            }
        }
    }

    void childrenInsertedAsABlock()
    {
        OrvFsItem parent("p", OrvFsItem::Folder);
        add(&parent, "a", OrvFsItem::File);
        add(&parent, "d", OrvFsItem::File);
        auto* b = new OrvFsItem("b", OrvFsItem::File);
        auto* c = new OrvFsItem("c", OrvFsItem::File);
        // The null is skipped and leaves no gap, so c lands in row 2 directly after b.
        parent.insertChildren(1, {b, nullptr, c});
        QCOMPARE(childNames(&parent), (QStringList{"a", "b", "c", "d"}));
        QCOMPARE(b->getParent(), &parent);
        QCOMPARE(c->row(), 2);
        // Positions outside the list are clamped: 99 appends at the end and -5 inserts at the
        // front.
        parent.insertChildren(99, {new OrvFsItem("e", OrvFsItem::File)});
        parent.insertChildren(-5, {new OrvFsItem("0", OrvFsItem::File)});
        QCOMPARE(childNames(&parent), (QStringList{"0", "a", "b", "c", "d", "e"}));
    }

    void cloneIsAParentlessCopyWithFullPath()
    {
        OrvFsItem root("/home/u", OrvFsItem::Folder);
        OrvFsItem* docs = add(&root, "Documents", OrvFsItem::Folder);
        OrvFsItem* file = add(docs, "a.pdf", OrvFsItem::File);
        file->setSize(1234);
        file->setCreationTime(100);
        file->setModificationTime(200);
        file->setCategory(3);
        file->setStandardLocation(1);
        OrvFsItem mirror("m", OrvFsItem::File);
        file->setLinkedCopy(&mirror);
        file->setCheckState(Qt::Checked);

        // The caller owns the copy, as it has no parent that would delete it.
        std::unique_ptr<OrvFsItem> copy(file->clone());
        // Without a parent the path could no longer be assembled, so the copy carries the whole of
        // it as its name.
        QCOMPARE(copy->getName(), QString("/home/u/Documents/a.pdf"));
        QCOMPARE(copy->getParent(), nullptr);
        QCOMPARE(copy->getLinkedCopy(), nullptr);
        QCOMPARE(copy->getSource(), nullptr);
        QCOMPARE(int(copy->getCheckState()), 2);
        QCOMPARE(copy->getSize(), quint64(1234));
        QCOMPARE(copy->getCreationTime(), quint64(100));
        QCOMPARE(copy->getModificationTime(), quint64(200));
        // Category and standard location return to their defaults, 0 and -1, although the source
        // had 3 and 1; size, times and check state are copied.
        QCOMPARE(copy->getCategory(), quint8(0));
        QCOMPARE(copy->getStandardLocation(), -1);
        QCOMPARE(copy->isFolder(), false);
    }
};

QTEST_GUILESS_MAIN(TstOrvFsItem)
#include "tst_orvfsitem.moc"
