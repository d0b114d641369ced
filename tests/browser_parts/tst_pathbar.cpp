// The path bar: the narrowing walk over entry widths, the model's entries for a folder, the
// range its dataChanged reports, and the delegate's presses.

#include <QMouseEvent>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

#include "gui/filebrowser/pathdelegate.h"
#include "gui/guiutils.h"
#include "gui/models/fileitemrole.h"
#include "gui/models/pathmodel.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "paintrecorder.h"
#include "platform/linux/icongrabber.h"

using IntList = QList<int>;
Q_DECLARE_METATYPE(IntList)

namespace {

// root -> A -> B -> C -> D, named by NameRole; returns D.
QModelIndex makeChain(QStandardItemModel& model, const QStringList& names)
{
    // Each new item becomes the parent of the next, so every name adds one level below the one
    // before. An empty list leaves parent at the invisible root, which stands for the invalid
    // index, hence the separate case in the return. The items belong to the model, so the returned
    // index is good only while the model lives.
    QStandardItem* parent = model.invisibleRootItem();
    for (const QString& name : names) {
        auto* item = new QStandardItem;
        item->setData(name, FileItemRole::NameRole);
        parent->appendRow(item);
        parent = item;
    }
    return parent == model.invisibleRootItem() ? QModelIndex() : parent->index();
}

IntList shownWidths(const PathModel& model)
{
    // Reads the widths back through the role, as a delegate would, instead of calling fitWidths()
    // again. Position 0 of the list is the root.
    IntList widths;
    for (int row = 0; row < model.rowCount(); ++row)
        widths << model.index(row).data(PathModel::PathWidthRole).toInt();
    return widths;
}

} // namespace

class TestPathBar : public QObject
{
    Q_OBJECT
    gui_test::GuiTestLook m_look;

private slots:
    void initTestCase()
    {
        IconGrabber::init();
        m_look.installStandardLookWithSkin();
    }

    void fitWidths_data()
    {
        // The column shown is the expected result, and lastRow the highest row the fit changed, or
        // 0 when the entries keep their full widths. A total equal to the width still fits, as in
        // the rows that offer exactly 112 and 336.
        QTest::addColumn<IntList>("full");
        QTest::addColumn<int>("width");
        QTest::addColumn<IntList>("shown");
        QTest::addColumn<int>("lastRow");
        // Entry 0 is the root (16 px); every entry takes 18 px beside its text.
        const IntList two{16, 60};       // total 112
        const IntList three{16, 60, 80}; // total 210
        const IntList five{16, 60, 50, 40, 80}; // total 336
        QTest::newRow("2 wide") << two << 112 << IntList{16, 60} << 0;
        QTest::newRow("2 slightly narrow") << two << 100 << IntList{16, 10} << 1;
        // Neither the root nor the ellipsis gives way any further: 16 + 10 + 2 * 18 = 62 remains,
        // although 20 is offered.
        QTest::newRow("2 very narrow") << two << 20 << IntList{16, 10} << 1;
        QTest::newRow("3 wide") << three << 300 << three << 0;
        // Folding the middle entry from 60 to 10 takes the total from 210 to 160, which fits into
        // 180, so the last entry is left alone.
        QTest::newRow("3 fold only") << three << 180 << IntList{16, 10, 80} << 1;
        // After the fold 160 is still 10 too many, and the last entry gives up exactly that: 80
        // becomes 70.
        QTest::newRow("3 slightly narrow") << three << 150 << IntList{16, 10, 70} << 2;
        QTest::newRow("3 very narrow") << three << 50 << IntList{16, 10, 30} << 2;
        QTest::newRow("5 wide") << five << 336 << five << 0;
        QTest::newRow("5 A folds") << five << 320 << IntList{16, 10, 50, 40, 80} << 1;
        // Folding A gives 286, still over 270. A then disappears together with its 18 px and B
        // takes over the ellipsis: 16 + 10 + 40 + 80 + 4 * 18 = 218.
        QTest::newRow("5 A hidden, B folds") << five << 270 << IntList{16, 0, 10, 40, 80} << 2;
        // From 218 the entries after the ellipsis shrink in row order: C gives 10 and stops at its
        // floor of 30, then D gives the remaining 8.
        QTest::newRow("5 slightly narrow") << five << 200 << IntList{16, 0, 10, 30, 72} << 4;
        QTest::newRow("5 very narrow") << five << 50 << IntList{16, 0, 10, 30, 30} << 4;
        // The floor of 30 limits shrinking but does not widen anything: C starts at 25 and stays
        // there.
        QTest::newRow("30 px entry kept") << IntList{16, 60, 50, 25, 80} << 100 << IntList{16, 0, 10, 25, 30} << 4;
        // A fold sets the width to 10 even where the text is narrower, so the total grows here
        // from 57 to 62.
        QTest::newRow("narrow entry still folds to 10") << IntList{16, 5} << 30 << IntList{16, 10} << 1;
        QTest::newRow("root alone") << IntList{16} << 0 << IntList{16} << 0;
    }
    void fitWidths()
    {
        QFETCH(IntList, full);
        QFETCH(int, width);
        QFETCH(IntList, shown);
        QFETCH(int, lastRow);
        IntList result{1, 2, 3}; // stale values are replaced
        // The metrics are the room beside each text (18), the width of a folded entry (10) and the
        // floor for shrinking (30).
        QCOMPARE(PathModel::fitWidths(full, result, width, PathModel::FitMetrics{18, 10, 30}), lastRow);
        QCOMPARE(result, shown);
    }

    void entriesOfAFolder()
    {
        QStandardItemModel tree;
        const QModelIndex d = makeChain(tree, {"Alpha", "Bravo", "Charlie Folder", "Delta Folder"});
        PathModel model;
        QCOMPARE(model.rowCount(), 1);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.setPath(d);
        QCOMPARE(resets.count(), 1);
        QCOMPARE(model.rowCount(), 5);
        // The expected widths are measured with this font instead of being written as numbers, so
        // the check holds for whatever font the machine supplies.
        const QFont font = GuiUtils::createFont(11, false, false);
        QStringList names;
        for (int row = 0; row < 5; ++row)
            names << model.index(row).data(PathModel::NameRole).toString();
        QCOMPARE(names, QStringList({"", "Alpha", "Bravo", "Charlie Folder", "Delta Folder"}));
        QCOMPARE(shownWidths(model), IntList({16, GuiUtils::textWidth("Alpha", font), GuiUtils::textWidth("Bravo", font),
                                               GuiUtils::textWidth("Charlie Folder", font),
                                               GuiUtils::textWidth("Delta Folder", font)}));
        // The root entry carries the invalid index; each later row carries the folder at that
        // depth of the chain.
        QVERIFY(!model.index(0).data(PathModel::PathIndexRole).toModelIndex().isValid());
        QCOMPARE(model.index(4).data(PathModel::PathIndexRole).toModelIndex(), d);
        QCOMPARE(model.index(1).data(PathModel::PathIndexRole).toModelIndex(), tree.index(0, 0));
        QCOMPARE(model.index(0).data(Qt::SizeHintRole).toSize(), QSize(16 + 18, 26));
        QVERIFY(!qvariant_cast<QIcon>(model.index(3).data(PathModel::PathIconRole)).isNull());
        QVERIFY(!model.index(5).data(PathModel::NameRole).isValid());

        // Narrowed to nothing: A hidden (size 0), B the ellipsis, C and D at 30 px.
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        model.onWidthChanged(40);
        QCOMPARE(shownWidths(model), IntList({16, 0, 10, 30, 30}));
        // A hidden entry gives up the 18 px beside its text as well, while the folded one keeps
        // them: 10 + 18 = 28.
        QCOMPARE(model.index(1).data(Qt::SizeHintRole).toSize(), QSize(0, 26));
        QCOMPARE(model.index(2).data(Qt::SizeHintRole).toSize(), QSize(28, 26));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).toModelIndex().row(), 0);
        QCOMPARE(changes.at(0).at(1).toModelIndex().row(), 4);

        // Wide enough again: every entry gets its full width back, and the range is row 0 alone.
        model.onWidthChanged(10000);
        QCOMPARE(shownWidths(model).mid(1), IntList({GuiUtils::textWidth("Alpha", font), GuiUtils::textWidth("Bravo", font),
                                                     GuiUtils::textWidth("Charlie Folder", font),
                                                     GuiUtils::textWidth("Delta Folder", font)}));
        QCOMPARE(changes.at(1).at(1).toModelIndex().row(), 0);

        // An invalid path takes the bar back to the single root entry it had when built.
        model.setPath(QModelIndex());
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(shownWidths(model), IntList({16}));
    }

    void pressesReportTheEntry()
    {
        QStandardItemModel tree;
        const QModelIndex d = makeChain(tree, {"Alpha", "Bravo"});
        PathModel model;
        model.setPath(d);
        PathDelegate delegate;
        QSignalSpy spy(&delegate, &PathDelegate::currentFolderChanged);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 40, 26);
        // The events go straight to editorEvent(), so no view has to be shown and the row is
        // chosen by the index alone.
        const auto send = [&](QEvent::Type type, Qt::MouseButton button, int row) {
            QMouseEvent event(type, QPointF(5, 5), button, button, Qt::NoModifier);
            delegate.editorEvent(&event, &model, option, model.index(row));
        };
        // Neither a right press nor a left release may report an entry; the signal belongs to the
        // left press.
        send(QEvent::MouseButtonPress, Qt::RightButton, 1);
        send(QEvent::MouseButtonRelease, Qt::LeftButton, 1);
        QCOMPARE(spy.count(), 0);
        send(QEvent::MouseButtonPress, Qt::LeftButton, 0);
        send(QEvent::MouseButtonPress, Qt::LeftButton, 2);
        QCOMPARE(spy.count(), 2);
        // The signal carries the bar's own index. A receiver gets the folder by reading
        // PathIndexRole from it, which gives the invalid index for the root.
        QVERIFY(!spy.at(0).at(0).toModelIndex().data(PathModel::PathIndexRole).toModelIndex().isValid());
        QCOMPARE(spy.at(1).at(0).toModelIndex().data(PathModel::PathIndexRole).toModelIndex(), d);
    }
    // Folded entries show the ellipsis, hidden ones nothing; every painted entry has its arrow.
    void foldedAndHiddenEntriesPainted()
    {
        QStandardItemModel tree;
        const QModelIndex d = makeChain(tree, {"Alpha", "Bravo", "Charlie Folder", "Delta Folder"});
        PathModel model;
        model.setPath(d);
        model.onWidthChanged(40);
        PathDelegate delegate;
        QStringList texts;
        QList<int> arrows;
        // A new recorder for each row keeps the texts and shape counts of the rows apart. The
        // rectangle comes from the size hint, so the hidden row is painted into one of zero width.
        for (int row = 0; row < model.rowCount(); ++row) {
            QStyleOptionViewItem option;
            option.rect = QRect(QPoint(0, 0), model.index(row).data(Qt::SizeHintRole).toSize());
            PaintRecorder recorder;
            QPainter painter(&recorder);
            delegate.paint(&painter, option, model.index(row));
            painter.end();
            texts << recorder.textStrings().join('|');
            arrows << recorder.shapes;
        }
        QCOMPARE(texts.mid(0, 3), QStringList({"", "", QString(QChar(0x2026))}));
        // At 30 px the name is cut at its end, so its first letters stay in front of the ellipsis.
        QVERIFY(texts.at(3).startsWith("Ch") && texts.at(3).endsWith(QChar(0x2026)));
        QCOMPARE(arrows, QList<int>({1, 0, 1, 1, 1}));
    }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in a .cpp and
// not in a header.
ORV_GUI_TEST_MAIN(TestPathBar)
#include "tst_pathbar.moc"
