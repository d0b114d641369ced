/*
 * Clicks and types into a real FileTypesContent and checks rows, selection, requests and tracked
 * labels together. Panel joins the widget to a FileTypesModel that a BackupGroupsManager keeps, so
 * a request the model emits comes back as added or removed rows without help from the test. Mouse
 * input goes to the list's viewport at the rectangles of named rows, and text goes into the field
 * behind the expander. The tests wait for the window to be exposed before they send input, and
 * where tracking is checked the recorder is set up before the Panel.
 */
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "dialogdriver.h"
#include "gui/models/filetypesmodel.h"
#include "gui/orvwidgets/filetypes/filetypescontent.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "orvjobs/backupgroupsmanager.h"
#include "tracking/trackingmanager.h"
#include "trackingrecorder.h"

using namespace gui_test;

namespace {
const QString kCategory = QStringLiteral("FileTypesPanelTest");
const QString kAction = QStringLiteral("FileTypeWidget");

// The panel over a model the categories manager keeps, as the drop-down has it; the manager
// starts with the Pictures category and the user's exe.
struct Panel
{
    Panel()
    {
        // The model is registered while the manager has not been given any types here, so the two
        // added next have to reach it as a later change.
        manager.registerModel(&model);
        FileTypeData exe(0, QStringLiteral("exe"), QIcon(), QStringList());
        exe.setCustom(true);
        manager.addItems({FileTypeData(3, QStringLiteral("Pictures"), QIcon(), {"jpg", "png"}), exe});
        content = new FileTypesContent(&model, &window);
        // labels() looks events up under this category, so the name must be set before any click
        // that is to be found there.
        content->m_trackingName = kCategory;
        content->applyColorScheme();
        window.resize(content->size());
        window.show();
    }
    template <typename T>
    T* child(const char* name) const
    {
        return namedChild<T>(*content, name);
    }
    QListView* list() const { return child<QListView>("m_lvExtsList"); }
    QPlainTextEdit* field() const { return child<QPlainTextEdit>("m_pteNewExts"); }
    QRect rowRect(const QString& name) const
    {
        // Matches the displayed text, so a custom type is asked for with its dot, as in ".exe".
        // The rectangle is in viewport coordinates, which the mouse helpers expect; an unknown
        // name gives a null rectangle.
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row);
            if (index.data(FileTypesModel::TextRole).toString() == name)
                return list()->visualRect(index);
        }
        return QRect();
    }
    QStringList rows() const
    {
        QStringList names;
        for (int row = 0; row < model.rowCount(); ++row)
            names << model.index(row).data(FileTypesModel::TextRole).toString();
        return names;
    }
    void type(const QString& text)
    {
        // A click on the expander toggles, and collapsing hides and empties the field, so it is
        // clicked only while the area is closed. A second call with the area still open therefore
        // records no further expand event.
        if (!content->isExpanded())
            QTest::mouseClick(child<QPushButton>("m_btnExpand"), Qt::LeftButton);
        field()->setPlainText(text);
    }

    // Members are destroyed in reverse order: the window first, with the content as its child,
    // then the model the content uses, and last the manager the model is registered with. Moving
    // the window above the model would leave the content with a dead model during its own
    // destruction.
    BackupGroupsManager manager{nullptr};
    FileTypesModel model;
    QWidget window;
    FileTypesContent* content = nullptr;
};

QStringList labels(const TrackingRecorder& recorder)
{
    QStringList seen;
    for (const TrackedEvent& e : recorder.find(kCategory, kAction))
        seen << e.label;
    return seen;
}
} // namespace

class TestFileTypesPanel : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_look.installStandardLookWithSkin(); }
    void cleanup() { m_look.clear(); }

    void typedExtensionsAdded();
    void addKeys_data();
    void addKeys();
    void emptyAndBlankFields();
    void expandCollapseAndDone();
    void pressReleasedOnAnotherRow();
    void leavingTheListClearsThePress();
    void removeIconOnlyOnCustomRows();

private:
    GuiTestLook m_look;
};

void TestFileTypesPanel::typedExtensionsAdded()
{
    TrackingRecorder recorder(m_look.install(new TrackingManager));
    Panel p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.window));
    QSignalSpy requests(&p.model, &FileTypesModel::addItemsRequest);
    // jpg is the type JPG; a typed category name checks the category.
    p.type(QStringLiteral(" .JPG, jpg, , png ,pictures"));
    // The text is split at commas, trimmed and freed of the leading dot, and the blank entry falls
    // away. jpg repeats JPG and pictures matches an existing row, so JPG and png remain for the
    // one request.
    QTest::mouseClick(p.child<QPushButton>("m_btnAdd"), Qt::LeftButton);
    QVERIFY(p.field()->toPlainText().isEmpty());
    QCOMPARE(requests.count(), 1);
    QCOMPARE(p.rows(), (QStringList{"Pictures", ".exe", ".JPG", ".png"}));
    QCOMPARE(p.model.getSelectedNames(), QStringLiteral(".JPG, .png, Pictures"));
    const FileTypeDataList added = requests.first().first().value<FileTypeDataList>();
    QCOMPARE(added.size(), 2);
    QVERIFY(added.first().isCustom());
    QVERIFY(!added.first().isGroup());
    QCOMPARE(labels(recorder), (QStringList{"Expanded Add File Type", "Btn Add Clicked"}));

    // Typed again: the rows are there, they are checked without a request.
    p.type(QStringLiteral("exe,PNG"));
    QTest::mouseClick(p.child<QPushButton>("m_btnAdd"), Qt::LeftButton);
    QCOMPARE(requests.count(), 1);
    QCOMPARE(p.rows().size(), 4);
    // PNG finds the checked .png row and leaves it checked, as adding checks a row and does not
    // toggle it; exe joins at the end of the text.
    QCOMPARE(p.model.getSelectedNames(), QStringLiteral(".JPG, .png, Pictures, .exe"));
}

void TestFileTypesPanel::addKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("adds");

    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("Shift+Return") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << false;
    QTest::newRow("Shift+Enter") << int(Qt::Key_Enter) << int(Qt::ShiftModifier | Qt::KeypadModifier) << false;
}

void TestFileTypesPanel::addKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, adds);
    TrackingRecorder recorder(m_look.install(new TrackingManager));
    Panel p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.window));
    p.type(QStringLiteral("iso"));
    // setPlainText leaves the cursor at the start, where Shift+Return would put the break before
    // iso. The expected text has it after.
    p.field()->moveCursor(QTextCursor::End);
    QTest::keyClick(p.field(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(p.rows().contains(QStringLiteral(".iso")), adds);
    QCOMPARE(p.model.getSelectedNames(), adds ? QStringLiteral(".iso") : QString());
    // Shift puts the line break into the field.
    QCOMPARE(p.field()->toPlainText(), adds ? QString() : QStringLiteral("iso\n"));
    QCOMPARE(labels(recorder).contains(QStringLiteral("Key Enter pressed.")), adds);
}

void TestFileTypesPanel::emptyAndBlankFields()
{
    TrackingRecorder recorder(m_look.install(new TrackingManager));
    Panel p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.window));
    QSignalSpy requests(&p.model, &FileTypesModel::addItemsRequest);
    QSignalSpy selection(&p.model, &FileTypesModel::selectionChanged);
    auto* add = p.child<QPushButton>("m_btnAdd");

    p.type(QString());
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(requests.count(), 0);
    QCOMPARE(selection.count(), 0);
    QCOMPARE(labels(recorder).count(QStringLiteral("Btn Add Clicked")), 1);

    // Blanks are kept apart only by commas: ". ," yields nothing, "a b" one extension.
    p.type(QStringLiteral(" , ,, ."));
    QTest::mouseClick(add, Qt::LeftButton);
    QVERIFY(p.field()->toPlainText().isEmpty());
    QCOMPARE(requests.count(), 0);
    // The counters run on from the empty field above, so this one signal belongs to the second
    // click: a field with text is processed and cleared even when no extension comes out of it,
    // while an empty one emits nothing.
    QCOMPARE(selection.count(), 1);
    QCOMPARE(p.rows().size(), 2);

    p.type(QStringLiteral("tar gz"));
    QTest::mouseClick(add, Qt::LeftButton);
    QVERIFY(p.rows().contains(QStringLiteral(".tar gz")));
}

void TestFileTypesPanel::expandCollapseAndDone()
{
    TrackingRecorder recorder(m_look.install(new TrackingManager));
    Panel p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.window));
    auto* expander = p.child<QPushButton>("m_btnExpand");
    auto* area = p.child<QWidget>("m_wAddExtensions");
    // Taken before the first click, as both later heights are measured against it: expanding must
    // add exactly the height of the area, and collapsing must take it away again.
    const int collapsed = p.content->height();
    QVERIFY(!area->isVisible());
    QTest::mouseClick(expander, Qt::LeftButton);
    QCOMPARE(p.content->height(), collapsed + area->height());
    QVERIFY(area->isVisible());
    QVERIFY(expander->isChecked());
    p.field()->setPlainText(QStringLiteral("half typed"));
    QTest::mouseClick(expander, Qt::LeftButton);
    QCOMPARE(p.content->height(), collapsed);
    QVERIFY(!area->isVisible());
    QVERIFY(p.field()->toPlainText().isEmpty());
    QCOMPARE(p.content->sizeHint(), p.content->minimumSize());

    QSignalSpy done(p.content, &FileTypesContent::btnDoneClicked);
    QTest::mouseClick(p.child<QPushButton>("m_btnDone"), Qt::LeftButton);
    QCOMPARE(done.count(), 1);
    QCOMPARE(labels(recorder),
             (QStringList{"Expanded Add File Type", "Collapsed Add File Type", "Btn Done Clicked"}));
}

void TestFileTypesPanel::pressReleasedOnAnotherRow()
{
    Panel p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.window));
    QSignalSpy selection(&p.model, &FileTypesModel::selectionChanged);
    QWidget* viewport = p.list()->viewport();
    const QRect pictures = p.rowRect(QStringLiteral("Pictures"));
    // Press and release are sent apart so that they can land on different rows. The last argument
    // is the set of buttons still held, which is why it is empty on the release.
    sendMouse(viewport, QEvent::MouseButtonPress, pictures.center(), Qt::LeftButton, Qt::LeftButton);
    QVERIFY(p.model.index(0).data(FileTypesModel::PressedRole).toBool());
    sendMouse(viewport, QEvent::MouseButtonRelease, p.rowRect(QStringLiteral(".exe")).center(), Qt::LeftButton,
              Qt::NoButton);
    QCOMPARE(selection.count(), 0);
    QVERIFY(!p.model.index(0).data(FileTypesModel::PressedRole).toBool());

    // Released below the rows: the press is forgotten too.
    sendMouse(viewport, QEvent::MouseButtonPress, pictures.center(), Qt::LeftButton, Qt::LeftButton);
    // Two pixels above the bottom edge of the viewport. The point lies below both rows as long as
    // the list is taller than its content, so there is no row under the release.
    sendMouse(viewport, QEvent::MouseButtonRelease, QPoint(pictures.center().x(), viewport->height() - 2),
              Qt::LeftButton, Qt::NoButton);
    QVERIFY(!p.model.index(0).data(FileTypesModel::PressedRole).toBool());
    QCOMPARE(selection.count(), 0);

    QTest::mouseClick(viewport, Qt::LeftButton, {}, pictures.center());
    QCOMPARE(p.model.getSelectedNames(), QStringLiteral("Pictures"));
}

void TestFileTypesPanel::leavingTheListClearsThePress()
{
    Panel p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.window));
    QWidget* viewport = p.list()->viewport();
    sendMouse(viewport, QEvent::MouseButtonPress, p.rowRect(QStringLiteral("Pictures")).center(), Qt::LeftButton,
              Qt::LeftButton);
    QVERIFY(p.model.index(0).data(FileTypesModel::PressedRole).toBool());
    QEvent leave(QEvent::Leave);
    // sendEvent delivers at once and does not take the event over, so the event may live on the
    // stack and the result can be read on the next line.
    QCoreApplication::sendEvent(viewport, &leave);
    QVERIFY(!p.model.index(0).data(FileTypesModel::PressedRole).toBool());
}

void TestFileTypesPanel::removeIconOnlyOnCustomRows()
{
    Panel p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.window));
    QWidget* viewport = p.list()->viewport();
    QSignalSpy removes(&p.model, &FileTypesModel::removeItemRequest);
    // The remove icon sits 10 px in from the row's right end, 16 px wide.
    const auto iconPoint = [](const QRect& row) { return QPoint(row.left() + row.width() - 26 + 8, row.center().y()); };

    // For a row 200 px wide starting at 0, iconPoint gives 200 - 26 + 8 = 182, the middle of an
    // icon that runs from 174 to 190. Pictures is not custom, so the same spot counts as part of
    // the check there and the click selects the row.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, iconPoint(p.rowRect(QStringLiteral("Pictures"))));
    QCOMPARE(removes.count(), 0);
    QCOMPARE(p.model.getSelectedNames(), QStringLiteral("Pictures"));

    // A press begun on the check part and released on the icon does not remove.
    const QRect exe = p.rowRect(QStringLiteral(".exe"));
    sendMouse(viewport, QEvent::MouseButtonPress, exe.center(), Qt::LeftButton, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseButtonRelease, iconPoint(exe), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(removes.count(), 0);
    QCOMPARE(p.rows().size(), 2);

    // The rectangle measured earlier still holds because no row has gone so far. After this click
    // the manager takes exe out and one row is left.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, iconPoint(exe));
    QCOMPARE(removes.count(), 1);
    QCOMPARE(p.rows(), QStringList{"Pictures"});
}

ORV_GUI_TEST_MAIN(TestFileTypesPanel)
#include "tst_filetypespanel.moc"
