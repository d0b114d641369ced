/*
 * Types, clicks and pastes into an OrvExtTextEdit and checks how words become chips, inline
 * objects that each take one character in the document. The results are read in up to three ways:
 * the plain text shows where the chips stand, chipTexts() reads what they carry, and
 * getExtensionList() gives the list for callers. A spy on extensionListChanged separates edits
 * that are announced, by typing or the remove icon, from silent ones. Each test makes its own
 * editor between init(), which installs the look, and cleanup(), which clears it.
 */
#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "gui/orvwidgets/extedit/orvexttextedit.h"
#include "guitestapp.h"
#include "guitestlook.h"

using namespace gui_test;

namespace {
// A chip appears in toPlainText() as this one character, so the expected texts can give the place
// of chips but not their extensions.
const QChar kChip = QChar::ObjectReplacementCharacter;

// The ".ext" texts of the chips in document order.
QStringList chipTexts(OrvExtTextEdit& edit)
{
    QStringList texts;
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // Neighbouring characters with equal formats share one fragment, so two equal chips
            // side by side can be a single fragment of length 2. Adding the text once per
            // character keeps ".raw" listed twice there. Ordinary text, such as a plus sign, has
            // another object type and is skipped.
            if (format.objectType() == OrvExtTextEdit::kChipObjectType)
                for (int i = 0; i < it.fragment().length(); ++i)
                    texts << format.property(OrvExtTextEdit::kExtensionProperty).toString();
        }
    return texts;
}

// Viewport point on the remove icon of the chip at that position: the icon ends at the chip's
// right edge less the gap to the next chip.
QPoint removeIconPoint(OrvExtTextEdit& edit, int position)
{
    // A chip is one character wide in the document, so the cursor rectangles before and after it
    // mark its edges. Both positions must be on the same line. With the right edge at x = 60 and
    // the top at y = 4, the point is (48, 15).
    QTextCursor cursor(edit.document());
    cursor.setPosition(position);
    const QRect left = edit.cursorRect(cursor);
    cursor.setPosition(position + 1);
    const QRect right = edit.cursorRect(cursor);
    return QPoint(right.left() - 4 - 8, left.top() + 11);
}
} // namespace

class TestExtTextEdit : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test and each data row, so a test that clears the look does not affect the
    // next one.
    void init() { m_look.installStandardLookWithSkin(); }
    void cleanup() { m_look.clear(); }

    void typing_data();
    void typing();
    void chipsDifferingInCaseKeepFirst();
    void textTypedAfterAChipIsPlain();
    void setListEmitsNothing();
    void removeIconPressRemovesOneChip();
    void textPressPlacesCursor();
    void cursorShapeOverIcon();
    void backspaceRemovesSilently();
    void selectAllAndPasteDoNothing();
    void worksWithoutLook();

private:
    GuiTestLook m_look;
};

// The emitted column counts conversions, not chips: "jpg+png" turns into two chips with one
// signal. The key that ends the typing leaves no character of its own in the text.
void TestExtTextEdit::typing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("plainText");
    QTest::addColumn<QStringList>("chips");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<int>("emitted");

    QTest::newRow("space") << "jpg" << int(Qt::Key_Space) << QString(kChip) << QStringList{".jpg"}
                           << QStringList{"jpg"} << 1;
    QTest::newRow("plus kept between") << "jpg+png" << int(Qt::Key_Return) << (QString(kChip) + '+' + kChip)
                                       << QStringList{".jpg", ".png"} << QStringList{"jpg", "png"} << 1;
    QTest::newRow("keypad enter") << "doc+pdf" << int(Qt::Key_Enter) << (QString(kChip) + '+' + kChip)
                                  << QStringList{".doc", ".pdf"} << QStringList{"doc", "pdf"} << 1;
    QTest::newRow("dot kept single") << ".mp3" << int(Qt::Key_Space) << QString(kChip) << QStringList{".mp3"}
                                     << QStringList{"mp3"} << 1;
    // Each blank typed ends a word: two conversions.
    QTest::newRow("same twice") << "raw raw" << int(Qt::Key_Space) << (QString(kChip) + kChip)
                                << QStringList{".raw", ".raw"} << QStringList{"raw"} << 2;
    // The bad word vanishes from the text and the plus sign stays, so the result is a plus
    // followed by one chip.
    QTest::newRow("bad word beside good") << "a:b+png" << int(Qt::Key_Return) << (QStringLiteral("+") + kChip)
                                          << QStringList{".png"} << QStringList{"png"} << 1;
    QTest::newRow("only blanks") << "  " << int(Qt::Key_Return) << QString() << QStringList() << QStringList() << 0;
    const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    // One row for each forbidden character, placed inside a word such as "a:b". The word is
    // removed, no chip appears, and no signal is sent although the text changed.
    for (const QChar c : forbidden)
        QTest::newRow(qPrintable(QStringLiteral("forbidden %1").arg(c)))
            << (QStringLiteral("a") + c + 'b') << int(Qt::Key_Return) << QString() << QStringList() << QStringList()
            << 0;
}

void TestExtTextEdit::typing()
{
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QString, plainText);
    QFETCH(QStringList, chips);
    QFETCH(QStringList, list);
    QFETCH(int, emitted);

    OrvExtTextEdit edit;
    QSignalSpy changed(&edit, &OrvExtTextEdit::extensionListChanged);
    // The editor is never shown here; the key events are delivered to it directly and need no
    // window focus.
    QTest::keyClicks(&edit, typed);
    QTest::keyClick(&edit, Qt::Key(key));
    QCOMPARE(edit.toPlainText(), plainText);
    QCOMPARE(chipTexts(edit), chips);
    QCOMPARE(edit.getExtensionList(), list);
    QCOMPARE(changed.count(), emitted);
}

void TestExtTextEdit::chipsDifferingInCaseKeepFirst()
{
    OrvExtTextEdit edit;
    QTest::keyClicks(&edit, QStringLiteral("JPG"));
    QTest::keyClick(&edit, Qt::Key_Space);
    QTest::keyClicks(&edit, QStringLiteral("jpg"));
    QTest::keyClick(&edit, Qt::Key_Space);
    // Both chips keep the case as typed. Only the list treats them as the same extension, and it
    // keeps the first spelling.
    QCOMPARE(chipTexts(edit), (QStringList{".JPG", ".jpg"}));
    QCOMPARE(edit.getExtensionList(), QStringList{"JPG"});
}

void TestExtTextEdit::textTypedAfterAChipIsPlain()
{
    OrvExtTextEdit edit;
    QTest::keyClicks(&edit, QStringLiteral("jpg"));
    QTest::keyClick(&edit, Qt::Key_Space);
    QTest::keyClicks(&edit, QStringLiteral("png"));
    // New text must not take over the chip's format. If it did, each of the three letters would be
    // read as one more ".jpg" chip.
    QCOMPARE(chipTexts(edit), QStringList{".jpg"});
    // The list is made from chips alone, so a word still being typed is not in it.
    QCOMPARE(edit.getExtensionList(), QStringList{"jpg"});
    QCOMPARE(edit.toPlainText(), QString(kChip) + QStringLiteral("png"));
}

void TestExtTextEdit::setListEmitsNothing()
{
    OrvExtTextEdit edit;
    QSignalSpy changed(&edit, &OrvExtTextEdit::extensionListChanged);
    edit.setExtensionList({"old"});
    // The second call replaces the first list, so "old" must be gone. A leading dot is accepted
    // and does not show in the returned list.
    edit.setExtensionList({"jpg", ".png"});
    // The setter puts a blank between chips, whereas typing leaves none. Tests that address a chip
    // by position have to count these blanks.
    QCOMPARE(edit.toPlainText(), QString(kChip) + ' ' + kChip);
    QCOMPARE(chipTexts(edit), (QStringList{".jpg", ".png"}));
    QCOMPARE(edit.getExtensionList(), (QStringList{"jpg", "png"}));
    QCOMPARE(changed.count(), 0);
}

void TestExtTextEdit::removeIconPressRemovesOneChip()
{
    OrvExtTextEdit edit;
    edit.resize(300, 80);
    edit.setExtensionList({"jpg", "png", "gif"});
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QSignalSpy changed(&edit, &OrvExtTextEdit::extensionListChanged);
    // The chips stand at positions 0, 2 and 4 with blanks between them, so position 2 is "png".
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, removeIconPoint(edit, 2));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(edit.getExtensionList(), (QStringList{"jpg", "gif"}));
}

void TestExtTextEdit::textPressPlacesCursor()
{
    OrvExtTextEdit edit;
    edit.resize(300, 80);
    edit.setExtensionList({"jpg", "png"});
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QTextCursor cursor = edit.textCursor();
    // Puts the cursor at the end, position 3, so that a final position of 0 or 1 proves that the
    // click moved it.
    cursor.movePosition(QTextCursor::End);
    edit.setTextCursor(cursor);
    QSignalSpy changed(&edit, &OrvExtTextEdit::extensionListChanged);
    QTextCursor first(edit.document());
    first.setPosition(0);
    // A point near the left edge of the first chip, away from the remove icon at its right end.
    const QPoint onText = edit.cursorRect(first).topLeft() + QPoint(8, 11);
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, onText);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(edit.getExtensionList(), (QStringList{"jpg", "png"}));
    QVERIFY(edit.textCursor().position() <= 1);
}

void TestExtTextEdit::cursorShapeOverIcon()
{
    OrvExtTextEdit edit;
    edit.resize(300, 80);
    edit.setExtensionList({"jpg"});
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QTest::mouseMove(edit.viewport(), removeIconPoint(edit, 0));
    QTRY_COMPARE(edit.viewport()->cursor().shape(), Qt::ArrowCursor);
    // A point far from the only chip, so the shape has to change back once the mouse leaves the
    // icon.
    QTest::mouseMove(edit.viewport(), QPoint(250, 60));
    QTRY_COMPARE(edit.viewport()->cursor().shape(), Qt::IBeamCursor);
}

void TestExtTextEdit::backspaceRemovesSilently()
{
    OrvExtTextEdit edit;
    edit.setExtensionList({"jpg", "png"});
    QTextCursor cursor = edit.textCursor();
    cursor.movePosition(QTextCursor::End);
    edit.setTextCursor(cursor);
    QSignalSpy changed(&edit, &OrvExtTextEdit::extensionListChanged);
    // The chip is one character, so a single backspace removes all of it. Unlike a press on the
    // remove icon, this sends no signal.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(edit.getExtensionList(), QStringList{"jpg"});
}

void TestExtTextEdit::selectAllAndPasteDoNothing()
{
    OrvExtTextEdit edit;
    edit.setExtensionList({"jpg"});
    // "exe" would be a valid extension, so a paste that got through would show in the plain text.
    QApplication::clipboard()->setText(QStringLiteral("exe"));
    QTest::keySequence(&edit, QKeySequence::SelectAll);
    QVERIFY(!edit.textCursor().hasSelection());
    QTest::keySequence(&edit, QKeySequence::Paste);
    QCOMPARE(edit.toPlainText(), QString(kChip));
    QCOMPARE(edit.getExtensionList(), QStringList{"jpg"});
}

void TestExtTextEdit::worksWithoutLook()
{
    // init() has already installed the look; it is cleared before the editor is created, so the
    // editor never sees a skin.
    m_look.clear();
    OrvExtTextEdit edit;
    QSignalSpy changed(&edit, &OrvExtTextEdit::extensionListChanged);
    QTest::keyClicks(&edit, QStringLiteral("iso"));
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(edit.getExtensionList(), QStringList{"iso"});
    QCOMPARE(changed.count(), 1);
    edit.resize(200, 60);
    // grab() paints the editor without showing it, so drawing a chip is also tried with no look
    // installed.
    QVERIFY(!edit.grab().isNull());
}

ORV_GUI_TEST_MAIN(TestExtTextEdit)
#include "tst_exttextedit.moc"
