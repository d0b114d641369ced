/*
 * Tests the two conflict dialogs and their table models with simulated mouse and key input. A test
 * fills a dialog with sample records, acts on it, and then reads back the selected option and the
 * per-file actions; several also check the tracked events. Tests that run exec() first hand their
 * input to whenModal, because exec() blocks until the dialog closes. The look, the recorder and
 * the translator are members shared by the test functions, with init and cleanup running around
 * each one.
 */
#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>

#include "dialogdriver.h"
#include "gui/dialogs/conflictingfiles/conflictingfilesmodel.h"
#include "gui/dialogs/conflictingfiles/dlgconflictingfiles.h"
#include "gui/dialogs/conflictingfiles/dlgconflictingfilescontent.h"
#include "gui/dialogs/flatconflictingfiles/dlgflatconflictingfiles.h"
#include "gui/dialogs/flatconflictingfiles/dlgflatconflictingfilescontent.h"
#include "gui/dialogs/flatconflictingfiles/flatconflictingfilesmodel.h"
#include "gui/orvwidgets/orvarrowedbutton.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvbuttonwidget.h"
#include "gui/orvwidgets/orvdlgtitle.h"
#include "gui/orvwidgets/orvsizegrip.h"
#include "guitestapp.h"
#include "ipc/ipcrecordkeys.h"
#include "restoredialogsfixture.h"
#include "testtranslator.h"
#include "tracking/trackingmanager.h"
#include "trackingrecorder.h"

using namespace gui_test;
using namespace restore_dialogs_test;
using Model = ConflictingFilesModel;

namespace {

int actionOf(const RestoreFileDataList& files, int row)
{
    return files.at(row).value(RestoreFileDataField::Action).toInt();
}

// Reduces the list to its action numbers in row order, so one comparison shows both that the right
// row changed and that the others did not: {0, 1, 0} is a change in the second of three rows.
QList<int> actions(const RestoreFileDataList& files)
{
    QList<int> result;
    for (int row = 0; row < files.size(); ++row)
        result.append(actionOf(files, row));
    return result;
}

// Tests that click on cells or compare frame heights need this first, since layout and visibility
// are settled only once the window is up. It does not block as exec() does, and it returns false
// on a timeout, so callers wrap it in QVERIFY.
bool showFrame(QDialog& dialog)
{
    dialog.show();
    return QTest::qWaitForWindowExposed(&dialog);
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot ending in _data
// supplies rows for the slot of the same name, which then runs once per row, again with init and
// cleanup around it.
class TestConflictDialogs : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before the first test function. Qt has to know a type at run time before a queued
    // connection or a signal spy can carry its values.
    void initTestCase() { qRegisterMetaType<RestoreOptions>(); }
    void init()
    {
        installLook(m_look);
        // The recorder is built on the manager that install returns, so the manager has to come
        // first. A new pair for each run keeps checks such as "exactly one event" from counting
        // events of an earlier test.
        m_recorder = new TrackingRecorder(m_look.install(new TrackingManager), this);
    }
    void cleanup()
    {
        m_translator.install(false);
        // Deleted here and not left to the end of the test object, which lives through the whole
        // run. The recorder was built on the tracking manager installed in the look, so it goes
        // before the look is cleared.
        delete m_recorder;
        m_look.clear();
    }

    void titleNamesTheCount_data();
    void titleNamesTheCount();
    void optionButtonReturnsAtOnce_data();
    void optionButtonReturnsAtOnce();
    void modeSwitchResizesTheFrame();
    void choiceNeedsPressAndReleaseOnOneCell();
    void choiceRoleRefusesOtherValues();
    void hoverMarksFollowTheMouse();
    void continueWithoutChangesKeepsTheList();
    void uncheckingKeepsChangesButOptionDecides();
    void escapeAndCloseLeaveCustomRestore();
    void languageChangeRetranslates();
    void sizesFollowTheScale();

    void flatStartsWithEveryFileRestored();
    void flatPathRolesAndTooltip();
    void flatButtonsReturnTheirOption_data();
    void flatButtonsReturnTheirOption();
    void flatPerFileChoiceAndContinue();
    void flatEscapeLeavesItOpen();

private:
    GuiTestLook m_look;
    // Valid from init to cleanup only; each test run gets a new one.
    TrackingRecorder* m_recorder = nullptr;
    TestTranslator m_translator;
};

// The rows cover the singular, the plural and digit grouping. "1,234" assumes a locale that
// separates thousands with a comma.
void TestConflictDialogs::titleNamesTheCount_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("title");
    QTest::newRow("one") << 1 << "1 File Already Exists On Your Computer";
    QTest::newRow("three") << 3 << "3 Files Already Exist On Your Computer";
    QTest::newRow("grouped") << 1234 << "1,234 Files Already Exist On Your Computer";
}

void TestConflictDialogs::titleNamesTheCount()
{
    QFETCH(int, count);
    QFETCH(QString, title);
    DlgConflictingFiles dialog;
    dialog.setConflictingFiles(sampleConflicts(count));
    DlgConflictingFilesContent* content = dialog.conflictsContent();
    QCOMPARE(content->titleWidget()->title(), title);
    QCOMPARE(content->customRestoreButton()->text(), QStringLiteral("Let Me Decide for Each File..."));
    QCOMPARE(dialog.titleText(), QStringLiteral("Replace or Skip Files"));
    // The name with the "Class" ending is also the context under which languageChangeRetranslates
    // translates the "Continue" button.
    QCOMPARE(content->objectName(), QStringLiteral("DlgConflictingFilesContentClass"));
}

// The option number is used twice: to look up the button and as the expected integer value of the
// selected option.
void TestConflictDialogs::optionButtonReturnsAtOnce_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("action");
    QTest::newRow("keep") << 0 << "Restore Files and Keep Existing" << "Keep restore clicked.";
    QTest::newRow("replace") << 1 << "Restore Files and Replace Existing" << "Replace restore clicked.";
    QTest::newRow("skip") << 2 << "Do Not Restore These Files" << "No restore clicked.";
}

void TestConflictDialogs::optionButtonReturnsAtOnce()
{
    QFETCH(int, option);
    QFETCH(QString, text);
    QFETCH(QString, action);
    DlgConflictingFiles dialog;
    dialog.setCloseButtonVisible(false);
    dialog.setModal(true);
    const RestoreFileDataList files = sampleConflicts(3);
    dialog.setConflictingFiles(files);
    OrvButton* button = dialog.conflictsContent()->optionButton(option);
    QCOMPARE(button->text(), text);
    // A filled dialog starts with CustomRestore, so the comparison after exec() shows that the
    // click set the option.
    QCOMPARE(dialog.selectedOption(), CustomRestore);
    // Has to be set up before exec(): the click runs inside the modal loop and is what ends it.
    whenModal(&dialog, [button] { QTest::mouseClick(button, Qt::LeftButton); });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(int(dialog.selectedOption()), option);
    // An option button does not write its choice into the records. Even after "replace" the
    // actions are still 0, and the choice is found in selectedOption alone.
    QCOMPARE(dialog.conflictingFiles(), files);
    const auto events = m_recorder->find(QStringLiteral("DlgConflictingFiles"), action);
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.first().level, 5);
    QVERIFY(events.first().label.isEmpty());
}

void TestConflictDialogs::modeSwitchResizesTheFrame()
{
    DlgConflictingFiles dialog;
    dialog.setConflictingFiles(sampleConflicts(5));
    QVERIFY(showFrame(dialog));
    DlgConflictingFilesContent* content = dialog.conflictsContent();
    // Created after the frame is shown, so signals sent while it was first laid out are not
    // counted. The switch to the custom mode must then send exactly one.
    QSignalSpy sizeChanged(content, &DlgConflictingFilesContent::contentSizeChanged);
    const int choiceHeight = dialog.height();
    QVERIFY(content->expandWidgets()->isHidden());
    QVERIFY(!content->sizeGrip()->isGripEnabled());

    QTest::mouseClick(content->customRestoreButton(), Qt::LeftButton);
    QVERIFY(content->isCustomRestoreMode());
    QVERIFY(content->customRestoreButton()->isChecked());
    // Relies on the option values from KeepRestore to NoRestore following one another without a
    // gap.
    for (int option = KeepRestore; option <= NoRestore; ++option)
        QVERIFY(!content->optionButton(option)->isEnabled());
    QVERIFY(content->expandWidgets()->isVisible());
    QVERIFY(content->continueButton()->isVisible());
    QVERIFY(content->sizeGrip()->isGripEnabled());
    QCOMPARE(sizeChanged.count(), 1);
    // A lower bound and not an exact height: the frame must gain at least the table's minimum, and
    // other expanded widgets may add more. On failure the message prints both heights.
    QVERIFY2(dialog.height() >= choiceHeight + content->table()->minimumHeight(),
             qPrintable(QStringLiteral("%1 -> %2").arg(choiceHeight).arg(dialog.height())));

    // A drag on the grip grows the content, and the frame follows and keeps that size.
    const QSize before = dialog.size();
    // The events below go to the content widget and not to the grip, so the grip's rectangle is
    // used as a position in the content.
    const QPoint grip = content->sizeGrip()->gripRect().center();
    sendMouse(content, QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    // (The offscreen screen is 800 by 600: the frame has no room to grow downwards.)
    sendMouse(content, QEvent::MouseMove, grip + QPoint(60, 0), Qt::NoButton, Qt::LeftButton);
    // The last two arguments are the button that changed and the buttons still held. The press has
    // left and left, the move none and left, the release left and none; a move without a held
    // button would not be a drag.
    sendMouse(content, QEvent::MouseButtonRelease, grip + QPoint(60, 0), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(dialog.size(), before + QSize(60, 0));
    // The size hint has to take over the dragged size, otherwise a later layout pass could set the
    // frame back.
    QCOMPARE(content->sizeHint(), content->size());

    QTest::mouseClick(content->customRestoreButton(), Qt::LeftButton);
    QVERIFY(!content->isCustomRestoreMode());
    QVERIFY(content->optionButton(KeepRestore)->isEnabled());
    QVERIFY(content->expandWidgets()->isHidden());
    QVERIFY(!content->sizeGrip()->isGripEnabled());
    // Only the height has to return to its first value; the width after the drag is not checked
    // here.
    QCOMPARE(dialog.height(), choiceHeight);
    // Checking and unchecking the button each record the event, hence two.
    QCOMPARE(m_recorder->find(QStringLiteral("DlgConflictingFiles"), QStringLiteral("Decide restore clicked.")).size(), 2);
}

void TestConflictDialogs::choiceNeedsPressAndReleaseOnOneCell()
{
    DlgConflictingFiles dialog;
    const RestoreFileDataList files = sampleConflicts(3);
    dialog.setConflictingFiles(files);
    QVERIFY(showFrame(dialog));
    DlgConflictingFilesContent* content = dialog.conflictsContent();
    // The mode is set directly, as the button is not under test here. The table has to be showing,
    // because the gesture aims at the rectangles of its cells.
    content->setCustomRestoreMode(true);
    QTableView* table = content->table();
    Model* model = content->model();
    QCOMPARE(model->columnCount(), 4);
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Restore and Replace"));
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);

    // Press on "Keep Both", release on "Don't Restore" of the same row: nothing chosen.
    pressAndRelease(table, model->index(0, 1), model->index(0, 3));
    QCOMPARE(actions(model->files()), QList<int>({0, 0, 0}));
    // Press and release on a "File(s)" cell.
    pressAndRelease(table, model->index(1, 0), model->index(1, 0));
    QCOMPARE(actions(model->files()), QList<int>({0, 0, 0}));

    // Drops the signals of the two gestures above, so the loop below looks only at those of this
    // one.
    changed.clear();
    pressAndRelease(table, model->index(1, 2), model->index(1, 2));
    QCOMPARE(actions(model->files()), QList<int>({0, 1, 0}));
    // The role gives 0 for the chosen radio and 2 for one not chosen. Action 1 belongs to column
    // 2, so column 1, chosen until now, must have changed to 2.
    QCOMPARE(model->index(1, 2).data(Model::RadioStateRole).toInt(), 0);
    QCOMPARE(model->index(1, 1).data(Model::RadioStateRole).toInt(), 2);
    // Press marks may send dataChanged too, so one matching signal among several is enough. It
    // must span columns 1 to 3 of the row, because the radio that loses the choice needs a repaint
    // as well as the one that gains it.
    bool repainted = false;
    for (const QList<QVariant>& args : changed) {
        const auto from = args.at(0).toModelIndex();
        const auto to = args.at(1).toModelIndex();
        repainted |= from.row() == 1 && to.row() == 1 && from.column() == 1 && to.column() == 3;
    }
    QVERIFY(repainted);
    // Fields other than the action pass through.
    QCOMPARE(model->files().at(1).value(RestoreFileDataField::Size), files.at(1).value(RestoreFileDataField::Size));
    QCOMPARE(model->files().at(1).value(RestoreFileDataField::FilePath),
             files.at(1).value(RestoreFileDataField::FilePath));
}

void TestConflictDialogs::choiceRoleRefusesOtherValues()
{
    Model model;
    model.setFiles(sampleConflicts(2));
    const QModelIndex cell = model.index(0, 3);
    // Not the pressed cell.
    QVERIFY(!model.setData(cell, 3, Model::ChoiceRole));
    // Marks the cell as pressed. The same ChoiceRole call that was refused just above is accepted
    // further down, once this mark is set.
    QVERIFY(model.setData(cell, 1, model_roles::MouseStateRole));
    // Valid positions are 1 to 3, so 0 and 4 test both edges. The text and the empty variant
    // convert to 0 and must be refused like it.
    for (const QVariant& value : {QVariant(0), QVariant(4), QVariant(-1), QVariant(QStringLiteral("x")), QVariant()})
        QVERIFY2(!model.setData(cell, value, Model::ChoiceRole), qPrintable(value.toString()));
    QCOMPARE(actionOf(model.files(), 0), 0);
    QVERIFY(model.setData(cell, 3, Model::ChoiceRole));
    // Position 3 is stored as action 2: the first column shows the file and has no action, so the
    // numbers are one apart.
    QCOMPARE(actionOf(model.files(), 0), 2);
    QVERIFY(!model.setData(QModelIndex(), 1, Model::ChoiceRole));

    // The flat table has no "replace" column: only positions 2 and 3 choose.
    FlatConflictingFilesModel flat;
    flat.setFiles(sampleConflicts(1));
    const QModelIndex flatCell = flat.index(0, 3);
    QVERIFY(flat.setData(flatCell, 1, model_roles::MouseStateRole));
    for (int value : {0, 1, 4})
        QVERIFY(!flat.setData(flatCell, value, Model::ChoiceRole));
    QVERIFY(flat.setData(flatCell, 3, Model::ChoiceRole));
    QCOMPARE(actionOf(flat.files(), 0), 2);
    // The value passed decides, not the column of the cell: position 2 is accepted on a cell of
    // column 3. It stores action 0 here, while a click in column 2 of the other table stores 1.
    QVERIFY(flat.setData(flatCell, 2, Model::ChoiceRole));
    QCOMPARE(actionOf(flat.files(), 0), 0);
    // A row past the end gives an invalid index, here row 5 of a two-row model.
    QVERIFY(!model.index(5, 0).isValid());
    // The ":home:" tag at the start of the stored path is replaced by the home directory.
    QCOMPARE(model.index(0, 0).data(Model::ExpandedPathRole).toString(),
             QDir::homePath() + QStringLiteral("/Documents/report 2023.docx"));
    QCOMPARE(model.index(0, 2).data(Model::ColumnIdRole).toUInt(), 8u);
}

void TestConflictDialogs::hoverMarksFollowTheMouse()
{
    DlgConflictingFiles dialog;
    dialog.setConflictingFiles(sampleConflicts(2));
    QVERIFY(showFrame(dialog));
    DlgConflictingFilesContent* content = dialog.conflictsContent();
    content->setCustomRestoreMode(true);
    QTableView* table = content->table();
    const QModelIndex cell = content->model()->index(1, 2);
    QTest::mouseMove(table->viewport(), table->visualRect(cell).center());
    // 2 is the hover mark and 0 means no mark. The check is repeated until it holds or times out,
    // since the mouse move may reach the view only through the event loop.
    QTRY_COMPARE(cell.data(model_roles::MouseStateRole).toInt(), 2);
    // Below the last row there is no cell: the mark goes.
    QTest::mouseMove(table->viewport(), QPoint(5, table->viewport()->height() - 3));
    QTRY_COMPARE(cell.data(model_roles::MouseStateRole).toInt(), 0);
}

void TestConflictDialogs::continueWithoutChangesKeepsTheList()
{
    DlgConflictingFiles dialog;
    const RestoreFileDataList files = sampleConflicts(4);
    dialog.setConflictingFiles(files);
    DlgConflictingFilesContent* content = dialog.conflictsContent();
    // The order of the clicks matters: "Continue" belongs to the custom mode and cannot be used
    // before the first click has switched to it.
    whenModal(&dialog, [content] {
        QTest::mouseClick(content->customRestoreButton(), Qt::LeftButton);
        QTest::mouseClick(content->continueButton(), Qt::LeftButton);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedOption(), CustomRestore);
    // CustomRestore with nothing chosen gives back an equal list, in the same order and with the
    // actions still 0.
    QCOMPARE(dialog.conflictingFiles(), files);
    // The choice puts the content back into the choice mode.
    QVERIFY(!content->isCustomRestoreMode());
}

void TestConflictDialogs::uncheckingKeepsChangesButOptionDecides()
{
    DlgConflictingFiles dialog;
    dialog.setConflictingFiles(sampleConflicts(2));
    DlgConflictingFilesContent* content = dialog.conflictsContent();
    whenModal(&dialog, [content] {
        QTest::mouseClick(content->customRestoreButton(), Qt::LeftButton);
        const QModelIndex cell = content->model()->index(0, 3);
        pressAndRelease(content->table(), cell, cell);
        // The option buttons are disabled in the custom mode, so it has to be left before
        // ReplaceRestore can be clicked.
        QTest::mouseClick(content->customRestoreButton(), Qt::LeftButton);
        QTest::mouseClick(content->optionButton(ReplaceRestore), Qt::LeftButton);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedOption(), ReplaceRestore);
    // The first row keeps the 2 chosen earlier although "replace" was clicked afterwards. Code
    // that uses the result therefore has to look at the option before it trusts the actions.
    QCOMPARE(actions(dialog.conflictingFiles()), QList<int>({2, 0}));
}

void TestConflictDialogs::escapeAndCloseLeaveCustomRestore()
{
    DlgConflictingFiles dialog;
    dialog.setConflictingFiles(sampleConflicts(2));
    bool openAfterEscape = false;
    whenModal(&dialog, [&dialog, &openAfterEscape] {
        // Escape is sent to the dialog and then to a button inside it, because a key the button
        // does not handle is passed up to its parents.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QTest::keyClick(dialog.conflictsContent()->customRestoreButton(), Qt::Key_Escape);
        // Read inside the callback, since the dialog is hidden in any case once exec() has
        // returned.
        openAfterEscape = dialog.isVisible();
        // Ends the modal loop with Rejected; Escape leaves it running, so exec() would not return
        // without this.
        dialog.close();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(openAfterEscape);
    QCOMPARE(dialog.selectedOption(), CustomRestore);
    QCOMPARE(actions(dialog.conflictingFiles()), QList<int>({0, 0}));
}

void TestConflictDialogs::languageChangeRetranslates()
{
    DlgConflictingFiles dialog;
    dialog.setConflictingFiles(sampleConflicts(2));
    // The dialog already exists when the translator is installed, so these texts appear only if
    // each part sets its texts again on a language change. The entries cover four contexts: the
    // form, the model, the content and the dialog.
    m_translator.add("DlgConflictingFilesContentClass", "Continue", QStringLiteral("Weiter"));
    m_translator.add("ConflictingFilesModel", "Don't Restore", QStringLiteral("Nicht wiederherstellen"));
    // The pattern holds the plural form before the bar and the singular after it. With two files
    // the first is taken, giving "2 Dateien vorhanden"; one file would give "1 Datei vorhanden".
    m_translator.add("DlgConflictingFilesContent", "%L1 {/%L1/Files|File/} Already {/%L1/Exist|Exists/} On Your Computer",
                     QStringLiteral("%L1 {/%L1/Dateien|Datei/} vorhanden"));
    m_translator.add("DlgConflictingFiles", "Replace or Skip Files", QStringLiteral("Ersetzen"));
    m_translator.install();
    DlgConflictingFilesContent* content = dialog.conflictsContent();
    QCOMPARE(content->continueButton()->text(), QStringLiteral("Weiter"));
    QCOMPARE(content->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Nicht wiederherstellen"));
    QCOMPARE(content->titleWidget()->title(), QStringLiteral("2 Dateien vorhanden"));
    QCOMPARE(dialog.titleText(), QStringLiteral("Ersetzen"));
}

void TestConflictDialogs::sizesFollowTheScale()
{
    m_look.clear();
    // The look is replaced before the dialogs are built, so that both are laid out at this scale.
    // The expected numbers are pixels after scaling: 750 is 1.5 times 500, and 45 is 1.5 times 30.
    m_look.installStandardLook(1.5f);
    DlgConflictingFiles dialog;
    DlgFlatConflictingFiles flat;
    QCOMPARE(dialog.conflictsContent()->minimumWidth(), 750);
    QCOMPARE(dialog.conflictsContent()->table()->minimumSize(), QSize(750, 281));
    QCOMPARE(dialog.conflictsContent()->customRestoreButton()->size(), QSize(429, 45));
    QCOMPARE(flat.conflictsContent()->width(), 750);
    QCOMPARE(flat.conflictsContent()->continueButton()->height(), 45);
}

void TestConflictDialogs::flatStartsWithEveryFileRestored()
{
    DlgFlatConflictingFiles dialog;
    RestoreFileDataList files = sampleConflicts(3);
    // Gives the third file the "replace" action, for which this dialog's table has no column.
    files[2].insert(RestoreFileDataField::Action, 1);
    dialog.setConflictingFiles(files);
    DlgFlatConflictingFilesContent* content = dialog.conflictsContent();
    Model* model = content->model();
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Restore"));
    for (int row = 0; row < 2; ++row) {
        // Action 0 selects column 2 here, while in the other dialog it belongs to column 1.
        QCOMPARE(model->index(row, 2).data(Model::RadioStateRole).toInt(), 0);
        QCOMPARE(model->index(row, 3).data(Model::RadioStateRole).toInt(), 2);
    }
    // A record that came with "replace" shows no radio here.
    QCOMPARE(model->index(2, 2).data(Model::RadioStateRole).toInt(), 2);
    QCOMPARE(model->index(2, 3).data(Model::RadioStateRole).toInt(), 2);
    QCOMPARE(content->subTitleLabel()->text(),
             QStringLiteral("3 files with identical file names have been selected from different paths."));
    QCOMPARE(content->titleLabel()->text(),
             QStringLiteral("You have configured Orvane Backup to restore all selected files to a single directory."));
    QCOMPARE(dialog.titleText(), QStringLiteral("Orvane Restore"));
    QCOMPARE(content->customRestoreButton()->text(), QStringLiteral("Decide individually..."));
}

void TestConflictDialogs::flatPathRolesAndTooltip()
{
    DlgFlatConflictingFiles dialog;
    // The first path has a dot in a directory name, which must not disturb finding the file name.
    // The second has neither a tag nor a slash, so the whole text is the name.
    dialog.setConflictingFiles({conflict(QStringLiteral(":home:/Pictures/2019.v2/beach.jpg")),
                                conflict(QStringLiteral("no-separator-name"))});
    Model* model = dialog.conflictsContent()->model();
    const QString expanded = QDir::homePath() + QStringLiteral("/Pictures/2019.v2/beach.jpg");
    QCOMPARE(model->index(0, 1).data(Qt::ToolTipRole).toString(), expanded);
    // An invalid variant means no tooltip; of the three columns asked, only the path column offers
    // one.
    QVERIFY(!model->index(0, 0).data(Qt::ToolTipRole).isValid());
    QVERIFY(!model->index(0, 2).data(Qt::ToolTipRole).isValid());
    QCOMPARE(model->index(0, 0).data(Model::FileNameRole).toString(), QStringLiteral("beach.jpg"));
    QCOMPARE(model->index(0, 1).data(Model::ExpandedPathRole).toString(), expanded);
    QCOMPARE(model->index(1, 0).data(Model::FileNameRole).toString(), QStringLiteral("no-separator-name"));
    QCOMPARE(model->index(0, 1).data(Model::ColumnIdRole).toUInt(), 11u);
}

// These options lie beyond the 0 to 2 that the buttons of the other dialog return.
void TestConflictDialogs::flatButtonsReturnTheirOption_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("action");
    QTest::newRow("flat") << 3 << "Flat structure restore button clicked.";
    QTest::newRow("preserve") << 4 << "Preserve original file structure button clicked.";
}

void TestConflictDialogs::flatButtonsReturnTheirOption()
{
    QFETCH(int, option);
    QFETCH(QString, action);
    DlgFlatConflictingFiles dialog;
    const RestoreFileDataList files = sampleConflicts(2);
    dialog.setConflictingFiles(files);
    OrvButtonWidget* button = dialog.conflictsContent()->optionButton(option);
    // Checked before the click is queued, so a missing button fails the test here and is not used
    // inside the modal loop.
    QVERIFY(button);
    whenModal(&dialog, [button] { QTest::mouseClick(button, Qt::LeftButton); });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(int(dialog.selectedOption()), option);
    QCOMPARE(dialog.conflictingFiles(), files);
    // This dialog records its events under the name of its content class, while the other one uses
    // the name of the dialog.
    QCOMPARE(m_recorder->find(QStringLiteral("DlgFlatConflictingFilesContent"), action).size(), 1);
}

void TestConflictDialogs::flatPerFileChoiceAndContinue()
{
    DlgFlatConflictingFiles dialog;
    RestoreFileDataList files = sampleConflicts(3);
    files[2].insert(RestoreFileDataField::Action, 1);
    dialog.setConflictingFiles(files);
    DlgFlatConflictingFilesContent* content = dialog.conflictsContent();
    whenModal(&dialog, [content] {
        QTest::mouseClick(content->customRestoreButton(), Qt::LeftButton);
        QVERIFY(!content->optionButton(FlatStructureRestore)->isEnabled());
        QVERIFY(!content->optionButton(PreserveFileStructureRestore)->isEnabled());
        Model* model = content->model();
        // "Original Path" and "File(s)" cells choose nothing.
        pressAndRelease(content->table(), model->index(0, 1), model->index(0, 1));
        pressAndRelease(content->table(), model->index(0, 0), model->index(0, 0));
        pressAndRelease(content->table(), model->index(1, 3), model->index(1, 3));
        QTest::mouseClick(content->continueButton(), Qt::LeftButton);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedOption(), CustomRestore);
    // Row 0 stays 0 because the clicks in columns 0 and 1 choose nothing, row 1 gets 2 from column
    // 3, and row 2 keeps the 1 it came with although the table shows no radio for it.
    QCOMPARE(actions(dialog.conflictingFiles()), QList<int>({0, 2, 1}));
    QCOMPARE(m_recorder->find(QStringLiteral("DlgFlatConflictingFilesContent"), QStringLiteral("Continue button clicked.")).size(), 1);
    QCOMPARE(m_recorder->find(QStringLiteral("DlgFlatConflictingFilesContent"), QStringLiteral("Decide individually clicked.")).size(), 1);
}

void TestConflictDialogs::flatEscapeLeavesItOpen()
{
    DlgFlatConflictingFiles dialog;
    dialog.setConflictingFiles(sampleConflicts(2));
    bool openAfterEscape = false;
    whenModal(&dialog, [&dialog, &openAfterEscape] {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        openAfterEscape = dialog.isVisible();
        // Escape does not end the loop, so a click on an option has to; it also shows that the
        // dialog still works after the key.
        QTest::mouseClick(dialog.conflictsContent()->optionButton(FlatStructureRestore), Qt::LeftButton);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(openAfterEscape);
    QCOMPARE(dialog.selectedOption(), FlatStructureRestore);
}

// The test class is declared in a .cpp file with Q_OBJECT, so the generated moc code has to be
// included below it; without that include the program does not link.
ORV_GUI_TEST_MAIN(TestConflictDialogs)
#include "tst_conflictdialogs.moc"
