// The search status bar: its states with line, animation, icon, "Try Again", background and
// text; the count's plural forms; hides; the middle elision that keeps the stop button in view.

#include <QLabel>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "gui/filebrowser/filesplittersearchwidget.h"
#include "gui/orvwidgets/orvanimatedlabel.h"
#include "gui/orvwidgets/orvbuttonwidget.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "testtranslator.h"

namespace {

// Looks up the bar's children by object name, and the animation by its type alone. A failed lookup
// gives null, which is why statesInTurn() checks complete() before it uses the pointers. The bar
// keeps ownership, so a Parts must not be used after its bar is gone.
struct Parts
{
    explicit Parts(FileSplitterSearchWidget& bar)
        : line(bar.findChild<QProgressBar*>("m_pbSearchProgress")),
          animation(bar.findChild<OrvAnimatedLabel*>("m_lblSearchingAnimation")),
          icon(bar.findChild<QLabel*>("m_lblIcon")),
          info(bar.findChild<QLabel*>("m_lblSearchInfo")),
          tryAgain(bar.findChild<OrvButtonWidget*>("m_btnTryAgain")),
          stop(bar.findChild<QPushButton*>("m_btnStopSearch")),
          sweep(bar.findChild<QPropertyAnimation*>())
    {
    }
    bool complete() const { return line && animation && icon && info && tryAgain && stop && sweep; }

    QProgressBar* line;
    OrvAnimatedLabel* animation;
    QLabel* icon;
    QLabel* info;
    OrvButtonWidget* tryAgain;
    QPushButton* stop;
    QPropertyAnimation* sweep;
};

// "line anim icon try" of the shown parts, and whether the sweep runs.
QString shown(const Parts& p)
{
    // isHidden() reads each part's own flag, so the result is right even before the bar is on
    // screen; isVisible() would then be false for every part.
    QStringList parts;
    if (!p.line->isHidden())
        parts << "line";
    if (!p.animation->isHidden())
        parts << "anim";
    // A visible icon label without a pixmap is reported as "blank", which tells the idle bar from
    // one that shows a result icon.
    if (!p.icon->isHidden())
        parts << (!p.icon->pixmap(Qt::ReturnByValue).isNull() ? "icon" : "blank");
    if (!p.tryAgain->isHidden())
        parts << "try";
    if (p.sweep->state() == QAbstractAnimation::Running)
        parts << "sweep";
    return parts.join(' ');
}

const QString ERROR_TEXT =
    QStringLiteral("Search Encountered an Unexpected Error and Could not Complete Successfully...");

} // namespace

class TestSearchBar : public QObject
{
    Q_OBJECT
    gui_test::GuiTestLook m_look;

private slots:
    void initTestCase() { m_look.installStandardLookWithSkin(); }

    void statesInTurn()
    {
        // The bar is led through its states in one go: 0 idle, 1 searching, 2 completed, 3 failed.
        // Each step starts from what the step before left behind, so their order matters.
        FileSplitterSearchWidget bar;
        Parts p(bar);
        QVERIFY(p.complete());
        QCOMPARE(bar.state(), 0);
        // A loop count of -1 makes a Qt animation repeat until it is stopped.
        QCOMPARE(p.sweep->loopCount(), -1);
        QCOMPARE(p.sweep->duration(), 10000);
        QCOMPARE(p.line->maximum(), 10000);
        QCOMPARE(shown(p), QString("blank"));

        // Wide enough for the sentences below to appear whole; in a narrow bar they would be
        // elided and the exact comparisons would fail.
        bar.resize(900, 30);
        bar.startSearch("report");
        // startSearch() has to show the bar itself, since nothing here calls show().
        QVERIFY(bar.isVisible());
        QCOMPARE(bar.state(), 1);
        QCOMPARE(shown(p), QString("line anim sweep"));
        QCOMPARE(bar.property("class").toString(), QString("bg_white"));
        QCOMPARE(p.info->text(), QString("Searching... 0 Files Found for \"report\""));

        // The arguments are the number of files found, whether the search is finished and whether
        // it failed. A count of 1 takes the singular form, and 1234 is written with a group
        // separator.
        bar.updateSearchStatus(1, false, false);
        QCOMPARE(bar.state(), 1);
        QCOMPARE(p.info->text(), QString("Searching... 1 File Found for \"report\""));
        bar.updateSearchStatus(1234, false, false);
        QCOMPARE(p.info->text(), QString("Searching... 1,234 Files Found for \"report\""));

        // The finishing call may bring a new count, here 1235 after 1234, and the text must use
        // it.
        bar.updateSearchStatus(1235, true, false);
        QCOMPARE(bar.state(), 2);
        QCOMPARE(shown(p), QString("icon"));
        QCOMPARE(bar.property("class").toString(), QString("bg_white"));
        QCOMPARE(p.info->text(), QString("Search Completed. 1,235 Files Found for \"report\""));

        // The searched text has place markers of its own, which must come out literally. Filling
        // the sentence with chained arg() calls could replace a marker that came in with the text.
        bar.startSearch("%1 and %2");
        QCOMPARE(p.info->text(), QString("Searching... 0 Files Found for \"%1 and %2\""));
        // The failure flag is enough to reach state 3, and the error sentence replaces the count,
        // so the 3 appears nowhere.
        bar.updateSearchStatus(3, false, true);
        QCOMPARE(bar.state(), 3);
        QCOMPARE(shown(p), QString("icon try"));
        QCOMPARE(bar.property("class").toString(), QString("bg_search_bar_error"));
        QCOMPARE(p.info->text(), ERROR_TEXT);

        QSignalSpy again(&bar, &FileSplitterSearchWidget::btnTryAgainClicked);
        QSignalSpy stopped(&bar, &FileSplitterSearchWidget::searchStopped);
        QTest::mouseClick(p.tryAgain, Qt::LeftButton);
        QCOMPARE(again.count(), 1);

        // A new search must clear the error look directly, without the bar being hidden in
        // between.
        bar.startSearch("report");
        QCOMPARE(shown(p), QString("line anim sweep"));
        QCOMPARE(bar.property("class").toString(), QString("bg_white"));
        QTest::mouseClick(p.stop, Qt::LeftButton);
        QCOMPARE(stopped.count(), 1);

        // The page hides the bar: idle, icon cleared, the background as it was.
        bar.hide();
        // Checked right after hide() with no event loop in between, so the reset has to happen
        // within that call.
        QCOMPARE(bar.state(), 0);
        QCOMPARE(shown(p), QString("blank"));
        QCOMPARE(p.info->text(), QString());
        QCOMPARE(bar.property("class").toString(), QString("bg_white"));
    }

    // Minimising the window hides the bar spontaneously: the search goes on.
    void minimisingKeepsTheState()
    {
        // Qt marks a hide event from the window system as spontaneous and one caused by hide() as
        // not. The bar may return to state 0 for the second kind alone, or a search would be lost
        // on minimising.
        QWidget window;
        auto* bar = new FileSplitterSearchWidget(&window);
        window.resize(800, 80);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        bar->startSearch("x");
        window.setWindowState(Qt::WindowMinimized);
        QCOMPARE(bar->state(), 1);
        window.setWindowState(Qt::WindowNoState);
        bar->hide();
        QCOMPARE(bar->state(), 0);
    }

    void longTextElidedInTheMiddle()
    {
        FileSplitterSearchWidget bar;
        Parts p(bar);
        // The run of 60 x lies between two recognisable ends, so a cut in the middle can be told
        // from one at either end.
        const QString text = QStringLiteral("annual-budget-") + QString(60, QLatin1Char('x')) + QStringLiteral("-final");
        bar.resize(300, 30);
        bar.startSearch(text);
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        // The layout has placed the stop button inside the bar and the label ends before it.
        const auto laidOut = [&](int width) {
            return bar.width() == width && p.stop->geometry().right() < width &&
                   p.info->geometry().right() < p.stop->geometry().left();
        };
        bar.resize(300, 30);
        // The new geometry may arrive through the event loop, so the condition is polled; reading
        // the label at once could give the text of the previous width.
        QTRY_VERIFY(laidOut(300));
        const QString narrow = p.info->text();
        QVERIFY(narrow.contains(QChar(0x2026)));
        QVERIFY(narrow.startsWith("Searching..."));
        QVERIFY(narrow.endsWith("-final\""));
        bar.resize(450, 30);
        QTRY_VERIFY(laidOut(450));
        const QString wider = p.info->text();
        QVERIFY(wider.contains(QChar(0x2026)));
        // The text can grow again only if each resize elides the full sentence; cutting the
        // already shortened text could not bring characters back.
        QVERIFY(wider.length() > narrow.length());
        bar.resize(2000, 30);
        QTRY_VERIFY(laidOut(2000));
        QCOMPARE(p.info->text(), QString("Searching... 0 Files Found for \"%1\"").arg(text));
    }
    void languageChangeRetranslates()
    {
        FileSplitterSearchWidget bar;
        Parts p(bar);
        bar.resize(900, 30);
        bar.startSearch("plan");
        // The failed state shows both strings that are checked below, the button's and the
        // message's.
        bar.updateSearchStatus(2, false, true);
        TestTranslator translator;
        // A translation is found by context and source text together, so both must match the
        // widget's strings to the letter.
        translator.add("FileSplitterSearchWidget", "Try Again", "Nochmal");
        translator.add("FileSplitterSearchWidget",
                       "Search Encountered an Unexpected Error and Could not Complete Successfully...",
                       "Suche fehlgeschlagen");
        translator.install();
        QCOMPARE(p.tryAgain->text(), QString("Nochmal"));
        QCOMPARE(p.info->text(), QString("Suche fehlgeschlagen"));
        // With the translator removed, the button has to return to its source text and not keep
        // the last translation.
        translator.install(false);
        QCOMPARE(p.tryAgain->text(), QString("Try Again"));
    }
};

ORV_GUI_TEST_MAIN(TestSearchBar)
#include "tst_searchbar.moc"
