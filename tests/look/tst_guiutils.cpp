/*
 * Checks the helper functions of GuiUtils one by one: string rules, number and pixel formatting,
 * and effects on live widgets. The string rules are driven by tables whose rows carry an input and
 * its expected result. Tests that depend on the scale factor or on path tags first put a
 * GuiTestLook on the stack and install what they need into it, so the same call can be compared
 * with and without it. The style sheet test changes the whole application and has to undo that at
 * its end.
 */
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTableWidget>

#include <cmath>

#include "gui/guiutils.h"
#include "gui/skin/uiscale.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "pathtags/tagmanager.h"

using namespace gui_test;

class TestGuiUtils : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data: that one fills the
    // table, then the test runs once per row. Renaming one of the two breaks the pair.
    void passwordStrength_data();
    void passwordStrength();
    void emailShape_data();
    void emailShape();
    void emailUserName_data();
    void emailUserName();
    void parentPath_data();
    void parentPath();
    void lineHeightFillsPercentFirst();
    void englishNumbersWhateverTheSystemLocale();
    void svgToPixmapSizes();
    void fontIsScaledProductFont();
    void textMetricsRoundUp();
    void cssClassReachesTheStyleSheet();
    void sectionsFitThenStayResizable();
    void availableGeometryOfPrimaryScreen();
    void defaultBackupRootsInOrder();
};

// The rows fit 25 points each for a lower-case letter, an upper-case letter, a digit and a length
// of eight, with 25 as the least score of a non-empty password.
void TestGuiUtils::passwordStrength_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("score");
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("three lower") << "abc" << 25;
    // Punctuation belongs to none of the classes and four characters are too short, yet the score
    // is 25, not 0.
    QTest::newRow("punctuation only") << "!!!!" << 25;
    QTest::newRow("eight lower") << "abcdefgh" << 50;
    QTest::newRow("upper and digits") << "AB12CD" << 50;
    // Lower case, upper case, digit and eight characters: 4 x 25 = 100.
    QTest::newRow("all four") << "Abcdefg1" << 100;
    // A line break must not end the search: the letters give 25 and the digit behind the break
    // another 25.
    QTest::newRow("digit after a newline") << "ab\n1" << 50;
    QTest::newRow("non-ASCII lower") << QString::fromUtf8("éé") << 25;
}

void TestGuiUtils::passwordStrength()
{
    QFETCH(QString, password);
    QFETCH(int, score);
    QCOMPARE(GuiUtils::passwordStrength(password), score);
}

// The check is about shape alone: an at sign with a dot somewhere after it. That is why "@."
// passes, while a dot in front of the at sign does not count.
void TestGuiUtils::emailShape_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "ann@example.com" << true;
    QTest::newRow("dot only before at") << "ann.lee@example" << false;
    QTest::newRow("at and dot") << "@." << true;
    QTest::newRow("no at") << "ann.example.com" << false;
    QTest::newRow("empty") << "" << false;
}

void TestGuiUtils::emailShape()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(GuiUtils::isValidEmail(text), valid);
}

void TestGuiUtils::emailUserName_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("user");
    QTest::newRow("address") << "ann@example.com" << "ann";
    QTest::newRow("two at signs") << "a@b@c.d" << "a";
    QTest::newRow("no at") << "ann" << "ann";
    QTest::newRow("leading at") << "@example.com" << "";
}

void TestGuiUtils::emailUserName()
{
    QFETCH(QString, email);
    QFETCH(QString, user);
    QCOMPARE(GuiUtils::getEmailUserName(email), user);
}

// The path is cut at its last separator and the separator goes too. Without one the path comes
// back whole, so a caller that climbs upwards can't wait for an empty result: "name" stays "name".
void TestGuiUtils::parentPath_data()
{
    const QString sep = QDir::separator();
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("parent");
    QTest::newRow("three components") << sep + "a" + sep + "b" + sep + "c" << sep + "a" + sep + "b";
    QTest::newRow("name only") << "name" << "name";
    QTest::newRow("separator first") << sep + "name" << "";
    QTest::newRow("trailing separator") << "a" + sep << "a";
}

void TestGuiUtils::parentPath()
{
    QFETCH(QString, path);
    QFETCH(QString, parent);
    QCOMPARE(GuiUtils::getParentPath(path), parent);
}

void TestGuiUtils::lineHeightFillsPercentFirst()
{
    QCOMPARE(GuiUtils::withLineHeight(QStringLiteral("Text"), 125),
             QStringLiteral("<p style=\"line-height:125%\">Text</p> "));
    // The text has a place marker of its own. Were the text put in before the percentage, a
    // following arg() would take the text's %1 for the number, so the percentage has to go in
    // first.
    QCOMPARE(GuiUtils::withLineHeight(QStringLiteral("%1 of files"), 115),
             QStringLiteral("<p style=\"line-height:115%\">%1 of files</p> "));
}

void TestGuiUtils::englishNumbersWhateverTheSystemLocale()
{
    // The German run must really group with dots, or it proves nothing.
    if (qEnvironmentVariable("LC_ALL").startsWith(QLatin1String("de_DE")))
        QCOMPARE(QLocale::system().toString(1234567), QStringLiteral("1.234.567"));

    QCOMPARE(GuiUtils::toEnglishString(1234567), QStringLiteral("1,234,567"));
    QCOMPARE(GuiUtils::toEnglishString(0), QStringLiteral("0"));
    // The largest unsigned 64-bit value: a detour through a signed type would print -1.
    QCOMPARE(GuiUtils::toEnglishString(18446744073709551615ULL), QStringLiteral("18,446,744,073,709,551,615"));

    bool ok = false;
    QCOMPARE(GuiUtils::toEnglishInt(QStringLiteral("1,234"), &ok), 1234);
    QVERIFY(ok);
    QCOMPARE(GuiUtils::toEnglishInt(QStringLiteral("-12"), &ok), -12);
    QVERIFY(ok);
    // Trailing letters, an empty text, German grouping, and one more than the largest int. Each
    // must give 0 and clear the flag.
    for (const char* bad : {"12ab", "", "1.234,5", "2147483648"}) {
        // Set to true before each call, so a function that leaves the flag alone on failure is
        // caught.
        ok = true;
        QCOMPARE(GuiUtils::toEnglishInt(QString::fromLatin1(bad), &ok), 0);
        QVERIFY2(!ok, bad);
    }
    QCOMPARE(GuiUtils::toEnglishInt(QStringLiteral("77")), 77);
}

void TestGuiUtils::svgToPixmapSizes()
{
    const QString square = QStringLiteral(LOOK_FIXTURES "/square.svg");
    // Has to be registered before the load that warns. It is also a check: the test fails if the
    // warning never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Cannot open file.*missing.svg")));
    // The requested size wins over the proportions: a 16x16 picture is stretched to 20x10.
    const QPixmap stretched = GuiUtils::svgToPixmap(square, QSize(20, 10));
    QCOMPARE(stretched.size(), QSize(20, 10));
    QVERIFY(stretched.hasAlphaChannel());

    QCOMPARE(GuiUtils::svgToPixmap(square).size(), QSize(16, 16));
    // A negative side makes the QSize invalid, which counts as no size given.
    QCOMPARE(GuiUtils::svgToPixmap(square, QSize(-1, 10)).size(), QSize(16, 16));
    {
        // The factor applies to the picture's own size, 16 x 2 = 32, but not to a size the caller
        // passes, which is taken as final pixels.
        GuiTestLook look;
        look.installScale(2.0f);
        QCOMPARE(GuiUtils::svgToPixmap(square).size(), QSize(32, 32));
        QCOMPARE(GuiUtils::svgToPixmap(square, QSize(20, 10)).size(), QSize(20, 10));
    }

    QVERIFY(GuiUtils::svgToPixmap(QStringLiteral(LOOK_FIXTURES "/missing.svg"), QSize(20, 10)).isNull());
}

void TestGuiUtils::fontIsScaledProductFont()
{
    const QFont plain = GuiUtils::createFont(11, false, false);
    QCOMPARE(plain.family(), QStringLiteral("Tahoma"));
    QCOMPARE(plain.pixelSize(), 11);
    // Qt 5 weights: 50 is normal and 75 is bold.
    QCOMPARE(plain.weight(), 50);
    QVERIFY(!plain.underline());

    GuiTestLook look;
    look.installScale(1.25f);
    const QFont bold = GuiUtils::createFont(14, true, true);
    // 14 x 1.25 = 17.5, rounded up to 18 whole pixels.
    QCOMPARE(bold.pixelSize(), 18);
    QCOMPARE(bold.weight(), 75);
    QVERIFY(bold.underline());
}

void TestGuiUtils::textMetricsRoundUp()
{
    // The family is substituted on this system: expectations come from the same metrics.
    const QFont font = GuiUtils::createFont(13, false, false);
    const QFontMetricsF metrics(font);
    const QString text = QStringLiteral("Backup of 1,234 files");
    QCOMPARE(GuiUtils::textWidth(text, font), int(std::ceil(metrics.horizontalAdvance(text))));
    // A width rounded down could be a fraction too small and cut the text off.
    QVERIFY(GuiUtils::textWidth(text, font) >= metrics.horizontalAdvance(text));
    QCOMPARE(GuiUtils::textHeight(font), int(std::ceil(metrics.height())));
    QCOMPARE(GuiUtils::textWidth(QString(), font), 0);
}

void TestGuiUtils::cssClassReachesTheStyleSheet()
{
    qApp->setStyleSheet(QStringLiteral(".warn { color: rgb(200, 10, 20); } .warn.big { font-size: 30px; }"));
    QLabel label(QStringLiteral("Careful"));
    // A widget that was never shown has not met the style sheet yet. Polishing it here makes the
    // first colour check meaningful.
    label.ensurePolished();
    QVERIFY(label.palette().color(QPalette::WindowText) != QColor(200, 10, 20));

    // Qt does not style a widget again when a dynamic property changes, so the helper has to bring
    // that about itself. Two names separated by a space match both .warn and .warn.big.
    GuiUtils::setCssClass(&label, QStringLiteral("warn big"));
    QCOMPARE(label.property("class").toString(), QStringLiteral("warn big"));
    QCOMPARE(label.palette().color(QPalette::WindowText), QColor(200, 10, 20));
    QCOMPARE(label.font().pixelSize(), 30);

    GuiUtils::setCssClass(&label, QStringLiteral("plain"));
    QVERIFY(label.palette().color(QPalette::WindowText) != QColor(200, 10, 20));
    GuiUtils::setCssClass(nullptr, QStringLiteral("warn"));
    // The sheet belongs to the application and would otherwise colour the widgets of later tests.
    qApp->setStyleSheet(QString());
}

void TestGuiUtils::sectionsFitThenStayResizable()
{
    QTableWidget table(2, 2);
    table.setItem(0, 0, new QTableWidgetItem(QStringLiteral("x")));
    table.setItem(1, 1, new QTableWidgetItem(QStringLiteral("a rather long cell text that needs room")));
    QHeaderView* header = table.horizontalHeader();
    // Far too narrow for the long text, so the fit has to widen the section.
    header->resizeSection(1, 10);
    GuiUtils::fitSectionsToContents(header);
    QCOMPARE(header->sectionResizeMode(0), QHeaderView::Interactive);
    QCOMPARE(header->sectionResizeMode(1), QHeaderView::Interactive);
    QVERIFY(header->sectionSize(1) >= table.fontMetrics().horizontalAdvance(table.item(1, 1)->text()));
    // In ResizeToContents mode this call would have no effect. That the 40 holds proves the header
    // was put back to Interactive.
    header->resizeSection(1, 40);
    QCOMPARE(header->sectionSize(1), 40);
}

void TestGuiUtils::availableGeometryOfPrimaryScreen()
{
    const QRect primary = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(!primary.isEmpty());
    QCOMPARE(GuiUtils::availableGeometry(nullptr), primary);
    QWidget w;
    QCOMPARE(GuiUtils::availableGeometry(&w), primary);
}

void TestGuiUtils::defaultBackupRootsInOrder()
{
    GuiTestLook look;
    // One home volume at the real home path is what the tag manager gets to know, so paths below
    // the home can be turned into tag form.
    look.install(new TagManager([] {
        return OrvVolumeInfoList{OrvVolumeInfo(OrvVolumeInfo::TypeHome, 100, 50, QDir::homePath())};
    }));

    const BackupShortcutDataList roots = GuiUtils::getDefaultBackupShortcuts();
    const QList<QPair<QString, QString>> expected = {
        {SPEC_DIR_DESKTOP_TAG, QStringLiteral("Desktop")},     {SPEC_DIR_DOWNLOADS_TAG, QStringLiteral("Downloads")},
        {SPEC_DIR_DOCUMENTS_TAG, QStringLiteral("Documents")}, {SPEC_DIR_MUSIC_TAG, QStringLiteral("Music")},
        {SPEC_DIR_PICTURES_TAG, QStringLiteral("Pictures")},   {SPEC_DIR_VIDEOS_TAG, QStringLiteral("Videos")}};
    // The sizes are compared first, which keeps at(i) within both lists in the loop.
    QCOMPARE(roots.size(), expected.size());
    for (int i = 0; i < roots.size(); ++i) {
        QCOMPARE(roots.at(i).value(0).toString(), expected.at(i).first);
        // The private home holds the folders; its path is in tag form.
        const QString path = roots.at(i).value(1).toString();
        QVERIFY2(path.startsWith(MAC_HOME_TAG_STR), qPrintable(path));
        QVERIFY2(path.endsWith(QLatin1Char('/') + expected.at(i).second), qPrintable(path));
        QVERIFY2(!path.contains(QDir::homePath()), qPrintable(path));
    }
    // The name may be translated by the system, so it is checked for presence and not for its
    // wording.
    QVERIFY(!GuiUtils::getStandardLocationName(QStandardPaths::DesktopLocation).isEmpty());
}

ORV_GUI_TEST_MAIN(TestGuiUtils)
#include "tst_guiutils.moc"
