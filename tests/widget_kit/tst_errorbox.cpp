/*
 * Checks the DlgGeneralError message box: its defaults, which buttons appear and where, the result
 * and usage events of the ways to close it, the Return key, language changes and resizing. Texts
 * are set on the dialog, while the checks mostly read the content widget inside the frame. Tests
 * of a result register a callback and then call exec(), which blocks until that callback has
 * closed the dialog. The layout tests call show() instead and wait for exposure before they read
 * positions and sizes.
 */
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include "gui/orvwidgets/dlggeneralerror.h"
#include "gui/orvwidgets/orvbuttonwidget.h"
#include "gui/orvwidgets/orvdlgtitle.h"
#include "dialogdriver.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "testtranslator.h"
#include "tracking/trackingmanager.h"
#include "trackingrecorder.h"

using namespace gui_test;

namespace {

// Makes the box a question with two buttons, as giving a button its text is also what makes it
// visible. The context "TestErrorBox" is the one a translator has to register for these strings.
void retryOrQuit(DlgGeneralError& dialog)
{
    dialog.setTitle(OrvTrString("Service Problem", "TestErrorBox"));
    dialog.setDescription(OrvTrString("The service cannot be reached.", "TestErrorBox"));
    dialog.setAcceptButtonText(OrvTrString("Retry", "TestErrorBox"));
    dialog.setRejectButtonText(OrvTrString("Quit", "TestErrorBox"));
}

} // namespace

class TestErrorBox : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_look.installStandardLook(); }
    void cleanup() { m_look.clear(); }

    void defaults();
    void buttonVisibility_data();
    void buttonVisibility();
    void bothButtonsCentredRejectLeft();
    void results_data();
    void results();
    void returnConfirmsOnlyANotice();
    void languageChangeRetranslatesAndResizes();
    void longDescriptionGrowsTheHeightOnly();

private:
    GuiTestLook m_look;
};

// Two titles exist side by side: the content's row starts as "Error", the frame's header as
// "Orvane". setTitle on this dialog changes only the first.
void TestErrorBox::defaults()
{
    DlgGeneralError dialog;
    QCOMPARE(dialog.errorContent()->titleText(), QStringLiteral("Error"));
    QCOMPARE(dialog.titleText(), QStringLiteral("Orvane"));
    QCOMPARE(dialog.trackingName(), QStringLiteral("DlgGeneralError"));
    QCOMPARE(dialog.errorContent()->width(), 460);
    QCOMPARE(dialog.errorContent()->titleRow()->height(), 42);
    QCOMPARE(dialog.errorContent()->titleRow()->icon().size(), QSize(42, 42));
    QCOMPARE(dialog.errorContent()->acceptButton()->property("class").toString(), QStringLiteral("accented_btn"));
    QCOMPARE(dialog.errorContent()->rejectButton()->property("class").toString(), QStringLiteral("unaccented_btn"));
    // With AutoText, Qt decides from the text itself whether to show it as plain or as rich text.
    QCOMPARE(dialog.errorContent()->descriptionLabel()->textFormat(), Qt::AutoText);

    // The title goes to the content's row; the frame keeps its header.
    dialog.setTitle(OrvTrString("Update Error", "TestErrorBox"));
    QCOMPARE(dialog.errorContent()->titleText(), QStringLiteral("Update Error"));
    QCOMPARE(dialog.titleText(), QStringLiteral("Orvane"));
}

void TestErrorBox::buttonVisibility_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("reject");
    QTest::newRow("none") << false << false;
    QTest::newRow("accept only") << true << false;
    QTest::newRow("both") << true << true;
}

void TestErrorBox::buttonVisibility()
{
    QFETCH(bool, accept);
    QFETCH(bool, reject);
    DlgGeneralError dialog;
    dialog.setDescription(OrvTrString("Something went wrong.", "TestErrorBox"));
    // The setters are called only where the row asks for a button, so false stands for a button
    // whose text was never set.
    if (accept)
        dialog.setAcceptButtonText(OrvTrString("OK", "TestErrorBox"));
    if (reject)
        dialog.setRejectButtonText(OrvTrString("Cancel", "TestErrorBox"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    OrvButtonWidget* acceptButton = dialog.errorContent()->acceptButton();
    OrvButtonWidget* rejectButton = dialog.errorContent()->rejectButton();
    QCOMPARE(acceptButton->isVisible(), accept);
    QCOMPARE(rejectButton->isVisible(), reject);
    // The frame was sized with the buttons shown: nothing is cut off.
    for (OrvButtonWidget* button : {acceptButton, rejectButton}) {
        // A layout does not place hidden widgets, so the geometry of a hidden button says nothing
        // and is passed over.
        if (button->isVisible())
            QVERIFY(dialog.errorContent()->rect().contains(button->geometry()));
    }
    DlgGeneralErrorContent* content = dialog.errorContent();
    // Button positions are relative to the content, so the content must lie inside the dialog as
    // well. mapTo turns its corner into dialog coordinates, and the two checks together show that
    // a visible button is within the window.
    QVERIFY(dialog.rect().contains(QRect(content->mapTo(&dialog, QPoint(0, 0)), content->size())));
    if (accept && !reject) {
        const int left = acceptButton->geometry().left();
        // QRect::right() is left + width - 1, hence the extra 1. One pixel of difference is
        // allowed because an odd remainder cannot be halved: a button 101 wide leaves 359 of 460,
        // split into 179 and 180.
        const int right = dialog.errorContent()->width() - acceptButton->geometry().right() - 1;
        QVERIFY2(qAbs(left - right) <= 1, qPrintable(QStringLiteral("%1 vs %2").arg(left).arg(right)));
    }
}

void TestErrorBox::bothButtonsCentredRejectLeft()
{
    DlgGeneralError dialog;
    retryOrQuit(dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QRect retry = dialog.errorContent()->acceptButton()->geometry();
    const QRect quit = dialog.errorContent()->rejectButton()->geometry();
    QCOMPARE(dialog.errorContent()->acceptButton()->text(), QStringLiteral("Retry"));
    QCOMPARE(retry.top(), quit.top());
    // The 1 makes up for right() being the last pixel inside the rectangle: if Quit ends at 220
    // and Retry starts at 231, 10 free pixels lie between them.
    QCOMPARE(retry.left() - quit.right() - 1, 10);
    // The pair is centred as a whole, so the gaps are taken from its outer edges: the left side of
    // Quit and the right side of Retry.
    const int left = quit.left();
    const int right = dialog.errorContent()->width() - retry.right() - 1;
    QVERIFY2(qAbs(left - right) <= 1, qPrintable(QStringLiteral("%1 vs %2").arg(left).arg(right)));
    QCOMPARE(retry.height(), 30);
    QVERIFY(retry.width() >= 80);
}

// The results are the QDialog codes, 1 for accepted and 0 for rejected. An empty event means that
// this way of closing logs no button click.
void TestErrorBox::results_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("event");
    QTest::newRow("Retry") << "accept" << 1 << "Accepted button clicked";
    QTest::newRow("Quit") << "reject" << 0 << "Rejected button clicked";
    QTest::newRow("Escape") << "escape" << 0 << "";
    QTest::newRow("close button") << "close" << 0 << "";
}

void TestErrorBox::results()
{
    QFETCH(QString, how);
    QFETCH(int, result);
    QFETCH(QString, event);
    // Created before the dialog is shown, so that its "Shown" event is recorded too.
    TrackingRecorder recorder(m_look.install(new TrackingManager));
    DlgGeneralError dialog;
    retryOrQuit(dialog);
    // exec() runs its own event loop and does not return before the dialog closes, so the closing
    // action has to be registered beforehand. The captured references stay valid, as the callback
    // runs while this function is still inside exec().
    whenModal(&dialog, [&] {
        if (how == QLatin1String("accept"))
            QTest::mouseClick(dialog.errorContent()->acceptButton(), Qt::LeftButton);
        else if (how == QLatin1String("reject"))
            QTest::mouseClick(dialog.errorContent()->rejectButton(), Qt::LeftButton);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("m_btnClose")), Qt::LeftButton);
    });
    QCOMPARE(dialog.exec(), result);
    QVERIFY(recorder.waitFor(QStringLiteral("Hidden")));
    QCOMPARE(recorder.find(QStringLiteral("DlgGeneralError"), QStringLiteral("Shown")).size(), 1);
    QCOMPARE(recorder.find(QStringLiteral("DlgGeneralError"), QStringLiteral("Hidden")).size(), 1);
    // Clicks of both kinds are added up, so a button that logged the other one's event as well
    // would give 2 and fail.
    const int clicks = recorder.find(QStringLiteral("DlgGeneralErrorContent"), QStringLiteral("Accepted button clicked")).size() +
                       recorder.find(QStringLiteral("DlgGeneralErrorContent"), QStringLiteral("Rejected button clicked")).size();
    QCOMPARE(clicks, event.isEmpty() ? 0 : 1);
    // With a button the log reads "Shown", the click, "Hidden", at positions 0, 1 and 2. Waiting
    // for "Hidden" above makes sure that the third entry exists.
    if (!event.isEmpty()) {
        const QList<TrackedEvent> events = recorder.events();
        // The click is logged before the dialog closes.
        QCOMPARE(events.at(1).action, event);
        QCOMPARE(events.at(1).level, 5);
        QCOMPARE(events.at(2).action, QStringLiteral("Hidden"));
    }
}

// With an accept button alone, Return accepts the box. With two buttons it does nothing, even when
// the key is sent to the Quit button itself.
void TestErrorBox::returnConfirmsOnlyANotice()
{
    {
        DlgGeneralError notice;
        notice.setAcceptButtonText(OrvTrString("OK", "TestErrorBox"));
        whenModal(&notice, [&] { QTest::keyClick(&notice, Qt::Key_Return); });
        QCOMPARE(notice.exec(), 1);
    }
    {
        // A question has no default: Return leaves it open.
        DlgGeneralError question;
        retryOrQuit(question);
        bool stillOpen = false;
        whenModal(&question, [&] {
            QTest::keyClick(&question, Qt::Key_Return);
            QTest::keyClick(question.errorContent()->rejectButton(), Qt::Key_Return);
            // Read before Escape, which closes the dialog. Escape has to come last in any case, as
            // exec() would not return without it.
            stillOpen = question.isVisible();
            QTest::keyClick(&question, Qt::Key_Escape);
        });
        QCOMPARE(question.exec(), 0);
        // The result 0 is not enough, because a Return that pressed Quit would give the same. The
        // flag starts as false, so the test also fails if the callback never gets this far.
        QVERIFY(stillOpen);
    }
}

void TestErrorBox::languageChangeRetranslatesAndResizes()
{
    DlgGeneralError dialog;
    retryOrQuit(dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The size with the short source texts. The translated description repeats its sentence eight
    // times, so it needs more lines and the box has to grow.
    const QSize before = dialog.size();
    QSignalSpy sized(dialog.errorContent(), &DlgGeneralErrorContent::contentSizeChanged);

    TestTranslator translator;
    translator.add("TestErrorBox", "Service Problem", QStringLiteral("Dienstproblem"));
    translator.add("TestErrorBox", "The service cannot be reached.",
                   QStringLiteral("Der Dienst ist nicht erreichbar. ").repeated(8));
    translator.add("TestErrorBox", "Retry", QStringLiteral("Wiederholen"));
    translator.add("TestErrorBox", "Quit", QStringLiteral("Beenden"));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // The language change arrives through the event loop, so the title is polled. The other texts
    // are then compared directly and must have been renewed in the same pass.
    QTRY_COMPARE(dialog.errorContent()->titleText(), QStringLiteral("Dienstproblem"));
    DlgGeneralErrorContent* content = dialog.errorContent();
    QCOMPARE(content->descriptionText(), QStringLiteral("Der Dienst ist nicht erreichbar. ").repeated(8));
    QCOMPARE(content->acceptButton()->text(), QStringLiteral("Wiederholen"));
    QCOMPARE(content->rejectButton()->text(), QStringLiteral("Beenden"));
    // Renewing a text must not hide a button that was visible.
    QVERIFY(content->acceptButton()->isVisible());
    QVERIFY(sized.count() >= 1);
    QTRY_VERIFY(dialog.height() > before.height());
    QCOMPARE(dialog.width(), before.width());
    // Once the translator is gone the source text returns, which shows that the dialog keeps the
    // source string and not its last translation.
    QCoreApplication::removeTranslator(&translator);
    QTRY_COMPARE(dialog.errorContent()->titleText(), QStringLiteral("Service Problem"));
}

void TestErrorBox::longDescriptionGrowsTheHeightOnly()
{
    DlgGeneralError dialog;
    dialog.setDescription(OrvTrString("Short.", "TestErrorBox"));
    dialog.setAcceptButtonText(OrvTrString("OK", "TestErrorBox"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QSize before = dialog.size();
    // Border 30 and margin 20 on both sides of the 460 wide content make 560. This width has to
    // survive the long text, which may only wrap.
    QCOMPARE(before.width(), 30 + 20 + 460 + 20 + 30);

    QSignalSpy sized(dialog.errorContent(), &DlgGeneralErrorContent::contentSizeChanged);
    const QByteArray text = QByteArray("A long description that wraps over several lines of the box. ").repeated(10);
    dialog.setDescription(OrvTrString(text, "TestErrorBox"));
    // One change of the description gives exactly one signal, already sent when setDescription
    // returns. The resizing of the frame that follows is polled.
    QCOMPARE(sized.count(), 1);
    // Ten sentences wrap over many lines, so a growth of 40 pixels or less would mean that part of
    // the text had found no room.
    QTRY_VERIFY(dialog.height() > before.height() + 40);
    QCOMPARE(dialog.width(), before.width());
    QCOMPARE(dialog.errorContent()->descriptionLabel()->width(), 460);
}

ORV_GUI_TEST_MAIN(TestErrorBox)
#include "tst_errorbox.moc"
