/*
 * Checks a cover widget laid over a list view: how its size follows the list, how it shows without
 * a parent, what a skin signal does to its style classes and what a language change does to its
 * text. Most cases build a ListHost, where the window's layout sizes the list and the cover takes
 * its size from the list, so the tests drive everything by resizing the window. init installs the
 * look with its skin before each case and cleanup clears it afterwards, once the widgets local to
 * the test are gone.
 */
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>
#include <QVBoxLayout>
#include <QtTest>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"
#include "gui/states/norecenthistory.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "testtranslator.h"

using namespace gui_test;

class TestNoRecentHistory : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void followsTheListViewWhileShown();
    void windowMinimisedKeepsTheFilter();
    void withoutParentShowsAtItsFormSize();
    void skinChangeReappliesClasses();
    void textStaysOnLanguageChange();

private:
    GuiTestLook m_look;
};

namespace {

// The list and the cover are heap objects in the window's child tree, so destroying the window
// deletes both.
struct ListHost
{
    ListHost()
    {
        auto* layout = new QVBoxLayout(&window);
        // Without margins the list fills the window exactly, so a window of 520x410 must give a
        // list of 520x410.
        layout->setContentsMargins(0, 0, 0, 0);
        list = new QListView(&window);
        list->setModel(&model);
        layout->addWidget(list);
        cover = new NoRecentHistory(list);
        window.resize(400, 300);
    }
    QWidget window;
    QStringListModel model;
    QListView* list = nullptr;
    NoRecentHistory* cover = nullptr;
};

} // namespace

void TestNoRecentHistory::init()
{
    m_look.installStandardLookWithSkin();
}

void TestNoRecentHistory::cleanup()
{
    m_look.clear();
}

void TestNoRecentHistory::followsTheListViewWhileShown()
{
    ListHost host;
    host.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    QCOMPARE(host.cover->size(), host.list->size());

    host.window.resize(520, 410);
    QCOMPARE(host.list->size(), QSize(520, 410));
    QCOMPARE(host.cover->size(), host.list->size());
    // The list view still lays out its own viewport under the cover.
    QCOMPARE(host.list->viewport()->size(), host.list->contentsRect().size());

    // Rows arriving under the cover: the scroll bar comes and the viewport makes room for it.
    QStringList rows;
    // 200 rows need far more height than the window has, so a vertical scroll bar is needed.
    for (int i = 0; i < 200; ++i)
        rows << QString::number(i);
    host.model.setStringList(rows);
    host.window.resize(500, 400);
    // Item views lay out new rows lazily, so the scroll bar may come some event loop turns later.
    QTRY_VERIFY(host.list->verticalScrollBar()->isVisible());
    QCOMPARE(host.cover->size(), host.list->size());
    QCOMPARE(host.list->viewport()->width(),
             host.list->contentsRect().width() - host.list->verticalScrollBar()->width());

    // Hidden by its page: it follows nothing until shown again, then takes the size at once.
    host.cover->hide();
    host.window.resize(450, 350);
    // The window is now 450x350, but the cover keeps the 500x400 it had when it was hidden.
    QCOMPARE(host.cover->size(), QSize(500, 400));
    host.cover->show();
    QCOMPARE(host.cover->size(), host.list->size());
}

void TestNoRecentHistory::windowMinimisedKeepsTheFilter()
{
    ListHost host;
    host.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    host.window.setWindowState(Qt::WindowMinimized);
    // While minimised the cover still follows.
    host.window.resize(480, 320);
    QCOMPARE(host.cover->size(), host.list->size());
    host.window.setWindowState(Qt::WindowNoState);
    host.window.resize(430, 330);
    QCOMPARE(host.cover->size(), host.list->size());
}

void TestNoRecentHistory::withoutParentShowsAtItsFormSize()
{
    // With no list to follow, the cover is a top-level window and keeps the size from its form.
    NoRecentHistory cover(nullptr);
    QCOMPARE(cover.objectName(), QStringLiteral("NoRecentHistoryClass"));
    cover.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cover));
    QCOMPARE(cover.size(), QSize(707, 444));
    QCOMPARE(cover.text(), QStringLiteral("There's no recent history"));
}

void TestNoRecentHistory::skinChangeReappliesClasses()
{
    ListHost host;
    auto* label = host.cover->findChild<QLabel*>(QStringLiteral("m_lblText"));
    // Both classes are overwritten first; otherwise the values set at construction would pass even
    // if the signal did nothing.
    GuiUtils::setCssClass(host.cover, QStringLiteral("other"));
    GuiUtils::setCssClass(label, QStringLiteral("other"));
    emit OrvDeskCore::instance()->getSkinManager()->skinChanged();
    QCOMPARE(host.cover->property("class").toString(), QStringLiteral("no_recent_history"));
    QCOMPARE(label->property("class").toString(), QStringLiteral("no_recent_history_title"));
}

void TestNoRecentHistory::textStaysOnLanguageChange()
{
    ListHost host;
    TestTranslator translator;
    translator.add("NoRecentHistoryClass", "There's no recent history", QStringLiteral("Kein Verlauf"));
    translator.install();
    // The cover was built before the translator was installed and keeps its English text, while
    // one built afterwards gets the German text.
    QCOMPARE(host.cover->text(), QStringLiteral("There's no recent history"));
    NoRecentHistory later(nullptr);
    QCOMPARE(later.text(), QStringLiteral("Kein Verlauf"));
    translator.install(false);
}

ORV_GUI_TEST_MAIN(TestNoRecentHistory)
#include "tst_norecenthistory.moc"
