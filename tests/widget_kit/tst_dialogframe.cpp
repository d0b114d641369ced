/*
 * Checks the frame that OrvDlgContainer draws around a dialog's content: its geometry, the
 * swapping of content, dragging, titles and languages, usage events, the fade on showing and the
 * close button. The subject is a small dialog whose content has a fixed size, so that window sizes
 * can be added up by hand from border, header and margins. Inner widgets are found by object name,
 * which ties these tests to the names used in the frame. Tests that measure, drag or click show
 * the dialog and wait for exposure first. The last test takes the title row alone, without a
 * dialog.
 */
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalSpy>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/idlgcontent.h"
#include "gui/orvwidgets/orvdlgcontainer.h"
#include "gui/orvwidgets/orvdlgtitle.h"
#include "gui/orvwidgets/shadowprovider.h"
#include "dialogdriver.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "testtranslator.h"
#include "tracking/trackingmanager.h"
#include "trackingrecorder.h"

using namespace gui_test;

namespace {

class TestContent : public IDlgContent
{
public:
    // The fixed size feeds the sums in the geometry tests. The counter tells how often a language
    // change has reached the content.
    explicit TestContent(QWidget* parent = nullptr) : IDlgContent(parent) { setFixedSize(300, 120); }
    void retranslateUi() override { ++retranslations; }
    int retranslations = 0;
};

class TestDialog : public OrvDlgContainer
{
public:
    // The member initializer of body runs after the base class is built and before this
    // constructor body, so setContent receives a finished object.
    TestDialog() { setContent(body); }
    QString trackingName() const override { return QStringLiteral("TestDialog"); }
    // findChild gives null if no child bears the name, so these strings must stay equal to the
    // object names set in the container.
    QWidget* header() const { return findChild<QWidget*>(QStringLiteral("m_wHeader")); }
    QLabel* headerTitle() const { return findChild<QLabel*>(QStringLiteral("m_lblHeaderTitle")); }
    TestContent* body = new TestContent(this);
};

} // namespace

class TestDialogFrame : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_look.installStandardLook(); }
    void cleanup() { m_look.clear(); }

    void frameGeometry();
    void shadowMarginsStayUnscaled();
    void secondContentReplacesTheFirst();
    void plainContentWidgetDoesNotEndTheDialog();
    void dragByLeftButtonOnly();
    void titleElidedWhenSet();
    void languageChange();
    void usageEventPerShowAndHide();
    void fadeRestartsOnEveryShow();
    void closeButtonRejects();
    void topLevelAtReadsMarginsOfFramesOnly();
    void titleRowSubtitle();

private:
    GuiTestLook m_look;
};

void TestDialogFrame::frameGeometry()
{
    TestDialog dialog;
    // Without the system's frame and with a translucent background, the window supplies its own
    // header and can leave the outer 30 pixels to the shadow.
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(dialog.testAttribute(Qt::WA_TranslucentBackground));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.header()->height(), 33);
    QCOMPARE(dialog.headerTitle()->text(), QStringLiteral("Orvane"));
    QCOMPARE(dialog.shadowMargins(), QMargins(30, 30, 30, 30));
    // Border 30, content margins 20 and 15 around the 300 x 120 content, header 33.
    QCOMPARE(dialog.size(), QSize(30 + 20 + 300 + 20 + 30, 30 + 33 + 15 + 120 + 15 + 30));
    // The content starts at 50 from the left (border 30, margin 20) and at 78 from the top (border
    // 30, header 33, margin 15). The whole window is 400 x 243.
    QCOMPARE(dialog.body->mapTo(&dialog, QPoint(0, 0)), QPoint(50, 30 + 33 + 15));
}

void TestDialogFrame::shadowMarginsStayUnscaled()
{
    // init() has already installed a look with the default scale. It is cleared first, so that the
    // dialog is built under the scale of 2 alone: the header doubles from 33 to 66, the margins
    // stay at 30.
    m_look.clear();
    m_look.installStandardLook(2.0f);
    TestDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.header()->height(), 66);
    QCOMPARE(dialog.shadowMargins(), QMargins(30, 30, 30, 30));
}

// A second setContent detaches the first content: it leaves the layout, and its signals no longer
// end the dialog.
void TestDialogFrame::secondContentReplacesTheFirst()
{
    TestDialog dialog;
    TestContent* first = dialog.body;
    auto* second = new TestContent(&dialog);
    dialog.setContent(second);
    QCOMPARE(dialog.content(), second);
    QVERIFY(!first->isHidden()); // taken out, neither hidden nor deleted
    QCOMPARE(dialog.findChild<QLayout*>(QStringLiteral("m_vlDlgContentLayout"))->indexOf(first), -1);

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    emit first->accepted();
    QVERIFY(dialog.isVisible());
    emit second->accepted();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    // The dialog is opened again because accepting has closed it; the same pair of checks then
    // runs for rejection.
    dialog.show();
    emit first->rejected();
    QVERIFY(dialog.isVisible());
    emit second->rejected();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

// Content set through setContentWidget is shown but not wired up, even if it is an IDlgContent as
// here. The body set in the constructor loses its hold on the dialog too, so neither signal may
// close it.
void TestDialogFrame::plainContentWidgetDoesNotEndTheDialog()
{
    TestDialog dialog;
    auto* page = new TestContent;
    dialog.setContentWidget(page);
    QCOMPARE(dialog.contentWidget(), page);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    emit page->accepted();
    emit dialog.body->accepted();
    QVERIFY(dialog.isVisible());
}

void TestDialogFrame::dragByLeftButtonOnly()
{
    TestDialog dialog;
    dialog.move(200, 150);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QWidget* header = dialog.header();
    const QPoint start = dialog.pos();

    // The same path as in the left-button drag below, so that the button is the only difference
    // and the unmoved window can be put down to it.
    sendMouse(header, QEvent::MouseButtonPress, QPoint(60, 10), Qt::RightButton, Qt::RightButton);
    sendMouse(header, QEvent::MouseMove, QPoint(100, 35), Qt::NoButton, Qt::RightButton);
    sendMouse(header, QEvent::MouseButtonRelease, QPoint(100, 35), Qt::RightButton, Qt::NoButton);
    QCOMPARE(dialog.pos(), start);

    sendMouse(header, QEvent::MouseButtonPress, QPoint(60, 10), Qt::LeftButton, Qt::LeftButton);
    // A move event has no button of its own; the buttons held down go into the last argument.
    sendMouse(header, QEvent::MouseMove, QPoint(100, 35), Qt::NoButton, Qt::LeftButton);
    // From (60, 10) to (100, 35) is 40 to the right and 25 down. The position is polled because a
    // window system may carry out a move later.
    QTRY_COMPARE(dialog.pos(), start + QPoint(40, 25));

    // A release of any button ends the drag.
    sendMouse(header, QEvent::MouseButtonRelease, QPoint(60, 10), Qt::MiddleButton, Qt::LeftButton);
    // The left button is still reported as held, so only the ended drag keeps the window in place.
    // The release was given at (60, 10), the grabbed point, which has travelled with the window.
    sendMouse(header, QEvent::MouseMove, QPoint(90, 40), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(dialog.pos(), start + QPoint(40, 25));
}

// The title is shortened once, to the width the label has when the text is set, and titleText()
// returns the shortened form, not the text passed in.
void TestDialogFrame::titleElidedWhenSet()
{
    TestDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Read after exposure and before the long title is set, so this is the laid-out width that the
    // shortened text has to fit.
    const int width = dialog.headerTitle()->width();
    const QString longTitle = QStringLiteral("A very long title for a dialog ").repeated(6);
    dialog.setTitleText(longTitle);
    const QString shown = dialog.titleText();
    // U+2026 is the single ellipsis character that Qt puts where it cuts a text.
    QVERIFY(shown.endsWith(QChar(0x2026)));
    QVERIFY(QFontMetrics(dialog.headerTitle()->font()).horizontalAdvance(shown) <= width);
    QCOMPARE(dialog.width(), 30 + 20 + 300 + 20 + 30); // the window did not grow with it

    dialog.setMinimumWidth(1200);
    dialog.resize(1200, dialog.height());
    QTRY_VERIFY(dialog.headerTitle()->width() > width);
    QCOMPARE(dialog.titleText(), shown); // not elided again
}

// A title given as OrvTrString is looked up again on a language change. A title given as plain
// text is not stored and is lost then.
void TestDialogFrame::languageChange()
{
    TestTranslator translator;
    // Context and source text must equal those of the OrvTrString below, or the lookup finds
    // nothing.
    translator.add("TestDialog", "Plain", QStringLiteral("Übersetzt"));
    {
        TestDialog dialog;
        dialog.setTitle(OrvTrString("Plain", "TestDialog"));
        QCOMPARE(dialog.titleText(), QStringLiteral("Plain"));
        // Installing and removing a translator each cause one language change. Qt passes it to the
        // windows through the event loop, so the results are polled, and the content counts 1 and
        // then 2.
        QVERIFY(QCoreApplication::installTranslator(&translator));
        QTRY_COMPARE(dialog.titleText(), QStringLiteral("Übersetzt"));
        QTRY_COMPARE(dialog.body->retranslations, 1);
        QCoreApplication::removeTranslator(&translator);
        QTRY_COMPARE(dialog.titleText(), QStringLiteral("Plain"));
        QTRY_COMPARE(dialog.body->retranslations, 2);
    }
    {
        // Only the text was set: the stored title is empty, and so becomes the header.
        TestDialog dialog;
        dialog.setTitleText(QStringLiteral("Loose"));
        QCOMPARE(dialog.titleText(), QStringLiteral("Loose"));
        QEvent change(QEvent::LanguageChange);
        // sendEvent delivers the event at once, so the header can be compared right after it
        // without polling.
        QApplication::sendEvent(&dialog, &change);
        QCOMPARE(dialog.titleText(), QString());
    }
}

void TestDialogFrame::usageEventPerShowAndHide()
{
    TrackingRecorder recorder(m_look.install(new TrackingManager));
    TestDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(recorder.waitFor(QStringLiteral("Shown")));
    dialog.hide();
    QVERIFY(recorder.waitFor(QStringLiteral("Hidden")));
    // Shown and hidden again without running the event loop in between. This short pair must be
    // logged as well, which makes two of each and four events in total.
    dialog.show();
    dialog.hide();
    QTRY_COMPARE(recorder.find(QStringLiteral("TestDialog"), QStringLiteral("Hidden")).size(), 2);
    const QList<TrackedEvent> shown = recorder.find(QStringLiteral("TestDialog"), QStringLiteral("Shown"));
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.first().level, 5);
    QCOMPARE(shown.first().label, QString());
    QCOMPARE(recorder.events().size(), 4);
}

void TestDialogFrame::fadeRestartsOnEveryShow()
{
    TestDialog dialog;
    QPropertyAnimation* fade = dialog.findChild<ShadowProvider*>()->fadeAnimation();
    QVERIFY(fade);
    QCOMPARE(fade->duration(), 200);
    QCOMPARE(fade->startValue().toDouble(), 0.0);
    QCOMPARE(fade->endValue().toDouble(), 1.0);
    dialog.show();
    QCOMPARE(fade->state(), QAbstractAnimation::Running);
    // Jumping to the end of the 200 ms finishes the animation without waiting. Only from the
    // stopped state does the next show prove a restart.
    fade->setCurrentTime(200);
    QTRY_COMPARE(fade->state(), QAbstractAnimation::Stopped);
    dialog.hide();
    dialog.show();
    QCOMPARE(fade->state(), QAbstractAnimation::Running);
    // A time below 200 means that the fade began anew and does not rest at its end value.
    QVERIFY(fade->currentTime() < 200);
    QVERIFY(!dialog.findChild<ShadowProvider*>()->dropShadow());
}

void TestDialogFrame::closeButtonRejects()
{
    TestDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* close = dialog.findChild<QPushButton*>(QStringLiteral("m_btnClose"));
    QCOMPARE(close->size(), QSize(35, 29));
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

// topLevelAt returns the window at a screen point and writes the margins only if that window is a
// frame. For a plain widget the caller's values stay as they were.
void TestDialogFrame::topLevelAtReadsMarginsOfFramesOnly()
{
    QWidget plain;
    plain.setGeometry(20, 20, 200, 100);
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    // Four different values, none of them 30, so that a write to any side would show.
    QMargins margins(1, 2, 3, 4);
    QCOMPARE(GuiUtils::topLevelAt(QPoint(100, 60), margins), &plain);
    QCOMPARE(margins, QMargins(1, 2, 3, 4));

    TestDialog dialog;
    // The plain window ends at (219, 119), so it cannot lie under the dialog's centre.
    dialog.move(400, 300);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(GuiUtils::topLevelAt(dialog.geometry().center(), margins), &dialog);
    QCOMPARE(margins, QMargins(30, 30, 30, 30));
}

void TestDialogFrame::titleRowSubtitle()
{
    OrvDlgTitle title;
    title.setFixedHeight(42);
    // Without a subtitle label these setters have nothing to act on. They must neither fail nor
    // create one.
    title.setSubtitleText(QStringLiteral("early"));
    title.setSubtitleCssClass(QStringLiteral("orv_text"));
    QVERIFY(!title.subtitleLabel()); // nothing before setSubtitle

    title.setTitle(QStringLiteral("Update Available"));
    title.setIcon(QStringLiteral(":/dialogs/error_42_42.svg"));
    QCOMPARE(title.icon().size(), QSize(42, 42));
    title.setSubtitle(QStringLiteral("Version 2"), GuiUtils::createFont(11, false, false), QStringLiteral("orv_grey_text"));
    QLabel* subtitle = title.subtitleLabel();
    QVERIFY(subtitle);
    QCOMPARE(subtitle->alignment(), Qt::AlignTop);
    QCOMPARE(subtitle->font().pixelSize(), 11);
    title.setSubtitleText(QStringLiteral("Version 3"));
    title.setSubtitleCssClass(QStringLiteral("orv_text"));
    // The second call replaces text, font and class on the existing label. Comparing the pointers
    // shows that no second label was made.
    title.setSubtitle(QStringLiteral("Version 4"), GuiUtils::createFont(12, false, false), QStringLiteral("orv_text"));
    QCOMPARE(title.subtitleLabel(), subtitle); // created once
    QCOMPARE(subtitle->text(), QStringLiteral("Version 4"));
    QCOMPARE(subtitle->property("class").toString(), QStringLiteral("orv_text"));
    QCOMPARE(title.title(), QStringLiteral("Update Available"));
}

ORV_GUI_TEST_MAIN(TestDialogFrame)
#include "tst_dialogframe.moc"
