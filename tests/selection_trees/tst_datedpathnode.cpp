/*
 * Checks the tree node behind dated paths: check states that travel up and down, paths built from
 * names, and the sorted place of a new child. Small trees are built on a root that lives on the
 * stack, and their other nodes are allocated and appended to it. Setting a state works downwards,
 * while parents change only when a child is told to update them. States are 0 for unchecked, 1 for
 * partial and 2 for checked.
 */
#include <QDir>
#include <QtTest>

#include "selection/datedpathnode.h"

namespace {

// The state is set while the node has neither children nor a parent, so it touches no other node.
DatedPathNode* add(DatedPathNode* parent, const QString& name, bool isFolder, quint8 state = 0)
{
    auto* node = new DatedPathNode;
    node->setName(name);
    node->setFolder(isFolder);
    node->setCheckState(state);
    parent->appendChild(node);
    return node;
}

} // namespace

class TstDatedPathNode : public QObject
{
    Q_OBJECT
private slots:
    void parentsDerive_data()
    {
        QTest::addColumn<QList<int>>("children");
        QTest::addColumn<int>("derived");
        QTest::newRow("all checked") << QList<int>{2, 2} << 2;
        QTest::newRow("all unchecked") << QList<int>{0, 0} << 0;
        QTest::newRow("mixed") << QList<int>{2, 0} << 1;
        // A single partial child must not count as checked, although there is no second child to
        // differ from it.
        QTest::newRow("one partial") << QList<int>{1} << 1;
        QTest::newRow("partial and unchecked") << QList<int>{0, 1} << 1;
    }

    void parentsDerive()
    {
        QFETCH(QList<int>, children);
        QFETCH(int, derived);
        DatedPathNode root;
        DatedPathNode* parent = add(&root, "Drive", true);
        DatedPathNode* last = nullptr;
        for (int i = 0; i < children.size(); ++i)
            last = add(parent, QString("f%1").arg(i), false, quint8(children.at(i)));
        // One call on the last child is enough, because the parent derives its state from all its
        // children, whose states are already set.
        last->updateParentsCheckState();
        QCOMPARE(int(parent->getCheckState()), derived);
        QCOMPARE(int(root.getCheckState()), derived); // up to the root
    }

    void nodeWithoutChildrenDerivesChecked()
    {
        DatedPathNode parent;
        DatedPathNode orphan; // knows its parent but is not among its children
        // Sets one direction of the link only. The parent's own list stays empty, and with no
        // child that is not checked it derives 2.
        orphan.setParent(&parent);
        orphan.updateParentsCheckState();
        QCOMPARE(int(parent.getCheckState()), 2);
    }

    void checkStatesPushDown_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("descendants");
        QTest::newRow("checked") << 2 << 2;
        QTest::newRow("unchecked") << 0 << 0;
        // The descendants start as checked, so a 2 here means that the partial state left them
        // untouched.
        QTest::newRow("partial stays on the node") << 1 << 2;
    }

    void checkStatesPushDown()
    {
        QFETCH(int, state);
        QFETCH(int, descendants);
        DatedPathNode root;
        DatedPathNode* a = add(&root, "a", true, 2);
        DatedPathNode* b = add(a, "b.txt", false, 2);
        root.setCheckState(quint8(state));
        QCOMPARE(int(root.getCheckState()), state);
        QCOMPARE(int(a->getCheckState()), descendants);
        QCOMPARE(int(b->getCheckState()), descendants);
    }

    void pathsAndExtensions()
    {
        DatedPathNode root;
        root.setName("/home/u/Drive");
        root.setFolder(true);
        DatedPathNode* docs = add(&root, "Docs", true);
        DatedPathNode* report = add(docs, "report.final.pdf", false);
        const QString sep = QDir::separator();
        QCOMPARE(report->getPath(), "/home/u/Drive" + sep + "Docs" + sep + "report.final.pdf");
        // The extension is what follows the last dot, so "final" is not part of it. A folder has
        // none.
        QCOMPARE(report->getExtension(), QString("pdf"));
        QCOMPARE(docs->getExtension(), QString());

        // The root's name is the separator itself, so joining must not add a second one: the
        // result is "/etc" and not "//etc" where the separator is a slash.
        DatedPathNode fsRoot;
        fsRoot.setName(sep);
        QCOMPARE(add(&fsRoot, "etc", true)->getPath(), sep + "etc");
    }

    void insertPositions()
    {
        DatedPathNode root;
        // Folders and files arrive mixed and out of order. The positions come out as 0 for b.txt,
        // 0 for Zed, 1 for a.txt, 0 for Apps and 4 for c.txt.
        const QList<QPair<QString, bool>> arrivals{
            {"b.txt", false}, {"Zed", true}, {"a.txt", false}, {"Apps", true}, {"c.txt", false}};
        for (const auto& arrival : arrivals) {
            auto* node = new DatedPathNode;
            node->setName(arrival.first);
            node->setFolder(arrival.second);
            // The position is worked out from the children already there, so it has to be asked
            // for again with each new node.
            root.insertChild(root.getInsertPosition(node), node);
        }
        QStringList names;
        for (const DatedPathNode* child : root.getChildren())
            names << child->getName();
        QCOMPARE(names, (QStringList{"Apps", "Zed", "a.txt", "b.txt", "c.txt"}));
        QCOMPARE(root.child(2)->getParent(), &root);
    }
};

QTEST_MAIN(TstDatedPathNode)
#include "tst_datedpathnode.moc"
