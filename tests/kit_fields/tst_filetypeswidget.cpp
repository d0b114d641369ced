/*
 * Checks the file types drop-down through simulated clicks and key presses, and the model behind
 * it on its own. All tests but the last build a Fixture, which puts the widget with a short list
 * of types into a shown window; the last one drives a FileTypesModel directly through its press
 * and remove roles. What happens between opening and closing the pop-up is one round:
 * selectionChanged and the selected and deselected lists describe the net change of that round,
 * while the displayed text covers the whole selection. The look is installed before each test run
 * and cleared after it.
 */
#include <QListView>
#include <QSignalSpy>
#include <QTest>

#include "gui/models/filetypesmodel.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/dropdowncontainer.h"
#include "gui/orvwidgets/filetypes/filetypescontent.h"
#include "gui/orvwidgets/filetypes/orvfiletypeswidget.h"
#include "gui/orvwidgets/innershadoweffect.h"
#include "gui/skin/skinmanager.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "testtranslator.h"
#include "tracking/trackingmanager.h"
#include "trackingrecorder.h"

using namespace gui_test;

namespace {
// Tracking name given to the widget; it has to come back as the category of the recorded events.
const QString kCategory = QStringLiteral("FileTypesTest");
// One action covers opening, item clicks, the Done button and closing; the label tells them apart.
const QString kAction = QStringLiteral("FileTypeWidget");

// Two categories with their extensions, and one custom type that has an empty extension list and
// counts under its own name. The expected lists in the tests depend on these contents and their
// order, for example doc, docx, pdf for Documents.
FileTypeDataList sampleTypes()
{
    FileTypeData exe(0, QStringLiteral("exe"), QIcon(), QStringList());
    exe.setCustom(true);
    return {FileTypeData(1, QStringLiteral("Documents"), QIcon(), {"doc", "docx", "pdf"}),
            FileTypeData(3, QStringLiteral("Pictures"), QIcon(), {"jpg", "png"}), exe};
}

// A shown window holding the drop-down over a hand-filled model.
struct Fixture
{
    Fixture()
    {
        window.resize(400, 500);
        // The window is the parent and deletes the widget, so the raw pointer does not own it.
        widget = new OrvFileTypesWidget(&window);
        widget->setGeometry(20, 20, 220, 30);
        widget->setTrackingName(kCategory);
        // The model gets the address of the member list. clickRow searches the same list to find a
        // model row, so rows and list entries have to stay in the same order.
        widget->model()->setFileTypes(&types);
        window.show();
    }
    // Found by object name, so renaming the view in the content breaks clickRow.
    QListView* list() const { return widget->content()->findChild<QListView*>(QStringLiteral("m_lvExtsList")); }
    // Clicks the row of a type by its name. The probe carries nothing but the name, with id 0 and
    // no extensions, so finding Documents, which has id 1, relies on FileTypeData comparing equal
    // by name.
    void clickRow(const QString& name) const
    {
        const int row = types.indexOf(FileTypeData(0, name, QIcon(), QStringList()));
        QListView* view = list();
        // An item view takes its mouse events on the viewport, and visualRect() answers in
        // viewport coordinates, so the click has to go there and not to the view itself.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(widget->model()->index(row)).center());
    }
    QWidget window;
    FileTypeDataList types = sampleTypes();
    OrvFileTypesWidget* widget = nullptr;
};
} // namespace

class TestFileTypesWidget : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_look.installStandardLookWithSkin(); }
    void cleanup() { m_look.clear(); }

    void openAndClose_data();
    void openAndClose();
    void checkedDocumentsGiveTheirExtensionsAndName();
    void innerShadowAfterClosing_data();
    void innerShadowAfterClosing();
    void disabledLook();
    void addMoreFilesStyle();
    void languageChangeReplacesThePlaceholder();
    void changesOfARound_data();
    void changesOfARound();

private:
    GuiTestLook m_look;
};

// Steps in lower case are actions on the button or the pop-up; a step with a capital is the name
// of a row to click. "emitted" counts selectionChanged over the whole run, and "labels" lists the
// tracked events in order.
void TestFileTypesWidget::openAndClose_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("emitted");
    QTest::addColumn<QStringList>("labels");

    const QString show = QStringLiteral("Show Dropdown");
    const QString hidden = QStringLiteral("Dropdown Hidden");
    const QString selDocs = QStringLiteral("Item Selected: Documents");
    const QString deselDocs = QStringLiteral("Item Deselected: Documents");
    const QString selPics = QStringLiteral("Item Selected: Pictures");
    const QString done = QStringLiteral("Btn Done Clicked");
    QTest::newRow("no change, button click") << QStringList{"open", "button"} << 0 << QStringList{show, hidden};
    QTest::newRow("no change, escape") << QStringList{"open", "escape"} << 0 << QStringList{show, hidden};
    QTest::newRow("check, escape") << QStringList{"open", "Documents", "escape"} << 1 << QStringList{show, selDocs, hidden};
    // Checking and unchecking Documents in one round cancels out, so no signal is expected, yet
    // both item clicks are still tracked.
    QTest::newRow("check and uncheck, done")
        << QStringList{"open", "Documents", "Documents", "done"} << 0
        << QStringList{show, selDocs, deselDocs, done, hidden};
    // The same two clicks spread over two rounds are a net change in each, which gives two
    // signals.
    QTest::newRow("uncheck in the next round, done")
        << QStringList{"open", "Documents", "escape", "open", "Documents", "done"} << 2
        << QStringList{show, selDocs, hidden, show, deselDocs, done, hidden};
    // Any way of closing commits the round. Of these, just the Done button adds a label of its own
    // before "Dropdown Hidden".
    QTest::newRow("check, outside click") << QStringList{"open", "Pictures", "outside"} << 1 << QStringList{show, selPics, hidden};
    QTest::newRow("check, pop-up closed") << QStringList{"open", "Pictures", "close"} << 1 << QStringList{show, selPics, hidden};
    QTest::newRow("check, button click") << QStringList{"open", "Pictures", "button"} << 1 << QStringList{show, selPics, hidden};
    QTest::newRow("check, right click on the button")
        << QStringList{"open", "Pictures", "right"} << 1 << QStringList{show, selPics, hidden};
    QTest::newRow("no change, outside click") << QStringList{"open", "outside"} << 0 << QStringList{show, hidden};
}

void TestFileTypesWidget::openAndClose()
{
    QFETCH(QStringList, steps);
    QFETCH(int, emitted);
    QFETCH(QStringList, labels);
    // The recorder is set up before the widget exists, so it is listening from the first event on.
    TrackingRecorder recorder(m_look.install(new TrackingManager));
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QSignalSpy spy(f.widget, &OrvFileTypesWidget::selectionChanged);
    DropdownContainer* popup = f.widget->popup();
    for (const QString& step : steps) {
        if (step == QLatin1String("open")) {
            QTest::mouseClick(f.widget, Qt::LeftButton);
            QVERIFY(popup->isVisible());
            QVERIFY(f.widget->isChecked());
            // Later steps click into the pop-up, so it has to be on screen before the loop goes
            // on.
            QVERIFY(QTest::qWaitForWindowExposed(popup));
        } else if (step == QLatin1String("button")) {
            QTest::mouseClick(f.widget, Qt::LeftButton);
        } else if (step == QLatin1String("right")) {
            QTest::mouseClick(f.widget, Qt::RightButton);
        } else if (step == QLatin1String("escape")) {
            QTest::keyClick(popup, Qt::Key_Escape);
        } else if (step == QLatin1String("done")) {
            QTest::mouseClick(f.widget->content()->findChild<QPushButton*>(QStringLiteral("m_btnDone")), Qt::LeftButton);
        } else if (step == QLatin1String("outside")) {
            // A point 40 pixels beyond the lower right corner, in the pop-up's own coordinates:
            // the pop-up itself receives the press and has to recognise it as outside.
            QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(popup->width() + 40, popup->height() + 40));
        } else if (step == QLatin1String("close")) {
            // Closes the pop-up without any click or key, so the widget has to notice the closing
            // itself to uncheck the button and report the change.
            popup->close();
        } else {
            f.clickRow(step);
        }
        // Apart from "open", a lower-case step must have closed the pop-up and released the
        // button. A row name used as a step therefore has to start with a capital; "exe" would be
        // taken for a closing step here.
        if (step != QLatin1String("open") && !step.at(0).isUpper()) {
            QVERIFY(!popup->isVisible());
            QVERIFY(!f.widget->isChecked());
        }
    }
    QCOMPARE(spy.count(), emitted);
    QStringList seen;
    for (const TrackedEvent& e : recorder.find(kCategory, kAction)) {
        QCOMPARE(e.level, 5);
        seen << e.label;
    }
    QCOMPARE(seen, labels);
}

void TestFileTypesWidget::checkedDocumentsGiveTheirExtensionsAndName()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QSignalSpy spy(f.widget, &OrvFileTypesWidget::selectionChanged);
    QCOMPARE(f.widget->displayedText(), QStringLiteral("Select by category or type..."));
    QTest::mouseClick(f.widget, Qt::LeftButton);
    f.clickRow(QStringLiteral("Documents"));
    QTest::keyClick(f.widget->popup(), Qt::Key_Escape);
    QCOMPARE(spy.count(), 1);
    // A checked category is reported by its extensions, but displayed by its name.
    QCOMPARE(f.widget->getSelectedFileTypes(), (QStringList{"doc", "docx", "pdf"}));
    QVERIFY(f.widget->getDeselectedFileTypes().isEmpty());
    QCOMPARE(f.widget->displayedText(), QStringLiteral("Documents"));

    // A single type shows with its dot; the next round counts only its own change.
    QTest::mouseClick(f.widget, Qt::LeftButton);
    f.clickRow(QStringLiteral("exe"));
    QTest::keyClick(f.widget->popup(), Qt::Key_Escape);
    QCOMPARE(spy.count(), 2);
    // Documents is still checked but belongs to the earlier round, so the list holds exe alone
    // while the text below names both.
    QCOMPARE(f.widget->getSelectedFileTypes(), QStringList{"exe"});
    QCOMPARE(f.widget->displayedText(), QStringLiteral("Documents, .exe"));

    f.widget->clearSelection();
    QCOMPARE(f.widget->displayedText(), QStringLiteral("Select by category or type..."));
}

void TestFileTypesWidget::innerShadowAfterClosing_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::newRow("enabled") << true;
    QTest::newRow("disabled") << false;
}

// The shadow is taken off while the pop-up is open and may come back on closing only if it is
// enabled. The disabled row guards against closing bringing back a shadow that was switched off.
void TestFileTypesWidget::innerShadowAfterClosing()
{
    QFETCH(bool, enabled);
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QVERIFY(qobject_cast<InnerShadowEffect*>(f.widget->graphicsEffect()));
    f.widget->setInnerShadowEnabled(enabled);
    // Switching takes effect at once, with the pop-up still closed.
    QCOMPARE(f.widget->graphicsEffect() != nullptr, enabled);
    QTest::mouseClick(f.widget, Qt::LeftButton);
    QVERIFY(!f.widget->graphicsEffect());
    QTest::keyClick(f.widget->popup(), Qt::Key_Escape);
    // Asked for again after closing, since the widget had no effect at all while the pop-up was
    // open.
    auto* shadow = qobject_cast<InnerShadowEffect*>(f.widget->graphicsEffect());
    QCOMPARE(shadow != nullptr, enabled);
    if (shadow)
        QCOMPARE(shadow->color(), QColor(QStringLiteral("#F5F9FE")));
}

// The text colour depends on two things, whether something is selected and whether the widget is
// enabled, and the test goes through all four combinations.
void TestFileTypesWidget::disabledLook()
{
    Fixture f;
    SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    QCOMPARE(f.widget->displayedTextColor(), skin->getColor(QStringLiteral("[text]")));
    f.widget->setEnabled(false);
    QCOMPARE(f.widget->displayedTextColor(), skin->getColor(QStringLiteral("[text_disabled]")));
    QCOMPARE(f.widget->arrowMode(), QIcon::Disabled);
    // A disabled widget gets no mouse clicks, so it has to be enabled again before a type can be
    // selected.
    f.widget->setEnabled(true);
    QTest::mouseClick(f.widget, Qt::LeftButton);
    f.clickRow(QStringLiteral("Pictures"));
    f.widget->hidePopup();
    QCOMPARE(f.widget->displayedTextColor(), skin->getColor(QStringLiteral("[action_blue]")));
    f.widget->setEnabled(false);
    QCOMPARE(f.widget->displayedTextColor(), skin->getColor(QStringLiteral("[action_blue_disabled]")));
    // Makes the widget paint itself once in the disabled state with a selection; the look of the
    // result is not compared.
    QVERIFY(!f.widget->grab().isNull());
}

// The style shows in the object name of the content, which style sheet selectors can match.
// Passing false to a fresh widget must leave the name alone.
void TestFileTypesWidget::addMoreFilesStyle()
{
    Fixture f;
    const QString before = f.widget->content()->objectName();
    f.widget->setAddMoreFilesStyle(false);
    QCOMPARE(f.widget->content()->objectName(), before);
    f.widget->setAddMoreFilesStyle(true);
    QCOMPARE(f.widget->content()->objectName(), QStringLiteral("OrvFileTypesWidgetContentAddMoreFiles"));
}

void TestFileTypesWidget::languageChangeReplacesThePlaceholder()
{
    Fixture f;
    TestTranslator catalogue;
    // The context and the source text have to match those in the widget exactly, or the lookup
    // misses and the placeholder stays in English.
    catalogue.add("OrvFileTypesWidget", "Select by category or type...", QStringLiteral("Nach Kategorie oder Typ..."));
    QVERIFY(QCoreApplication::installTranslator(&catalogue));
    // Qt posts the language change to the widgets, so the new text appears once the event loop has
    // run.
    QTRY_COMPARE(f.widget->displayedText(), QStringLiteral("Nach Kategorie oder Typ..."));
    QCoreApplication::removeTranslator(&catalogue);
    QTRY_COMPARE(f.widget->displayedText(), QStringLiteral("Select by category or type..."));
}

// "selected" and "deselected" are the extensions that the round in "steps" really changed, after
// taking into account what other checked types cover.
void TestFileTypesWidget::changesOfARound_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QStringList>("deselected");
    QTest::addColumn<int>("removeRequests");

    // "before" is checked in an earlier round; "-name" removes the type through its remove icon.
    QTest::newRow("uncheck a category") << QStringList{"Pictures"} << QStringList{"Pictures"} << QStringList{}
                                        << QStringList{"jpg", "png"} << 0;
    // Removing a checked type also counts as deselecting it; for an unchecked one, in the next
    // row, there is just the request.
    QTest::newRow("remove a checked type") << QStringList{"exe"} << QStringList{"-exe"} << QStringList{}
                                           << QStringList{"exe"} << 1;
    QTest::newRow("remove an unchecked type") << QStringList{} << QStringList{"-exe"} << QStringList{} << QStringList{} << 1;
    // Pictures covers jpg and png. With JPG still checked, jpg stays covered, so unchecking
    // Pictures gives up png alone.
    QTest::newRow("a checked type still covers it, other case")
        << QStringList{"Pictures", "JPG"} << QStringList{"Pictures"} << QStringList{} << QStringList{"png"} << 0;
    // The reverse case: JPG was checked before, so checking Pictures adds png alone.
    QTest::newRow("covered by an earlier check") << QStringList{"JPG"} << QStringList{"Pictures"} << QStringList{"png"}
                                                 << QStringList{} << 0;
}

void TestFileTypesWidget::changesOfARound()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, selected);
    QFETCH(QStringList, deselected);
    QFETCH(int, removeRequests);
    FileTypeData upperJpg(0, QStringLiteral("JPG"), QIcon(), QStringList());
    upperJpg.setCustom(true);
    // Declared before the model that points to it, so that the list is destroyed after the model.
    FileTypeDataList types = sampleTypes() << upperJpg;
    FileTypesModel model;
    model.setFileTypes(&types);
    QSignalSpy removes(&model, &FileTypesModel::removeItemRequest);
    // Plays a full press and release on a row: the role is set to true and then back to false, and
    // the model has to accept both.
    const auto press = [&](const QString& name, int role) {
        const QModelIndex index = model.index(types.indexOf(FileTypeData(0, name, QIcon(), QStringList())));
        QVERIFY(model.setData(index, true, role));
        QVERIFY(model.setData(index, false, role));
    };
    for (const QString& name : before)
        press(name, FileTypesModel::PressedRole);
    // Starts a new round while keeping the checks. Without it, checking Pictures in "before" and
    // unchecking it in "steps" would cancel out and leave the deselected list empty.
    model.clearChanges();
    for (const QString& step : steps) {
        if (step.startsWith(QLatin1Char('-')))
            press(step.mid(1), FileTypesModel::RemoveRole);
        else
            press(step, FileTypesModel::PressedRole);
    }
    QCOMPARE(model.getSelectedFileTypes(), selected);
    QCOMPARE(model.getDeselectedFileTypes(), deselected);
    QCOMPARE(removes.count(), removeRequests);
}

// The moc output is included below because the class with Q_OBJECT is defined in this source file.
ORV_GUI_TEST_MAIN(TestFileTypesWidget)
#include "tst_filetypeswidget.moc"
