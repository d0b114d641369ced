/*
 * Checks the password meter, which turns a score into a level from 0 to 4 and shows that level as
 * text, as a colour and as filled segments of a bar. The cases set a score on a
 * PasswordStrengthWidget and read back the level, the state label and the bar, in one case down to
 * its pixels. Others cover repainting, shortening in a narrow meter, translation and the info
 * icon's tooltip. Child widgets are looked up by object name.
 */
#include <QLabel>
#include <QTest>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/passwordstrength/passwordstrengthwidget.h"
#include "gui/orvwidgets/passwordstrength/strengthbar.h"
#include "gui/skin/skinmanager.h"
#include "gui/tooltips/infoicon.h"
#include "gui/tooltips/tooltipcontainer.h"
#include "testtranslator.h"
#include "guitestapp.h"
#include "guitestlook.h"

using namespace gui_test;

namespace {

// Counts the paint events of the object it is installed on.
class PaintCounter : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False lets the event go on to the widget, which still paints itself.
        return false;
    }
    int paints = 0;
};

} // namespace

class TestPasswordMeter : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_look.installStandardLookWithSkin(); }
    void cleanup() { m_look.clear(); }

    void scores_data();
    void scores();
    void scoresOfRealPasswords();
    void sameLevelDoesNotRepaint();
    void narrowMeterElidesLevelOnly();
    void englishTextInAnotherLanguage();
    void infoIconShowsWhatStrongMeans();

private:
    static QLabel* stateLabel(PasswordStrengthWidget& meter)
    {
        return meter.findChild<QLabel*>(QStringLiteral("m_lblState"));
    }
    GuiTestLook m_look;
};

void TestPasswordMeter::scores_data()
{
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("colour");
    QTest::newRow("0") << 0 << 0 << "" << "";
    // The upper bound belongs to the level: 25 is still weak and 26 is already average. The rows
    // for 75 and 76 check the same step higher up.
    QTest::newRow("25") << 25 << 1 << "Weak" << "#963631";
    QTest::newRow("26") << 26 << 2 << "Average" << "#cc9900";
    QTest::newRow("50") << 50 << 2 << "Average" << "#cc9900";
    QTest::newRow("75") << 75 << 3 << "Strong" << "#a3b600";
    QTest::newRow("76") << 76 << 4 << "Very Strong" << "#74b600";
    QTest::newRow("100") << 100 << 4 << "Very Strong" << "#74b600";
    // A score below 0 counts as weak and not as the empty level 0.
    QTest::newRow("negative") << -10 << 1 << "Weak" << "#963631";
}

void TestPasswordMeter::scores()
{
    QFETCH(int, score);
    QFETCH(int, level);
    QFETCH(QString, text);
    QFETCH(QString, colour);
    PasswordStrengthWidget meter;
    meter.resize(300, 30);
    meter.show();
    QVERIFY(QTest::qWaitForWindowExposed(&meter));
    meter.setStrength(50); // from another level, so every row is a change
    meter.setStrength(score);
    QCOMPARE(meter.level(), level);
    QCOMPARE(meter.getPassStrengthText(), text);
    StrengthBar* bar = meter.strengthBar();
    QCOMPARE(bar->filledCount(), level);
    QCOMPARE(bar->height(), 4);
    // At level 0 nothing is filled, and the bar then has no valid fill colour.
    QCOMPARE(bar->fillColor().isValid(), level != 0);
    // The label carries its colour in its markup, between single quotes, and hex digits may be in
    // either case.
    QVERIFY(stateLabel(meter)->text().contains(QStringLiteral("'%1'").arg(colour), Qt::CaseInsensitive));
    QVERIFY(stateLabel(meter)->text().contains(text));

    // Painted: the filled segments in the level's colour, the others grey.
    QImage image(bar->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    bar->render(&image);
    // Four segments are separated by three gaps of 3 pixels. A bar 209 wide gives (209 - 9) / 4 =
    // 50, so the segments start at 0, 53, 106 and 159.
    const int segment = (bar->width() - 3 * 3) / 4;
    QVERIFY(segment > 10);
    for (int i = 0; i < 4; ++i) {
        const QString expected = i < level ? colour : QStringLiteral("#e1e1e1");
        // Samples the middle of each segment, away from its edges. With segments of 50 that is x
        // 25, 78, 131 and 184, in row 2 of the 4.
        QCOMPARE(QColor(image.pixel((segment + 3) * i + segment / 2, 2)).name(), expected);
    }
    // The gaps stay unpainted.
    const QColor gap(image.pixel(segment + 1, 2));
    QVERIFY(gap.name() != QStringLiteral("#e1e1e1") && gap != bar->fillColor());
}

// Runs real passwords through GuiUtils::passwordStrength and the meter together, so the scoring
// and the level bounds have to fit each other. The numbers in the table are levels, not scores.
void TestPasswordMeter::scoresOfRealPasswords()
{
    PasswordStrengthWidget meter;
    const QList<QPair<QString, int>> table = {
        {QString(), 0}, {QStringLiteral("abc"), 1}, {QStringLiteral("abc1"), 2},
        {QStringLiteral("abC1"), 3}, {QStringLiteral("abcDEF12"), 4}};
    for (const auto& row : table) {
        meter.setStrength(GuiUtils::passwordStrength(row.first));
        QCOMPARE(meter.level(), row.second);
    }
}

void TestPasswordMeter::sameLevelDoesNotRepaint()
{
    PasswordStrengthWidget meter;
    meter.resize(300, 30);
    meter.show();
    QVERIFY(QTest::qWaitForWindowExposed(&meter));
    PaintCounter counter;
    meter.strengthBar()->installEventFilter(&counter);
    // Goes from level 0 to level 3, which has to repaint. This also proves that the counter sees
    // the bar's paint events.
    meter.setStrength(60);
    QTRY_VERIFY(counter.paints > 0);
    const QString label = stateLabel(meter)->text();
    const int paints = counter.paints;
    meter.setStrength(70); // still strong
    // A repaint is requested through posted events, so the queue is emptied first; an unwanted one
    // would then have been counted.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(counter.paints, paints);
    QCOMPARE(stateLabel(meter)->text(), label);
}

void TestPasswordMeter::narrowMeterElidesLevelOnly()
{
    PasswordStrengthWidget meter;
    meter.setStrength(100);
    meter.show();
    QVERIFY(QTest::qWaitForWindowExposed(&meter));
    auto* caption = meter.findChild<QLabel*>(QStringLiteral("m_lblPasswordStrength"));
    QVERIFY(caption);
    // Leaves room for the whole caption but too little for the level beside it, so only the level
    // has to be shortened.
    const int narrow = caption->sizeHint().width() + 4 + 15 + 30;
    meter.resize(narrow, meter.height());
    // 0x2026 is the ellipsis character. The text changes once the new size has reached the label,
    // hence the wait.
    QTRY_VERIFY(stateLabel(meter)->text().contains(QChar(0x2026)));
    QVERIFY(!stateLabel(meter)->text().contains(QStringLiteral("Very Strong")));
    QCOMPARE(caption->text(), QStringLiteral("Password strength:"));
    // Widening brings the full text back, so the shortening has to start from the full level text
    // and not from what was last shown.
    meter.resize(400, meter.height());
    QTRY_VERIFY(stateLabel(meter)->text().contains(QStringLiteral("Very Strong")));
}

void TestPasswordMeter::englishTextInAnotherLanguage()
{
    PasswordStrengthWidget meter;
    meter.resize(300, 30);
    meter.setStrength(100);
    TestTranslator catalogue;
    // The level and the caption belong to different translation contexts, so each needs an entry
    // under its own.
    catalogue.add("PasswordStrengthWidget", "Very Strong", QStringLiteral("Sehr stark"));
    catalogue.add("PasswordStrengthWidgetClass", "Password strength:", QStringLiteral("Passwortstärke:"));
    QVERIFY(QCoreApplication::installTranslator(&catalogue));
    QTRY_VERIFY(stateLabel(meter)->text().contains(QStringLiteral("Sehr stark")));
    QCOMPARE(meter.findChild<QLabel*>(QStringLiteral("m_lblPasswordStrength"))->text(),
             QStringLiteral("Passwortstärke:"));
    // This text stays English in any language; only the labels are translated.
    QCOMPARE(meter.getPassStrengthText(), QStringLiteral("Very Strong"));
    QCoreApplication::removeTranslator(&catalogue);
}

void TestPasswordMeter::infoIconShowsWhatStrongMeans()
{
    PasswordStrengthWidget meter;
    meter.resize(300, 30);
    meter.show();
    QVERIFY(QTest::qWaitForWindowExposed(&meter));
    // The icon shows its tooltip only in an active window.
    QApplication::setActiveWindow(&meter);
    auto* icon = meter.findChild<InfoIcon*>(QStringLiteral("m_wInfoIcon"));
    QVERIFY(icon);
    QVERIFY(!icon->popup()->placeBelow());
    icon->showTooltip();
    QVERIFY(icon->popup()->isVisible());
    QWidget* content = icon->popup()->contentWidget();
    QVERIFY(content);
    QCOMPARE(content->objectName(), QStringLiteral("TooltipPassStrengthClass"));
    QCOMPARE(content->width(), 135);
    auto* title = content->findChild<QLabel*>(QStringLiteral("m_lblTitle"));
    QCOMPARE(title->text(), QStringLiteral("A Very Strong Password Contains:"));
    // The title's look is chosen through this dynamic property, so its value is checked as well as
    // the text.
    QCOMPARE(title->property("class").toString(), QStringLiteral("orv_blue_text"));
}

ORV_GUI_TEST_MAIN(TestPasswordMeter)
#include "tst_passwordmeter.moc"
