// The drive tree model fed by drive notices, its delegate and the drop indicator style.
#include <QCommonStyle>
#include <QDir>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPicture>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyleOption>
#include <QtTest>

#include "driveviewtestkit.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "gui/skin/delegateiconcache.h"
#include "gui/views/drive/drivedelegate.h"
#include "gui/views/drive/drivemodel.h"
#include "gui/views/drive/orvdropindicatorstyle.h"
#include "ipc/ipccommunicator.h"
#include "ipc/ipcrecordkeys.h"
#include "selection/datedpathnode.h"


using namespace drive_view_test;

namespace {

using Key = DriveNotificationKey::Key;

DriveNotification notice(int flags, const QVariant& path, const QMap<quint8, QVariant>& keys = {})
{
    DriveNotification n = keys;
    n.insert(DriveNotificationKey::Flags, flags);
    n.insert(DriveNotificationKey::Path, path);
    return n;
}

// "name" for a file, "name/" for a folder, children in brackets.
QString dump(const DatedPathNode* node)
{
    QStringList parts;
    for (const DatedPathNode* child : node->getChildren()) {
        QString text = child->getName() + (child->isFolder() ? "/" : "");
        if (child->childCount())
            text += "[" + dump(child) + "]";
        parts << text;
    }
    return parts.join(' ');
}

// Every structural and cell signal as text: "+parent@row", "-parent@row", "~columnId", "reset".
class SignalLog : public QObject
{
public:
    explicit SignalLog(DriveModel* model) : m_model(model)
    {
        connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& p, int first, int last) {
            entries << QStringLiteral("+%1@%2").arg(name(p)).arg(first) + (last != first ? "!" : "");
        });
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex& p, int first, int) {
            entries << QStringLiteral("-%1@%2").arg(name(p)).arg(first);
        });
        connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& a, const QModelIndex& b) {
            entries << (a.isValid() && a == b ? "~" + QString::number(a.data(DriveModel::ColumnIdRole).toInt())
                                              : QStringLiteral("~all"));
        });
        connect(model, &QAbstractItemModel::modelReset, this, [this] { entries << QStringLiteral("reset"); });
    }
    QString name(const QModelIndex& p) const { return p.isValid() ? m_model->nodeOf(p)->getName() : QString(); }
    QStringList entries;

private:
    DriveModel* m_model;
};

// Records the mouse states the delegate writes.
class RecordingModel : public DriveModel
{
public:
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role == MouseStateRole)
            states << value.toInt();
        return DriveModel::setData(index, value, role);
    }
    QList<int> states;
};

// Records what the proxy hands its base style for the drop indicator.
class RecordingStyle : public QCommonStyle
{
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget*) const override
    {
        element_ = element;
        rect = option->rect;
        opacity = painter->opacity();
        pen = painter->pen();
    }
    mutable PrimitiveElement element_ = PE_CustomBase;
    mutable QRect rect;
    mutable double opacity = 0;
    mutable QPen pen;
};

const QRect kCell(0, 0, 300, 40);

} // namespace

class TestDriveModel : public QObject
{
    Q_OBJECT
    gui_test::GuiTestLook m_look;
    IpcCommunicator* m_ipc = nullptr;
    QString m_root;

    // A connected model over the fixture: docs/ with a.txt, b.txt and the empty folder zeta/.
    std::unique_ptr<DriveModel> connectedModel(DriveModel* model = nullptr)
    {
        std::unique_ptr<DriveModel> m(model ? model : new DriveModel);
        emit m_ipc->connected();
        return m;
    }

    void feedState(const DriveNotificationList& list) { emit m_ipc->driveCurrentState(list); }
    void feed(const DriveNotificationList& list) { emit m_ipc->driveNotifications(list); }

    QModelIndex cell(DriveModel& model, int row, uint columnId, const QModelIndex& parent = QModelIndex())
    {
        return model.index(row, model.columnIndex(columnId), parent);
    }

    // Press and release at the given points of one cell; the mouse states written in between.
    void click(DriveDelegate& delegate, DriveModel& model, const QModelIndex& index, const QPoint& press,
               const QPoint& release, Qt::MouseButton button = Qt::LeftButton)
    {
        QStyleOptionViewItem option;
        option.rect = kCell;
        QMouseEvent down(QEvent::MouseButtonPress, press, button, button, Qt::NoModifier);
        delegate.editorEvent(&down, &model, option, index);
        QMouseEvent up(QEvent::MouseButtonRelease, release, button, Qt::NoButton, Qt::NoModifier);
        delegate.editorEvent(&up, &model, option, index);
    }

    void move(DriveDelegate& delegate, DriveModel& model, const QModelIndex& index, const QPoint& pos)
    {
        QStyleOptionViewItem option;
        option.rect = kCell;
        QMouseEvent event(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        delegate.editorEvent(&event, &model, option, index);
    }

    QRect painted(DriveDelegate& delegate, const QModelIndex& index)
    {
        QPicture picture;
        QPainter painter(&picture);
        QStyleOptionViewItem option;
        option.rect = kCell;
        delegate.paint(&painter, option, index);
        painter.end();
        return picture.boundingRect();
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<DriveNotificationList>("DriveNotificationList");
        qRegisterMetaType<Qt::Orientation>();
        m_look.installStandardLookWithSkin();
        m_look.install(new DelegateIconCache);
        m_ipc = m_look.install(new IpcCommunicator(nullptr, 50));
        m_root = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        QVERIFY(QDir().mkpath(m_root + "/docs"));
        QVERIFY(QDir().mkpath(m_root + "/zeta"));
        QVERIFY(QDir().mkpath(m_root + "/a/b"));
        QVERIFY(writeFile(m_root + "/docs/a.txt", "aaa"));
        QVERIFY(writeFile(m_root + "/b.txt", "bb"));
        QVERIFY(writeFile(m_root + "/a/b/c.txt", "c"));
    }

    void connectReRootsAndDisconnectKeeps()
    {
        auto model = connectedModel();
        feedState({stateRecord("b.txt")});
        QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
        emit m_ipc->disconnected();
        QCOMPARE(dump(model->rootNode()), QString("b.txt"));
        emit m_ipc->connected();
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model->rootNode()->getName(), QDir::toNativeSeparators(m_root));
        QCOMPARE(model->rowCount(), 0);
    }

    void wholeStateAppendsInOrderAndAddsUp()
    {
        auto model = connectedModel();
        SignalLog log(model.get());
        // b.txt before the folder stays above it; docs is a folder because a part follows.
        feedState({stateRecord("b.txt", 1, true), stateRecord("docs/a.txt", 2, false, false, true),
                   stateRecord("gone.txt", 0)});
        feedState({stateRecord("zeta", 0, false, true), stateRecord("b.txt", 0)});
        QCOMPARE(log.entries, QStringList({"reset", "reset"}));
        QCOMPARE(dump(model->rootNode()), QString("b.txt docs/[a.txt] gone.txt zeta/"));

        const QModelIndex b = model->index(0, 0);
        QCOMPARE(b.data(DriveModel::SizeRole).value<quint64>(), quint64(2));
        QCOMPARE(b.data(DriveModel::StatusRole).toInt(), 0);
        QCOMPARE(b.data(DriveModel::HasLinkRole).toBool(), false);
        const QModelIndex a = model->index(0, 0, model->index(1, 0));
        QCOMPARE(a.data(DriveModel::NameRole).toString(), QString("a.txt"));
        QCOMPARE(a.data(DriveModel::StatusRole).toInt(), 2);
        QCOMPARE(a.data(DriveModel::HasVersionsRole).toBool(), true);
        QCOMPARE(a.data(DriveModel::SizeRole).value<quint64>(), quint64(3));
        QVERIFY(a.data(DriveModel::IsFolderRole).toBool() == false);
        QVERIFY(!a.data(DriveModel::DateTextRole).toString().isEmpty());
        QCOMPARE(a.parent(), model->index(1, 0));
        // Gone from disk: size 0, no date, no folder.
        const DatedPathNode* gone = model->nodeOf(model->index(2, 0));
        QCOMPARE(gone->getSize(), quint64(0));
        QVERIFY(!gone->getDate().isValid());
        QVERIFY(!gone->isFolder());
        const QModelIndex zeta = model->index(3, 5);
        QCOMPARE(zeta.data(DriveModel::ColumnIdRole).toInt(), 9);
        QCOMPARE(zeta.data(DriveModel::HasCollaboratorsRole).toBool(), true);
        QCOMPARE(zeta.data(DriveModel::IsFolderRole).toBool(), true);
        QVERIFY(!qvariant_cast<QIcon>(zeta.data(DriveModel::IconRole)).isNull());
        QVERIFY(!zeta.data(Qt::DisplayRole).isValid());
        QVERIFY(!model->data(QModelIndex(), DriveModel::NameRole).isValid());
    }

    void notices_data()
    {
        QTest::addColumn<DriveNotificationList>("list");
        QTest::addColumn<QString>("tree");
        QTest::addColumn<QStringList>("signals_");
        const QString start = "b.txt docs/[a.txt]";
        QTest::newRow("nested create, one insertion each, folders first")
            << DriveNotificationList{notice(9, "a/b/c.txt", {{Key::Status, 1}})}
            << "a/[b/[c.txt]] b.txt docs/[a.txt]" << QStringList{"+@0", "+a@0", "+b@0", "~8"};
        QTest::newRow("folders before files")
            << DriveNotificationList{notice(1, "zeta"), notice(1, "c.txt")} << "zeta/ b.txt docs/[a.txt] c.txt"
            << QStringList{"+@0", "+@3"};
        QTest::newRow("flags 0 only makes the path") << DriveNotificationList{notice(0, "docs/new.txt")}
                                                    << "b.txt docs/[a.txt new.txt]" << QStringList{"+docs@1"};
        QTest::newRow("removal with other bits only removes")
            << DriveNotificationList{notice(2 | 8 | 16 | 4, "docs/a.txt", {{Key::Status, 2}})} << "b.txt docs/"
            << QStringList{"-docs@0"};
        QTest::newRow("removal takes the subtree") << DriveNotificationList{notice(2, "docs")} << "b.txt"
                                                   << QStringList{"-@1"};
        QTest::newRow("removal of an unknown path") << DriveNotificationList{notice(2, "q/r.txt")}
                                                    << "b.txt docs/[a.txt] q" << QStringList{"+@2", "+q@0", "-q@0"};
        QTest::newRow("removal of the root") << DriveNotificationList{notice(2, "")} << start << QStringList{};
        QTest::newRow("bits in order") << DriveNotificationList{notice(4 | 8 | 16 | 32 | 64, "b.txt")} << start
                                       << QStringList{"~9", "~9", "~8", "~3", "~0", "~3"};
        QTest::newRow("separators dropped, bytes path")
            << DriveNotificationList{notice(8, QByteArray("/docs//a.txt/"), {{Key::Status, 1}})} << start
            << QStringList{"~8"};
        QTest::newRow("utf-8 bytes") << DriveNotificationList{notice(1, QString("docs/\u00e9t\u00e9.txt").toUtf8())}
                                     << QString("b.txt docs/[a.txt \u00e9t\u00e9.txt]") << QStringList{"+docs@1"};
        QTest::newRow("climbing paths ignored")
            << DriveNotificationList{notice(1, "../x"), notice(1, "docs/./y"), notice(2, "docs/../../b.txt"),
                                     notice(2, "..")}
            << start << QStringList{};
    }

    void notices()
    {
        QFETCH(DriveNotificationList, list);
        QFETCH(QString, tree);
        QFETCH(QStringList, signals_);
        auto model = connectedModel();
        feedState({stateRecord("b.txt"), stateRecord("docs"), stateRecord("docs/a.txt")});
        SignalLog log(model.get());
        if (QByteArray(QTest::currentDataTag()) == "climbing paths ignored") {
            for (int i = 0; i < list.size(); ++i)
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression("relative part ignored"));
        }
        feed(list);
        QCOMPARE(dump(model->rootNode()), tree);
        QCOMPARE(log.entries, signals_);
    }

    void noticeValuesAndMissingKeys()
    {
        auto model = connectedModel();
        feedState({stateRecord("b.txt", 1, true, true, true)});
        feed({notice(8 | 16 | 32 | 64, "b.txt", {{Key::Status, 258}})});
        const QModelIndex b = model->index(0, 0);
        QCOMPARE(b.data(DriveModel::StatusRole).toInt(), 2);
        QCOMPARE(b.data(DriveModel::HasLinkRole).toBool(), false);
        QCOMPARE(b.data(DriveModel::HasCollaboratorsRole).toBool(), false);
        QCOMPARE(b.data(DriveModel::HasVersionsRole).toBool(), false);
        QVERIFY(writeFile(m_root + "/b.txt", "longer"));
        feed({notice(4, "b.txt")});
        QCOMPARE(b.data(DriveModel::SizeRole).value<quint64>(), quint64(6));
        QVERIFY(writeFile(m_root + "/b.txt", "bb"));
    }

    void checkStatesAndHeader()
    {
        auto model = connectedModel();
        feedState({stateRecord("docs/a.txt"), stateRecord("docs/x.txt"), stateRecord("b.txt")});
        const QModelIndex docs = model->index(0, 0);
        const QModelIndex a = model->index(0, 0, docs);
        QSignalSpy header(model.get(), &QAbstractItemModel::headerDataChanged);
        QVERIFY(model->setData(a, 2, DriveModel::CheckStateRole));
        QCOMPARE(docs.data(DriveModel::CheckStateRole).toInt(), 1);
        QCOMPARE(model->headerData(0, Qt::Horizontal, DriveModel::CheckStateRole).toInt(), 1);
        QCOMPARE(header.count(), 1);

        SignalLog log(model.get());
        QVERIFY(model->setHeaderData(0, Qt::Horizontal, 1, DriveModel::CheckStateRole));
        QCOMPARE(log.entries, QStringList{"~all"});
        for (const QModelIndex& i : {docs, a, model->index(1, 0, docs), model->index(1, 0)})
            QCOMPARE(i.data(DriveModel::CheckStateRole).toInt(), 2);
        QVERIFY(model->setHeaderData(0, Qt::Horizontal, 0, DriveModel::CheckStateRole));
        for (const QModelIndex& i : {docs, a, model->index(1, 0)})
            QCOMPARE(i.data(DriveModel::CheckStateRole).toInt(), 0);
        QVERIFY(!model->setHeaderData(1, Qt::Horizontal, true, Qt::UserRole + 23));
        QVERIFY(!model->setHeaderData(0, Qt::Vertical, 1, DriveModel::CheckStateRole));
        QVERIFY(!model->headerData(0, Qt::Vertical, Qt::DisplayRole).isValid());
        QCOMPARE(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Name"));
    }

    void flagsMouseStateAndDrops()
    {
        auto model = connectedModel();
        feedState({stateRecord("docs"), stateRecord("b.txt")});
        QCOMPARE(model->flags(QModelIndex()), Qt::ItemFlags(Qt::ItemIsDropEnabled));
        QCOMPARE(model->flags(model->index(1, 0)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        QCOMPARE(model->flags(model->index(0, 0)), Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDropEnabled);

        QVERIFY(model->setData(model->index(1, 3), 1, DriveModel::MouseStateRole));
        for (int row = 0; row < 2; ++row)
            QCOMPARE(model->index(row, 0).data(DriveModel::MouseStateRole).toInt(), 1);
        QVERIFY(!model->setData(model->index(1, 3), 1, Qt::DisplayRole));

        QMimeData urls;
        urls.setUrls({QUrl::fromLocalFile("/tmp/x")});
        QMimeData text;
        text.setText("x");
        QVERIFY(model->canDropMimeData(&urls, Qt::CopyAction, -1, -1, QModelIndex()));
        QVERIFY(!model->canDropMimeData(&text, Qt::CopyAction, -1, -1, QModelIndex()));
        SignalLog log(model.get());
        QVERIFY(model->dropMimeData(&urls, Qt::CopyAction, 0, 0, model->index(0, 0)));
        QVERIFY(log.entries.isEmpty());
        QCOMPARE(dump(model->rootNode()), QString("docs/ b.txt"));
    }

    // A new node may take a freed node's address: it must not come up hovered.
    void hoverForgottenWithItsNode()
    {
        auto model = connectedModel();
        feedState({stateRecord("docs/a.txt")});
        const QModelIndex a = model->index(0, 0, model->index(0, 0));
        QVERIFY(model->setData(a, true, DriveModel::HoveredRowRole));
        QVERIFY(a.data(DriveModel::HoveredRowRole).toBool());
        QVERIFY(!model->index(0, 0).data(DriveModel::HoveredRowRole).toBool());
        feed({notice(2, "docs"), notice(1, "docs/a.txt")});
        QVERIFY(!model->index(0, 0, model->index(0, 0)).data(DriveModel::HoveredRowRole).toBool());

        QVERIFY(model->setData(model->index(0, 0), true, DriveModel::HoveredRowRole));
        feedState({});
        QVERIFY(!model->index(0, 0).data(DriveModel::HoveredRowRole).toBool());
    }

    void delegateClicks_data()
    {
        QTest::addColumn<uint>("column");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QString>("release");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("emitted");
        QTest::addColumn<QList<int>>("states");
        // Rows: "folder" has neither link nor collaborators, "shared" has both, "file" neither.
        QTest::newRow("check box click") << 1u << "check" << "check" << "file" << "selectionChanged" << QList<int>{1, 2};
        QTest::newRow("check box release outside") << 1u << "check" << "corner" << "file" << "" << QList<int>{1, 0};
        QTest::newRow("check box press outside") << 1u << "corner" << "check" << "file" << "" << QList<int>{0, 2};
        QTest::newRow("date click") << 3u << "centre" << "centre" << "file" << "prevVersionsClicked"
                                    << QList<int>{1, 2};
        QTest::newRow("date release outside") << 3u << "centre" << "outside" << "file" << "" << QList<int>{1, 0};
        QTest::newRow("collaborate button") << 9u << "collab" << "collab" << "folder" << "collaborateClicked"
                                            << QList<int>{1, 2};
        QTest::newRow("view users") << 9u << "collab" << "collab" << "shared" << "viewUsersClicked" << QList<int>{1, 2};
        QTest::newRow("share link button") << 9u << "link" << "link" << "folder" << "shareLinkClicked"
                                           << QList<int>{1, 2};
        QTest::newRow("view link") << 9u << "link" << "link" << "shared" << "viewLinkClicked" << QList<int>{1, 2};
        QTest::newRow("file row has no collaborate area") << 9u << "collab" << "collab" << "file" << ""
                                                          << QList<int>{1, 0};
        QTest::newRow("file row share link") << 9u << "link" << "link" << "file" << "shareLinkClicked"
                                             << QList<int>{1, 2};
        QTest::newRow("press and release in different areas") << 9u << "collab" << "link" << "folder" << ""
                                                              << QList<int>{1, 2};
        QTest::newRow("sharing cell outside both") << 9u << "corner" << "corner" << "folder" << "" << QList<int>{0, 0};
        QTest::newRow("name column") << 7u << "centre" << "centre" << "file" << "" << QList<int>{};
    }

    void delegateClicks()
    {
        QFETCH(uint, column);
        QFETCH(QString, press);
        QFETCH(QString, release);
        QFETCH(QString, row);
        QFETCH(QString, emitted);
        QFETCH(QList<int>, states);
        auto* recording = new RecordingModel;
        auto model = connectedModel(recording);
        QDir().mkpath(m_root + "/folder");
        QDir().mkpath(m_root + "/shared");
        feedState({stateRecord("folder"), stateRecord("shared", 0, true, true), stateRecord("file.txt")});
        const int r = row == "folder" ? 0 : row == "shared" ? 1 : 2;
        const QModelIndex index = cell(*model, r, column);
        DriveDelegate delegate;
        delegate.setModel(model.get());
        auto point = [&](const QString& where) {
            if (where == "check")
                return delegate.checkBoxArea(kCell).center();
            if (where == "collab")
                return delegate.collaborateArea(kCell, index).center();
            if (where == "link")
                return delegate.linkArea(kCell, index).center();
            if (where == "centre")
                return kCell.center();
            if (where == "outside")
                return QPoint(kCell.center().x(), kCell.bottom() + 5);
            return QPoint(kCell.right(), kCell.bottom());
        };
        const QList<const char*> names{"selectionChanged", "viewUsersClicked", "viewLinkClicked",
                                       "collaborateClicked", "shareLinkClicked", "prevVersionsClicked"};
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (const char* name : names)
            spies.emplace_back(new QSignalSpy(&delegate, (QByteArray("2") + name + "(QModelIndex)").constData()));
        recording->states.clear();
        const int checkBefore = index.data(DriveModel::CheckStateRole).toInt();
        click(delegate, *model, index, point(press), point(release));
        QStringList fired;
        for (int i = 0; i < names.size(); ++i) {
            if (!spies[i]->isEmpty()) {
                fired << names[i];
                QCOMPARE(spies[i]->first().first().value<QModelIndex>(), index);
            }
        }
        QCOMPARE(fired.join(','), emitted);
        QCOMPARE(recording->states, states);
        QCOMPARE(index.data(DriveModel::CheckStateRole).toInt(),
                 emitted == "selectionChanged" ? (checkBefore == 0 ? 2 : 0) : checkBefore);
        QVERIFY(delegate.pressedArea().isNull());
    }

    void delegateToggleAndRightButton()
    {
        auto model = connectedModel();
        feedState({stateRecord("b.txt")});
        const QModelIndex box = cell(*model, 0, 1);
        DriveDelegate delegate;
        delegate.setModel(model.get());
        QSignalSpy changed(&delegate, &DriveDelegate::selectionChanged);
        const QPoint in = delegate.checkBoxArea(kCell).center();
        QVERIFY(model->setData(box, 1, DriveModel::CheckStateRole));
        click(delegate, *model, box, in, in);
        QCOMPARE(box.data(DriveModel::CheckStateRole).toInt(), 0);
        click(delegate, *model, box, in, in);
        QCOMPARE(box.data(DriveModel::CheckStateRole).toInt(), 2);
        click(delegate, *model, box, in, in, Qt::RightButton);
        QCOMPARE(box.data(DriveModel::CheckStateRole).toInt(), 2);
        QCOMPARE(changed.count(), 2);
    }

    void delegateHoverAndLooks()
    {
        auto model = connectedModel();
        QDir().mkpath(m_root + "/folder");
        feedState({stateRecord("folder"), stateRecord("file.txt", 3), stateRecord("old.txt", 0, false, false, true)});
        DriveDelegate delegate;
        delegate.setModel(model.get());
        const QModelIndex plainDate = cell(*model, 1, 3);
        const QModelIndex versionedDate = cell(*model, 2, 3);

        // Without versions the date stays dim whatever the mouse does, and still clicks.
        move(delegate, *model, plainDate, kCell.center());
        QCOMPARE(delegate.dateOpacity(kCell, plainDate), 0.6);
        QSignalSpy versions(&delegate, &DriveDelegate::prevVersionsClicked);
        click(delegate, *model, plainDate, kCell.center(), kCell.center());
        QCOMPARE(versions.count(), 1);
        QCOMPARE(delegate.dateOpacity(kCell, plainDate), 0.6);

        move(delegate, *model, versionedDate, kCell.center());
        QCOMPARE(model->index(0, 0).data(DriveModel::MouseStateRole).toInt(), 2);
        QCOMPARE(delegate.dateOpacity(kCell, versionedDate), 0.8);
        QStyleOptionViewItem option;
        option.rect = kCell;
        QMouseEvent down(QEvent::MouseButtonPress, kCell.center(), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        delegate.editorEvent(&down, model.get(), option, versionedDate);
        QCOMPARE(delegate.dateOpacity(kCell, versionedDate), 1.0);
        move(delegate, *model, versionedDate, QPoint(kCell.center().x(), kCell.bottom() + 5));
        QCOMPARE(model->index(0, 0).data(DriveModel::MouseStateRole).toInt(), 0);
        QCOMPARE(delegate.dateOpacity(kCell, versionedDate), 0.8);
        QMouseEvent up(QEvent::MouseButtonRelease, QPoint(0, -5), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        delegate.editorEvent(&up, model.get(), option, versionedDate);
        QVERIFY(delegate.pressedArea().isNull());

        // Other columns clear the hover without writing.
        move(delegate, *model, versionedDate, kCell.center());
        QVERIFY(!delegate.hoveredArea().isNull());
        move(delegate, *model, cell(*model, 2, 7), kCell.center());
        QVERIFY(delegate.hoveredArea().isNull());
        QCOMPARE(model->index(0, 0).data(DriveModel::MouseStateRole).toInt(), 2);
        move(delegate, *model, versionedDate, kCell.center());
        delegate.resetHoverStates();
        QVERIFY(delegate.hoveredArea().isNull() && delegate.pressedArea().isNull());

        // Buttons only on the hovered row; a status of 3 or more paints nothing.
        const QModelIndex folderSharing = cell(*model, 0, 9);
        QVERIFY(painted(delegate, folderSharing).isEmpty());
        QVERIFY(model->setData(model->index(0, 0), true, DriveModel::HoveredRowRole));
        const QRect drawn = painted(delegate, folderSharing);
        QVERIFY(drawn.intersects(delegate.collaborateArea(kCell, folderSharing)));
        QVERIFY(drawn.intersects(delegate.linkArea(kCell, folderSharing)));
        QVERIFY(painted(delegate, cell(*model, 1, 9)).isEmpty());
        QVERIFY(painted(delegate, cell(*model, 1, 8)).isEmpty());
        QVERIFY(!painted(delegate, cell(*model, 2, 8)).isEmpty());
        QVERIFY(delegate.collaborateWidth() > 0 && delegate.linkWidth() > 0);
        QCOMPARE(delegate.sizeHint(option, folderSharing).height(), 40);
    }

    void dropIndicatorSpansTheRow()
    {
        OrvDropIndicatorStyle style(QStringLiteral("windows"));
        auto* base = new RecordingStyle;
        style.setBaseStyle(base);
        QWidget widget;
        widget.resize(420, 200);
        QImage image(10, 10, QImage::Format_ARGB32);
        QPainter painter(&image);
        QStyleOption option;
        option.rect = QRect(120, 40, 60, 20);
        style.drawPrimitive(QStyle::PE_IndicatorItemViewItemDrop, &option, &painter, &widget);
        QCOMPARE(base->element_, QStyle::PE_IndicatorItemViewItemDrop);
        QCOMPARE(base->rect.left(), 0);
        QCOMPARE(base->rect.right(), 420);
        QCOMPARE(base->rect.top(), 40);
        QCOMPARE(base->opacity, 0.5);
        QCOMPARE(base->pen.width(), 2);
        QCOMPARE(base->pen.color(), QColor("#8BBCF4"));
        QCOMPARE(style.penColor(), QColor("#8BBCF4"));

        painter.setOpacity(1.0);
        style.drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, &widget);
        QCOMPARE(base->element_, QStyle::PE_FrameFocusRect);
        QCOMPARE(base->rect, option.rect);
        QCOMPARE(base->opacity, 1.0);
    }
};

ORV_GUI_TEST_MAIN(TestDriveModel)
#include "tst_drivemodel.moc"
