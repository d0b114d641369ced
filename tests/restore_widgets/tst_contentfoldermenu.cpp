/*
 * Checks the context menu of a folder's contents: the order of its actions, the ids they carry as
 * data, their icons per state, and what enabling, clicking and translating do to them. The ids 0,
 * 1 and 2 tie it together, as actions are looked up, enabled and recognised after a click by id
 * and not by text or position. Each test builds its own menu after init() has installed the look
 * and skin.
 */
#include <QAction>
#include <QSignalSpy>
#include <QTest>

#include "gui/guiutils.h"
#include "gui/restore/contentfoldermenu.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "testtranslator.h"

using namespace gui_test;

namespace {

// Asks for the icon's first available size, so the picture is not scaled before it is compared.
// With no sizes, value(0) gives an invalid QSize instead of reading past the end of the list.
QImage iconImage(const QAction* action, QIcon::Mode mode)
{
    const QIcon icon = action->icon();
    return icon.pixmap(icon.availableSizes().value(0), mode, QIcon::Off).toImage();
}

// The expected picture goes through the same SVG rendering helper, so the images can be compared
// pixel by pixel.
QImage svgImage(const QString& path)
{
    return GuiUtils::svgToPixmap(path).toImage();
}

QList<int> actionData(const QMenu& menu)
{
    QList<int> ids;
    for (const QAction* action : menu.actions()) {
        // A separator carries no data, and toInt() would turn that into 0, the id of the file info
        // action. Without this check the list would hold a false second 0.
        if (!action->isSeparator())
            ids.append(action->data().toInt());
    }
    return ids;
}

} // namespace

class TestContentFolderMenu : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_look.installStandardLookWithSkin(); }
    void cleanup() { m_look.clear(); }

    void actionsInOrder();
    void iconVariants_data();
    void iconVariants();
    void enablingById();
    void triggeredActionCarriesItsId();
    void retranslateKeepsIds();

private:
    GuiTestLook m_look;
};

void TestContentFolderMenu::actionsInOrder()
{
    ContentFolderMenu menu;
    QVERIFY(menu.isHidden());
    const QList<QAction*> actions = menu.actions();
    // Three actions and a separator: the separator takes a position but no id, so position 3 holds
    // id 2.
    QCOMPARE(actions.size(), 4);
    QCOMPARE(actions.at(0)->text(), QStringLiteral("File Info..."));
    QVERIFY(actions.at(1)->isSeparator());
    QCOMPARE(actions.at(2)->text(), QStringLiteral("Restore Selected"));
    QCOMPARE(actions.at(3)->text(), QStringLiteral("Delete Selected"));
    QCOMPARE(actionData(menu), (QList<int>{0, 1, 2}));
    QCOMPARE(menu.action(ContentFolderMenuAction::DeleteSelected), actions.at(3));
    QCOMPARE(menu.property("class").toString(), QStringLiteral("folder_content_context_menu"));
    QCOMPARE(menu.font().pixelSize(), 11);
}

void TestContentFolderMenu::iconVariants_data()
{
    // The id column holds the plain numbers of ContentFolderMenuAction, so changing the enum's
    // values breaks these rows.
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("active");
    QTest::addColumn<QString>("disabled");
    QTest::newRow("file info") << 0 << ":/common/info_15_15.svg" << ":/contextmenu/info_white_15_15.svg"
                               << ":/contextmenu/info_disabled_15_15.svg";
    QTest::newRow("restore") << 1 << ":/common/restore_15_15.svg" << ":/common/restore_white_15_15.svg"
                             << ":/contextmenu/restore_disabled_15_15.svg";
    QTest::newRow("delete") << 2 << ":/contextmenu/delete_15_15.svg" << ":/contextmenu/delete_white_15_15.svg"
                            << ":/contextmenu/delete_disabled_15_15.svg";
}

void TestContentFolderMenu::iconVariants()
{
    QFETCH(int, id);
    QFETCH(QString, normal);
    QFETCH(QString, active);
    QFETCH(QString, disabled);
    ContentFolderMenu menu;
    // The lookup takes a quint8, while the table stores int because QFETCH needs the exact column
    // type.
    const QAction* action = menu.action(quint8(id));
    QVERIFY(action);
    // Two null images compare equal, so a missing resource would let the next check pass
    // unnoticed.
    QVERIFY(!svgImage(normal).isNull());
    QCOMPARE(iconImage(action, QIcon::Normal), svgImage(normal));
    // The highlighted row's variant.
    QCOMPARE(iconImage(action, QIcon::Active), svgImage(active));
    // QIcon makes up a greyed picture when it has no disabled one. Equality with the separate SVG
    // shows that a real variant was set.
    QCOMPARE(iconImage(action, QIcon::Disabled), svgImage(disabled));
    // For a mode without a picture QIcon can fall back to the normal one. This makes sure that the
    // two files differ, so the check of the active variant means something.
    QVERIFY(svgImage(normal) != svgImage(active));
}

void TestContentFolderMenu::enablingById()
{
    ContentFolderMenu menu;
    menu.setActionEnabled(ContentFolderMenuAction::DeleteSelected, false);
    QVERIFY(!menu.action(ContentFolderMenuAction::DeleteSelected)->isEnabled());
    QVERIFY(menu.action(ContentFolderMenuAction::FileInfo)->isEnabled());
    QVERIFY(menu.action(ContentFolderMenuAction::RestoreSelected)->isEnabled());

    // No action of that id: nothing changes.
    menu.setActionEnabled(7, false);
    // Both values are tried while the delete action is disabled: an unknown id must neither
    // disable another action nor enable this one again.
    menu.setActionEnabled(7, true);
    QCOMPARE(menu.actions().size(), 4);
    QVERIFY(!menu.action(ContentFolderMenuAction::DeleteSelected)->isEnabled());
    QVERIFY(menu.action(ContentFolderMenuAction::FileInfo)->isEnabled());
    QVERIFY(menu.action(ContentFolderMenuAction::RestoreSelected)->isEnabled());
    QCOMPARE(menu.action(7), nullptr);

    menu.setActionEnabled(ContentFolderMenuAction::DeleteSelected, true);
    QVERIFY(menu.action(ContentFolderMenuAction::DeleteSelected)->isEnabled());
}

void TestContentFolderMenu::triggeredActionCarriesItsId()
{
    ContentFolderMenu menu;
    // Disabled before the menu pops up, so one opened menu serves both a click that must do
    // nothing and a click that must trigger.
    menu.setActionEnabled(ContentFolderMenuAction::FileInfo, false);
    menu.popup(QPoint(20, 20));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QSignalSpy triggered(&menu, &QMenu::triggered);
    // QMenu keeps its actions as painted areas and not as child widgets, so the click goes to the
    // menu at the centre of the action's rectangle. A click on a disabled action leaves the menu
    // open for the next one.
    QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier,
                      menu.actionGeometry(menu.action(ContentFolderMenuAction::FileInfo)).center());
    QCOMPARE(triggered.count(), 0);
    QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier,
                      menu.actionGeometry(menu.action(ContentFolderMenuAction::RestoreSelected)).center());
    QCOMPARE(triggered.count(), 1);
    // The signal hands over the QAction, and its data is what tells a receiver which entry was
    // meant; 1 is the restore action.
    QCOMPARE(triggered.at(0).at(0).value<QAction*>()->data().toInt(), 1);
}

void TestContentFolderMenu::retranslateKeepsIds()
{
    ContentFolderMenu menu;
    TestTranslator translator;
    translator.add("ContentFolderMenu", "File Info...", QStringLiteral("Dateiinfo..."));
    translator.add("ContentFolderMenu", "Restore Selected", QStringLiteral("Auswahl wiederherstellen"));
    translator.add("ContentFolderMenu", "Delete Selected", QStringLiteral("Auswahl löschen"));
    // The menu already exists at this point, so its texts have to be renewed by the language
    // change and not just set once when it is built.
    translator.install();
    QCOMPARE(menu.action(ContentFolderMenuAction::FileInfo)->text(), QStringLiteral("Dateiinfo..."));
    QCOMPARE(menu.action(ContentFolderMenuAction::RestoreSelected)->text(), QStringLiteral("Auswahl wiederherstellen"));
    QCOMPARE(menu.action(ContentFolderMenuAction::DeleteSelected)->text(), QStringLiteral("Auswahl löschen"));
    QCOMPARE(actionData(menu), (QList<int>{0, 1, 2}));
    translator.install(false);
    QCOMPARE(menu.action(ContentFolderMenuAction::DeleteSelected)->text(), QStringLiteral("Delete Selected"));
    // Checked after both language changes: only the texts may differ, since receivers go by the
    // ids.
    QCOMPARE(actionData(menu), (QList<int>{0, 1, 2}));
}

ORV_GUI_TEST_MAIN(TestContentFolderMenu)
#include "tst_contentfoldermenu.moc"
