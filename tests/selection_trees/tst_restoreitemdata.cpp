/*
 * Checks the tree of restorable files and folders, whose folders may know about files that are not
 * loaded as children yet. Such a folder keeps a selection of its own for those files, and this
 * joins the children's states when its check state is derived. Other tests cover two trees
 * mirroring each other through a link, paths and their insertion, cloning, icons and type
 * registration. States are 0 for unchecked, 1 for partial and 2 for checked. Setting a state
 * pushes it down, and ancestors follow through separate update calls.
 */
#include <QStandardPaths>
#include <QtTest>

#include <memory>

#include "platform/linux/icongrabber.h"
#include "selection/restoreitemdata.h"

namespace {

// Without a parent the node is returned on its own and belongs to the caller.
RestoreItemData* folder(RestoreItemData* parent, const QString& name)
{
    auto* node = new RestoreItemData(name, true, 0, false, 0, 0, 0, QString(), 0);
    if (parent)
        parent->appendChild(node);
    return node;
}

RestoreItemData* file(RestoreItemData* parent, const QString& name, int state = 0)
{
    auto* node = new RestoreItemData(name, false, 1, false, 0, 0, 0, QString(), 0);
    node->setCheckState(state);
    parent->appendChild(node);
    return node;
}

QStringList childNames(const RestoreItemData* node)
{
    QStringList names;
    for (const RestoreItemData* child : node->getChildren())
        names << child->getName();
    return names;
}

} // namespace

class TstRestoreItemData : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the other tests, so that the icons are ready when nodes are asked for
    // theirs.
    void initTestCase() { IconGrabber::init(); }

    // The content state is 0 for not loaded, 1 for being loaded and 2 for loaded. Until a folder
    // is loaded, its own files count like one more child whose state is the own selection. Once it
    // is loaded, the children alone decide.
    void ownContent_data()
    {
        QTest::addColumn<int>("contentState");
        QTest::addColumn<int>("ownFileCount");
        QTest::addColumn<int>("state");          // set with setCheckState before children are added
        QTest::addColumn<bool>("presetSelection");
        QTest::addColumn<QList<int>>("children"); // states of the loaded children
        QTest::addColumn<bool>("selection");      // own selection afterwards
        QTest::addColumn<int>("derived");         // updateCheckState() result

        // Checking a folder with three files not yet loaded turns its own selection on, and that
        // alone keeps the derived state at 2. The next row starts with the selection on and shows
        // that unchecking turns it off.
        QTest::newRow("unloaded files, checked") << 0 << 3 << 2 << false << QList<int>{} << true << 2;
        QTest::newRow("unloaded files, unchecked") << 0 << 3 << 0 << true << QList<int>{} << false << 0;
        // A partial state leaves the own selection as it was. Selected own files beside an
        // unchecked child derive 1; with a checked child, as in the next row, they derive 2.
        QTest::newRow("partial, own files selected, child unchecked")
            << 0 << 3 << 1 << true << QList<int>{0} << true << 1;
        QTest::newRow("partial, own files selected, child checked")
            << 0 << 3 << 1 << true << QList<int>{2} << true << 2;
        QTest::newRow("partial, own files not selected, child checked")
            << 0 << 3 << 1 << false << QList<int>{2} << false << 1;
        QTest::newRow("being loaded counts as not loaded") << 1 << 3 << 2 << false << QList<int>{} << true << 2;
        // The own selection stays true but no longer counts: two unchecked children derive 0.
        QTest::newRow("loaded: own selection ignored")
            << 2 << 3 << 1 << true << QList<int>{0, 0} << true << 0;
        QTest::newRow("loaded: only children decide") << 2 << 3 << 0 << false << QList<int>{2, 2} << false << 2;
        QTest::newRow("loaded: mixed children") << 2 << 3 << 2 << false << QList<int>{2, 0} << false << 1;
        // With no children and no files of its own the folder falls back to 0, even though it was
        // just set to 2. There is nothing to select, so the own selection stays off as well.
        QTest::newRow("no children, no own content") << 0 << 0 << 2 << false << QList<int>{} << false << 0;
        QTest::newRow("partial child") << 2 << 0 << 0 << false << QList<int>{2, 1} << false << 1;
    }

    void ownContent()
    {
        QFETCH(int, contentState);
        QFETCH(int, ownFileCount);
        QFETCH(int, state);
        QFETCH(bool, presetSelection);
        QFETCH(QList<int>, children);
        QFETCH(bool, selection);
        QFETCH(int, derived);

        RestoreItemData node("Docs", true, 0, false, 0, 0, 0, QString(), 0);
        // Content state, file count and preset come before the check state, because setting that
        // state consults them to decide about the own selection. The children are added afterwards
        // so that the state is not pushed down onto them.
        node.setContentState(quint32(contentState));
        node.setOwnFileCount(quint64(ownFileCount));
        node.setOwnSelected(presetSelection);
        node.setCheckState(state);
        for (int i = 0; i < children.size(); ++i)
            file(&node, QString("f%1").arg(i), children.at(i));
        QCOMPARE(node.isOwnSelected(), selection);

        node.updateCheckState();
        QCOMPARE(int(node.getCheckState()), derived);
    }

    void checkingPushesDownAndSetsOwnSelectionOfUnloadedFolders()
    {
        RestoreItemData root;
        RestoreItemData* users = folder(&root, "Users");
        RestoreItemData* docs = folder(users, "Docs");
        // Five files that are known but not loaded make the own selection of Docs follow the check
        // state.
        docs->setOwnFileCount(5);
        RestoreItemData* a = file(users, "a.txt");

        root.setCheckState(2);
        QCOMPARE(int(docs->getCheckState()), 2);
        QCOMPARE(int(a->getCheckState()), 2);
        QVERIFY(docs->isOwnSelected());

        // A partial state describes a mix and cannot be handed to children, so a.txt stays
        // checked.
        users->setCheckState(1); // not pushed down
        QCOMPARE(int(a->getCheckState()), 2);

        root.setCheckState(0);
        QCOMPARE(int(docs->getCheckState()), 0);
        QVERIFY(!docs->isOwnSelected());
    }

    void parentsUpdateUpToTheRootWithoutStopping()
    {
        // The root is stale on purpose: the levels below it do not change, the root must still.
        RestoreItemData root;
        RestoreItemData* a = folder(&root, "A");
        RestoreItemData* b = folder(a, "B");
        file(b, "b1", 2);
        RestoreItemData* b2 = file(b, "b2", 0);
        // updateCheckState() derives one node from its children and does not climb, so B has to go
        // before A. The root is left out and keeps its 0.
        b->updateCheckState();
        a->updateCheckState();
        QCOMPARE(int(a->getCheckState()), 1);
        QCOMPARE(int(root.getCheckState()), 0);

        // B and A are already at 1 and do not change. Stopping at the first unchanged level would
        // leave the root at 0.
        b2->updateParentsCheckState();
        QCOMPARE(int(b->getCheckState()), 1);
        QCOMPARE(int(root.getCheckState()), 1);
    }

    void linkedCopyFollowsAndItsAncestorsReDerive()
    {
        // Shortcut node S in one tree mirrors the real folder R deep in another.
        RestoreItemData shortcuts;
        RestoreItemData* s = folder(&shortcuts, "Documents");
        RestoreItemData root;
        RestoreItemData* x = folder(&root, "Users");
        RestoreItemData* r = folder(x, "Documents");
        RestoreItemData* inR = file(r, "cv.pdf");
        file(x, "other.txt", 2);
        // The unchecked Documents folder and the checked other.txt make Users partial.
        x->updateCheckState(); // 1; the root stays a stale 0
        // Linking also sets the way back, so the real folder can find its shortcut through
        // getSource().
        s->setLinkedCopy(r);
        QCOMPARE(r->getSource(), s);

        // The update has to climb from the linked folder even where nothing changes: Users stays
        // at 1, and the root moves from its stale 0 to 1.
        s->setCheckState(0); // R and X do not change; the root above them must
        QCOMPARE(int(x->getCheckState()), 1);
        QCOMPARE(int(root.getCheckState()), 1);

        // The state passes from the shortcut to the linked folder, down to cv.pdf, and then up.
        // Users now has two checked children and becomes 2, and so does the root.
        s->setCheckState(2);
        QCOMPARE(int(r->getCheckState()), 2);
        QCOMPARE(int(inR->getCheckState()), 2);
        QCOMPARE(int(x->getCheckState()), 2);
        QCOMPARE(int(root.getCheckState()), 2);

        // Changes on the real side are copied back to the shortcut.
        inR->setCheckState(0);
        // Unchecking the file does not climb by itself. This call re-derives the real folder,
        // which then passes its 0 to the shortcut.
        inR->updateParentsCheckState();
        QCOMPARE(int(r->getCheckState()), 0);
        QCOMPARE(int(s->getCheckState()), 0);
        // Setting the state of the real folder directly reaches the shortcut without a separate
        // update call.
        r->setCheckState(2);
        QCOMPARE(int(s->getCheckState()), 2);

        // Deleting either side leaves no dangling link.
        delete x->takeChild(x->indexOf(r));
        // Deleting the real folder has reset the pointer held by the shortcut. It was taken out of
        // Users first, so its parent no longer refers to it.
        QCOMPARE(s->getLinkedCopy(), nullptr);
    }

    void paths_data()
    {
        QTest::addColumn<QStringList>("chain"); // names below the unnamed root
        QTest::addColumn<bool>("isFolder");     // kind of the last node
        QTest::addColumn<QString>("path");
        // Folder paths end in a slash and file paths do not, so the path alone shows the kind. The
        // unnamed root adds nothing, not even a leading slash.
        QTest::newRow("folder") << QStringList{"Users", "Docs"} << true << "Users/Docs/";
        QTest::newRow("file") << QStringList{"Users", "Docs", "a.txt"} << false << "Users/Docs/a.txt";
        QTest::newRow("top-level file") << QStringList{"a.txt"} << false << "a.txt";
        QTest::newRow("empty names skipped") << QStringList{"Users", "", "a"} << false << "Users/a";
        // A name can hold a whole path with its closing slash, as a cloned folder's name does, and
        // no second slash is added.
        QTest::newRow("name already ending in a slash") << QStringList{"Users/Docs/"} << true << "Users/Docs/";
    }

    void paths()
    {
        QFETCH(QStringList, chain);
        QFETCH(bool, isFolder);
        QFETCH(QString, path);
        RestoreItemData root;
        RestoreItemData* node = &root;
        for (int i = 0; i < chain.size(); ++i) {
            const bool last = i == chain.size() - 1;
            // Every node above the last is made a folder, whatever kind the row asks for.
            node = last && !isFolder ? file(node, chain.at(i)) : folder(node, chain.at(i));
        }
        QCOMPARE(node->getPath(), path);
    }

    void insertPath()
    {
        RestoreItemData root;
        // Missing folders on the way are created, and the kind, the size of 5 and the own file
        // count of 0 go to the last part only.
        root.insertPath("Users/Docs/a.txt", false, 5, 0);
        RestoreItemData* users = root.findChild("Users");
        QVERIFY(users && users->isFolder());
        RestoreItemData* docs = users->findChild("Docs");
        QVERIFY(docs && docs->isFolder());
        RestoreItemData* a = docs->findChild("a.txt");
        QVERIFY(a && !a->isFolder());
        QCOMPARE(a->getSize(), quint64(5));
        QCOMPARE(a->getParent(), docs);

        // Existing up to the last part: one new node.
        root.insertPath("/Users//Docs/Sub", true, 0, 7);
        // Empty parts from the leading and the doubled slash are skipped, so the existing Docs is
        // found again. Sub stands before a.txt because folders come first.
        QCOMPARE(childNames(docs), (QStringList{"Sub", "a.txt"}));
        QCOMPARE(docs->findChild("Sub")->getOwnFileCount(), quint64(7));

        // Existing completely: nothing changes.
        root.insertPath("Users/Docs/a.txt", false, 99, 0);
        // The second insert brought a size of 99, but a node that exists keeps its data, and no
        // duplicate is added.
        QCOMPARE(a->getSize(), quint64(5));
        QCOMPARE(docs->childCount(), 2);
        QCOMPARE(root.childCount(), 1);

        // Folders first, then files, each group in name order.
        root.insertPath("Users/z.txt", false, 1, 0);
        root.insertPath("Users/b.txt", false, 1, 0);
        root.insertPath("Users/Apps", true, 0, 0);
        QCOMPARE(childNames(users), (QStringList{"Apps", "Docs", "b.txt", "z.txt"}));

        // Dots are plain names here; nothing climbs out of the tree.
        root.insertPath("Users/../x", false, 1, 0);
        // The two dots became an ordinary folder below Users, with x inside it. Had they meant the
        // parent, x would be a second child of the root.
        QVERIFY(users->findChild(".."));
        QCOMPARE(users->findChild("..")->findChild("x")->getPath(), QString("Users/../x"));
        QCOMPARE(root.childCount(), 1);

        // A path of slashes alone holds no names, so not even an empty node is created.
        root.insertPath("///", false, 1, 0);
        QCOMPARE(root.childCount(), 1);
    }

    void clone_data()
    {
        QTest::addColumn<int>("contentState");
        QTest::addColumn<bool>("selection");
        QTest::newRow("files not loaded keep their selection") << 0 << true;
        QTest::newRow("loaded folder drops it") << 2 << false;
    }

    void clone()
    {
        QFETCH(int, contentState);
        QFETCH(bool, selection);
        RestoreItemData root;
        RestoreItemData* users = folder(&root, "Users");
        // The numbers all differ, so two constructor arguments swapped by mistake would show up in
        // the checks on the copy.
        auto* docs = new RestoreItemData("Docs", true, 42, true, 1000, 1001, 1002, "abc", 77);
        users->appendChild(docs);
        file(docs, "a.txt");
        docs->setVersionCount(3);
        docs->setShownDate(900);
        docs->setDisplayName("My Docs");
        docs->setOwnFileCount(4);
        docs->setContentState(quint32(contentState));
        // Own file count and content state must be set by now: with 0 and four files, checking
        // also turns on the own selection that the copy is expected to keep.
        docs->setCheckState(2);
        docs->setStandardLocation(QStandardPaths::DocumentsLocation);
        // Declared after the root, so it is destroyed first, while Docs still exists to have its
        // link cleared.
        RestoreItemData mirror;
        docs->setLinkedCopy(&mirror);

        std::unique_ptr<RestoreItemData> copy(docs->clone());
        // The copy has no parent to build a path from, so it carries the full path as its name:
        // "Users/Docs/" instead of "Docs".
        QCOMPARE(copy->getName(), QString("Users/Docs/"));
        QCOMPARE(copy->getSize(), quint64(42));
        QVERIFY(copy->isFolder());
        QVERIFY(copy->hasSeveralVersions());
        QCOMPARE(copy->getDate(), 1000u);
        QCOMPARE(copy->getShownDate(), 900u);
        QCOMPARE(copy->getCreationTime(), 1001u);
        QCOMPARE(copy->getModificationTime(), 1002u);
        QCOMPARE(copy->getSha256(), QString("abc"));
        QCOMPARE(copy->getTotalVersionsSize(), quint64(77));
        QCOMPARE(copy->getVersionCount(), 3u);
        QCOMPARE(copy->getDisplayName(), QString("My Docs"));
        QCOMPARE(copy->getOwnFileCount(), quint64(4));
        QCOMPARE(int(copy->getCheckState()), 2);
        QCOMPARE(int(copy->getContentState()), contentState);
        QCOMPARE(copy->isOwnSelected(), selection);
        // The copy stands alone: no parent, no children (a.txt is not copied) and no links. The
        // original keeps its link, so the mirror still names Docs as its source.
        QCOMPARE(copy->getParent(), nullptr);
        QCOMPARE(copy->childCount(), 0);
        QCOMPARE(copy->getLinkedCopy(), nullptr);
        QCOMPARE(copy->getSource(), nullptr);
        QCOMPARE(mirror.getSource(), docs);
    }

    void icons()
    {
        RestoreItemData shortcut("Documents", true, 0, false, 0, 0, 0, QString(), 0);
        shortcut.setStandardLocation(QStandardPaths::DocumentsLocation);
        RestoreItemData real("Documents", true, 0, false, 0, 0, 0, QString(), 0);
        // QIcon has no equality operator, so icons are compared by cache key. Before it is linked,
        // the folder shows the plain folder icon despite its name.
        QCOMPARE(real.getIcon().cacheKey(), IconGrabber::getFolderIcon().cacheKey());
        shortcut.setLinkedCopy(&real);
        // The real folder has no standard location of its own and takes the special icon from the
        // shortcut that is its source.
        QCOMPARE(real.getIcon().cacheKey(), IconGrabber::getSpecialFolderIcon(1).cacheKey());

        RestoreItemData pdf("cv.pdf", false, 0, false, 0, 0, 0, QString(), 0);
        QCOMPARE(pdf.getIcon().cacheKey(), IconGrabber::getFileTypeIcon("pdf").cacheKey());
        QCOMPARE(pdf.getExtension(), QString("pdf"));
        QCOMPARE(real.getExtension(), QString());
    }

    void sharedTreeTravelsThroughQueuedSignals()
    {
        // Queued connections store copies of their arguments and need these types registered under
        // their names. Registration comes first because a lookup of an unregistered name gives
        // UnknownType.
        registerRestoreItemMetaTypes();
        QVERIFY(QMetaType::type("RestoreItemDataSPtr") != QMetaType::UnknownType);
        QVERIFY(QMetaType::type("RestoreItemDataList") != QMetaType::UnknownType);
        QVERIFY(QMetaType::type("RestoreItemBatch") != QMetaType::UnknownType);
    }
};

QTEST_MAIN(TstRestoreItemData)
#include "tst_restoreitemdata.moc"
