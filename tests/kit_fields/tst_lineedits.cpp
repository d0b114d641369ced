/*
 * Checks the line edits with something built in: an icon, a copy button, a show-password button
 * and a folder button. The tests find the inner buttons and labels, click them and read back
 * margins, selection, clipboard, echo mode or path. The folder dialog is replaced by a function
 * that records what it was asked and returns a prepared answer, so no window waits for input. The
 * last test installs a catalogue and expects the texts to change in widgets that already exist.
 */
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "gui/orvwidgets/lineedits/orvbrowsefolder.h"
#include "gui/orvwidgets/lineedits/orvlineedit.h"
#include "gui/orvwidgets/lineedits/orvlinkfield.h"
#include "gui/orvwidgets/lineedits/orvpasswordedit.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "testtranslator.h"
#include "tracking/trackingmanager.h"
#include "trackingrecorder.h"

using namespace gui_test;

// Lets QMargins serve as a column of test data. The macro has to stand outside any namespace,
// hence its place above the unnamed one.
Q_DECLARE_METATYPE(QMargins)

namespace {
const QString kLink = QStringLiteral("https://share.orvane.test/s/4f2a9c");

// "icon" and "spacer" in the order the edit's layout holds them.
QStringList layoutOrder(QLineEdit& edit)
{
    QStringList order;
    QLayout* layout = edit.layout();
    for (int i = 0; i < layout->count(); ++i)
        order << (layout->itemAt(i)->spacerItem() ? QStringLiteral("spacer") : QStringLiteral("icon"));
    return order;
}
} // namespace

class TestLineEdits : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_look.installStandardLookWithSkin(); }
    void cleanup() { m_look.clear(); }

    void iconPosition_data();
    void iconPosition();
    void unchangedIconPositionTouchesNothing();
    void linkFieldClickSelectsAll();
    void linkFieldCopyKeepsTheFocus();
    void passwordToggle();
    void folderChooser();
    void textsFollowTheCatalogue();

private:
    GuiTestLook m_look;
};

// The side with the icon gets the wide text margin of 26 and the other side 9, so typed text does
// not run under the icon. The layout margin of 9 keeps the icon itself off the edge.
void TestLineEdits::iconPosition_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QMargins>("textMargins");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QMargins>("layoutMargins");

    QTest::newRow("left") << 0 << QMargins(26, 0, 9, 0) << QStringList{"icon", "spacer"} << QMargins(9, 0, 0, 0);
    QTest::newRow("right") << 1 << QMargins(9, 0, 26, 0) << QStringList{"spacer", "icon"} << QMargins(0, 0, 9, 0);
    // Text and layout margins stay as they were; icon and spacer are out.
    QTest::newRow("other") << 2 << QMargins(26, 0, 9, 0) << QStringList{} << QMargins(9, 0, 0, 0);
}

void TestLineEdits::iconPosition()
{
    QFETCH(int, position);
    QFETCH(QMargins, textMargins);
    QFETCH(QStringList, order);
    QFETCH(QMargins, layoutMargins);
    OrvLineEdit edit;
    // A new edit starts with the icon on the right.
    QCOMPARE(edit.iconPosition(), 1);
    QCOMPARE(edit.textMargins(), QMargins(9, 0, 26, 0));
    // From the other side, so that every row changes the position.
    edit.setIconPosition(0);
    // Position 0 is already set at this point. The "other" row arrives from there, which is why it
    // expects the margins of the left position.
    if (position == 1 || position == 2)
        edit.setIconPosition(position);
    QCOMPARE(edit.iconPosition(), position);
    QCOMPARE(edit.textMargins(), textMargins);
    QCOMPARE(layoutOrder(edit), order);
    QCOMPARE(edit.layout()->contentsMargins(), layoutMargins);
    // The edit is not shown, so isVisible() would be false in any case; isVisibleTo() tells
    // whether the icon would appear together with the edit.
    QCOMPARE(edit.findChild<QLabel*>(QStringLiteral("m_lblIcon"))->isVisibleTo(&edit), !order.isEmpty());
    // Back in the layout after leaving it.
    edit.setIconPosition(1);
    QCOMPARE(layoutOrder(edit), (QStringList{"spacer", "icon"}));
}

// Position 1 is the default, so setting it again must return without touching anything. The odd
// margins belong to no position, and rewriting them would show at once.
void TestLineEdits::unchangedIconPositionTouchesNothing()
{
    OrvLineEdit edit;
    edit.setTextMargins(1, 2, 3, 4);
    edit.layout()->setContentsMargins(5, 6, 7, 8);
    edit.setIconPosition(1);
    QCOMPARE(edit.textMargins(), QMargins(1, 2, 3, 4));
    QCOMPARE(edit.layout()->contentsMargins(), QMargins(5, 6, 7, 8));
    edit.setIcon(QStringLiteral(":/common/calendar_15_15.svg"));
    QLabel* icon = edit.findChild<QLabel*>(QStringLiteral("m_lblIcon"));
    // Setting an icon works without a change of position and takes the picture at its own size of
    // 15 by 15.
    QCOMPARE(icon->pixmap(Qt::ReturnByValue).size(), QSize(15, 15));
}

void TestLineEdits::linkFieldClickSelectsAll()
{
    OrvLinkField field;
    field.resize(300, 30);
    field.setText(kLink);
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    QVERIFY(field.isReadOnly());
    // Starts from a partial selection of four characters, so that the click has to replace it and
    // not just find everything selected.
    field.setSelection(3, 4);
    QCOMPARE(field.selectedText().size(), 4);
    QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(40, 15));
    QTRY_COMPARE(field.selectedText(), kLink);

    field.setSelection(0, 2);
    // A double click in a QLineEdit normally selects one word; here the whole link has to end up
    // selected.
    QTest::mouseDClick(&field, Qt::LeftButton, {}, QPoint(60, 15));
    QTRY_COMPARE(field.selectedText(), kLink);
}

void TestLineEdits::linkFieldCopyKeepsTheFocus()
{
    QWidget window;
    auto* field = new OrvLinkField(&window);
    auto* other = new QLineEdit(&window);
    field->setGeometry(0, 0, 300, 30);
    other->setGeometry(0, 40, 300, 30);
    field->setText(kLink);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    // hasFocus() is true only in the active window, so activation has to be complete before the
    // focus is checked.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    QPushButton* copy = field->copyButton();
    // With another policy the click on the button could take the focus away from the field.
    QCOMPARE(copy->focusPolicy(), Qt::NoFocus);
    QCOMPARE(copy->text(), QStringLiteral("COPY"));
    QTest::mouseClick(copy, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), kLink);
    QVERIFY(field->hasFocus());

    // Copying an empty field has to overwrite the clipboard; the link from the first click must
    // not remain there.
    field->clear();
    QTest::mouseClick(copy, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
}

// The button switches between hidden and readable text and back. The text itself must survive both
// changes, and the button must not take the focus.
void TestLineEdits::passwordToggle()
{
    OrvPasswordEdit edit;
    edit.setText(QStringLiteral("s3cret"));
    QCOMPARE(edit.echoMode(), QLineEdit::Password);
    QPushButton* eye = edit.toggleButton();
    QCOMPARE(eye->focusPolicy(), Qt::NoFocus);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QTest::mouseClick(eye, Qt::LeftButton);
    QCOMPARE(edit.echoMode(), QLineEdit::Normal);
    QTest::mouseClick(eye, Qt::LeftButton);
    QCOMPARE(edit.echoMode(), QLineEdit::Password);
    QCOMPARE(edit.text(), QStringLiteral("s3cret"));
}

void TestLineEdits::folderChooser()
{
    TrackingRecorder recorder(m_look.install(new TrackingManager));
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    OrvBrowseFolder browse;
    browse.setTrackingName(QStringLiteral("PageRestoreTo"));
    browse.setPath(QStringLiteral("/tmp/start"));
    QString answer = folder.path();
    QWidget* askedParent = nullptr;
    QString askedCaption;
    QString askedStart;
    // The captures are references: the test reads what the chooser was asked, and can change the
    // answer between two clicks without setting a new function.
    browse.setFolderChooser([&](QWidget* parent, const QString& caption, const QString& start) {
        askedParent = parent;
        askedCaption = caption;
        askedStart = start;
        return answer;
    });
    QPushButton* button = browse.findChild<QPushButton*>(QStringLiteral("m_btnSelectPath"));
    QCOMPARE(button->text(), QStringLiteral("..."));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(askedParent, &browse);
    QCOMPARE(askedCaption, QStringLiteral("Select a Folder"));
    // Paths go to the chooser and come back from path() with native separators, so the expected
    // values are converted in the same way.
    QCOMPARE(askedStart, QDir::toNativeSeparators(QStringLiteral("/tmp/start")));
    QCOMPARE(browse.path(), QDir::toNativeSeparators(folder.path()));

    // An empty answer stands for a cancelled dialog, and the path chosen before has to stay.
    answer.clear();
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(browse.path(), QDir::toNativeSeparators(folder.path()));

    // The events may arrive with a delay, so the test waits for the action before it counts.
    QVERIFY(recorder.waitFor(QStringLiteral("Select location (...) button clicked")));
    const auto clicks = recorder.find(QStringLiteral("PageRestoreTo"), QStringLiteral("Select location (...) button clicked"));
    // The cancelled click counts too: it is the click that is tracked, not the choice of a folder.
    QCOMPARE(clicks.size(), 2);
    QCOMPARE(clicks.first().label, QString());
}

void TestLineEdits::textsFollowTheCatalogue()
{
    OrvLinkField field;
    OrvBrowseFolder browse;
    QString caption;
    // Keeps the caption it is given and answers with an empty path, so the field stays as it is.
    browse.setFolderChooser([&](QWidget*, const QString& c, const QString&) {
        caption = c;
        return QString();
    });
    TestTranslator catalogue;
    catalogue.add("OrvLinkField", "COPY", QStringLiteral("KOPIEREN"));
    catalogue.add("OrvBrowseFolder", "Select a Folder", QStringLiteral("Ordner wählen"));
    QVERIFY(QCoreApplication::installTranslator(&catalogue));
    // The widgets were made before the catalogue was installed, so they have to fetch their texts
    // again when the language change reaches them.
    QTRY_COMPARE(field.copyButton()->text(), QStringLiteral("KOPIEREN"));
    QTRY_COMPARE(browse.dialogTitle(), QStringLiteral("Ordner wählen"));
    QTest::mouseClick(browse.findChild<QPushButton*>(QStringLiteral("m_btnSelectPath")), Qt::LeftButton);
    // The translated title has to reach the chooser as well, and not just dialogTitle().
    QCOMPARE(caption, QStringLiteral("Ordner wählen"));
    // Taking the catalogue out is a language change as well, and the source text has to return.
    QCoreApplication::removeTranslator(&catalogue);
    QTRY_COMPARE(field.copyButton()->text(), QStringLiteral("COPY"));
}

ORV_GUI_TEST_MAIN(TestLineEdits)
#include "tst_lineedits.moc"
