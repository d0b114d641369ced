// The device name widget driven by keys and the mouse: what it reports and what it shows.

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "gui/filebrowser/orvdevicename.h"
#include "guitestapp.h"
#include "guitestlook.h"

namespace {

// Plays user input on OrvDeviceName and compares the names it emits with what its line edit, edit
// button and loader show. A change has two halves: the end of editing emits the new name and
// leaves the widget pending, then finishNameChange says whether that name stands. sequences covers
// the first half and refusedChangeRestores the second. elidedUntilEditing checks that a text
// shortened for display never replaces the stored name.
const QString kName = QStringLiteral("Office laptop");

// The text of this field can be shortened to fit, so it may differ from name(), which holds the
// full name.
QLineEdit* lineEdit(OrvDeviceName& w)
{
    return w.findChild<QLineEdit*>(QStringLiteral("m_leName"));
}

QPushButton* editButton(OrvDeviceName& w)
{
    return w.findChild<QPushButton*>(QStringLiteral("m_btnEdit"));
}

// Visible only while a change waits for its answer, when the edit button is hidden.
QWidget* loader(OrvDeviceName& w)
{
    return w.findChild<QWidget*>(QStringLiteral("m_loader"));
}

} // namespace

class TestDeviceName : public QObject
{
    Q_OBJECT
    gui_test::GuiTestLook m_look;

private slots:
    // The look is installed once, before any widget exists; each test then creates widgets of its
    // own.
    void initTestCase() { m_look.installStandardLookWithSkin(); }
    void cleanupTestCase() { m_look.clear(); }

    void sequences_data();
    void sequences();
    void refusedChangeRestores_data();
    void refusedChangeRestores();
    void elidedUntilEditing();
};

// Steps: "edit" presses the edit button, "type:X" replaces the text with X, "clear" empties
// it, "return", "enter", "escape" press keys, "blur" moves the focus elsewhere.
void TestDeviceName::sequences_data()
{
    QTest::addColumn<QStringList>("steps");
    // Holds the argument of each signal in order, so an emission too many fails the comparison
    // just as a missing one does.
    QTest::addColumn<QStringList>("emitted");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("pending");

    QTest::newRow("return") << QStringList{"edit", "type:Studio", "return"} << QStringList{"Studio"} << "Studio" << true;
    QTest::newRow("enter") << QStringList{"edit", "type:Studio", "enter"} << QStringList{"Studio"} << "Studio" << true;
    QTest::newRow("escape") << QStringList{"edit", "type:Studio", "escape"} << QStringList{} << kName << false;
    QTest::newRow("focus loss") << QStringList{"edit", "type:Studio", "blur"} << QStringList{"Studio"} << "Studio"
                                << true;
    // The button stays visible during editing, and a second press ends it like Return does.
    QTest::newRow("edit button again") << QStringList{"edit", "type:Studio", "edit"} << QStringList{"Studio"}
                                       << "Studio" << true;
    // Return on an unchanged name ends editing without a signal, so nothing is left waiting for an
    // answer.
    QTest::newRow("unchanged") << QStringList{"edit", "return"} << QStringList{} << kName << false;
    // An empty text is still a change and is reported: the widget itself sets no minimum length.
    QTest::newRow("emptied") << QStringList{"edit", "clear", "return"} << QStringList{""} << "" << true;
    // The edit button is hidden while a change waits: pressing it in between does nothing.
    QTest::newRow("pending blocks editing") << QStringList{"edit", "type:Studio", "return", "edit", "type:X", "return"}
                                            << QStringList{"Studio"} << "Studio" << true;
}

void TestDeviceName::sequences()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, emitted);
    QFETCH(QString, shown);
    QFETCH(bool, pending);

    QWidget window;
    auto* name = new OrvDeviceName(&window);
    // A second field is needed so that the "blur" step has somewhere to move the focus.
    auto* other = new QLineEdit(&window);
    other->move(0, 60);
    name->setFixedSize(260, 30);
    window.resize(300, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Focus changes reach the widgets only in an active window, and the "blur" step depends on
    // them.
    window.activateWindow();
    name->setName(kName);
    // Attached after setName, so that only what the steps cause is counted.
    QSignalSpy spy(name, &OrvDeviceName::nameChangeInitiated);

    QLineEdit* edit = lineEdit(*name);
    for (const QString& step : qAsConst(steps)) {
        if (step == QLatin1String("edit")) {
            // QTest sends a click to the widget it is given even when that is hidden. This check
            // limits the step to what a user could do.
            if (editButton(*name)->isVisible())
                QTest::mouseClick(editButton(*name), Qt::LeftButton);
        } else if (step.startsWith(QLatin1String("type:"))) {
            // In the row "pending blocks editing" the field is read-only by now, so "type:X" is
            // skipped and "Studio" stays.
            if (!edit->isReadOnly()) {
                edit->selectAll();
                QTest::keyClicks(edit, step.mid(5));
            }
        } else if (step == QLatin1String("clear")) {
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
        } else if (step == QLatin1String("return")) {
            QTest::keyClick(edit, Qt::Key_Return);
        } else if (step == QLatin1String("enter")) {
            // Key_Enter is the key of the numeric pad, which Qt reports separately from
            // Key_Return.
            QTest::keyClick(edit, Qt::Key_Enter);
        } else if (step == QLatin1String("escape")) {
            QTest::keyClick(edit, Qt::Key_Escape);
        } else if (step == QLatin1String("blur")) {
            other->setFocus(Qt::MouseFocusReason);
        }
    }

    QStringList names;
    for (const QList<QVariant>& call : qAsConst(spy))
        names << call.value(0).toString();
    QCOMPARE(names, emitted);
    QCOMPARE(name->name(), shown);
    QCOMPARE(edit->text(), shown);
    // However editing ended, by a key, a click or a loss of focus, the field must be read-only
    // again.
    QVERIFY(edit->isReadOnly());
    QCOMPARE(name->isChangePending(), pending);
    // The button is hidden exactly as long as a change is pending, so a second rename cannot begin
    // before the first is answered.
    QCOMPARE(editButton(*name)->isVisible(), !pending);
    QCOMPARE(name->property("class").toString(), QStringLiteral("dev_name_read_only"));
}

void TestDeviceName::refusedChangeRestores_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("shown");

    // The three rows differ in the name set beforehand and in the answer; each of them then types
    // "Studio".
    QTest::newRow("refused") << kName << false << kName;
    QTest::newRow("accepted") << kName << true << "Studio";
    // Nothing to go back to: the new name stays.
    QTest::newRow("refused without a previous name") << "" << false << "Studio";
}

void TestDeviceName::refusedChangeRestores()
{
    QFETCH(QString, before);
    QFETCH(bool, accepted);
    QFETCH(QString, shown);

    OrvDeviceName name;
    name.setFixedSize(260, 30);
    name.show();
    QVERIFY(QTest::qWaitForWindowExposed(&name));
    name.setName(before);
    QSignalSpy spy(&name, &OrvDeviceName::nameChangeInitiated);
    QTest::mouseClick(editButton(name), Qt::LeftButton);
    // Set directly, without key presses: the name is taken from the field when Return arrives, not
    // gathered from the typing.
    lineEdit(name)->setText(QStringLiteral("Studio"));
    QTest::keyClick(lineEdit(name), Qt::Key_Return);
    QCOMPARE(spy.count(), 1);
    QVERIFY(loader(name)->isVisible());

    // Plays the answer to the change. With false the widget goes back to the name it had before,
    // provided there was one.
    name.finishNameChange(accepted);
    QCOMPARE(name.name(), shown);
    QCOMPARE(lineEdit(name)->text(), shown);
    QVERIFY(!loader(name)->isVisible());
    QVERIFY(editButton(name)->isVisible());
}

void TestDeviceName::elidedUntilEditing()
{
    const QString longName = QStringLiteral("The computer in the upstairs study with a very long name");
    OrvDeviceName name;
    // Wide enough for the whole name, so the first comparison sees the unshortened text.
    name.setFixedSize(800, 30);
    name.show();
    QVERIFY(QTest::qWaitForWindowExposed(&name));
    name.setName(longName);
    QCOMPARE(lineEdit(name)->text(), longName);

    name.setFixedSize(140, 30);
    QTRY_VERIFY(lineEdit(name)->text() != longName);
    // The character is the single ellipsis, not three dots, and it stands at the end: the name is
    // cut on the right.
    QVERIFY(lineEdit(name)->text().endsWith(QChar(0x2026)));
    QCOMPARE(name.name(), longName);

    QTest::mouseClick(editButton(name), Qt::LeftButton);
    QVERIFY(name.isEditing());
    // Editing must begin with the full name, or the user would change and send the shortened text
    // with its ellipsis.
    QCOMPARE(lineEdit(name)->text(), longName);
    // The whole name is selected, so the first key typed replaces it.
    QCOMPARE(lineEdit(name)->selectedText(), longName);
    QCOMPARE(name.property("class").toString(), QStringLiteral("dev_name_editable orv_border"));

    // A resize while editing shows the name elided again.
    name.setFixedSize(120, 30);
    QTRY_VERIFY(lineEdit(name)->text().endsWith(QChar(0x2026)));
    // The field holds a shortened text at this point. Escape leaves editing without taking that
    // text as a new name.
    QTest::keyClick(lineEdit(name), Qt::Key_Escape);
    QVERIFY(!name.isEditing());
}

ORV_GUI_TEST_MAIN(TestDeviceName)
#include "tst_devicename.moc"
