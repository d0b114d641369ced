/*
 * Runs a SkinManager through loading, scaling and installing, and checks the colour table, the
 * application's style sheet, the signals and the logged warnings. Each case builds its manager
 * with makeSkin on a fresh GuiTestLook and starts from an empty sheet. OrvDeskCoreTestAccess
 * reaches the inner steps directly, while applyColorScheme runs the whole chain from skin name to
 * installed sheet. The last case feeds randomly damaged skins and templates to the inner steps and
 * holds them to the rules that the table cases spell out.
 */
#include <QApplication>
#include <QColor>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "gui/dialogs/update/dlgappupdatecontent.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvprogressbar.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "orvdeskcoretestaccess.h"
#include "platform/linux/icongrabber.h"
#include "logcapture.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace gui_test;
using Access = OrvDeskCoreTestAccess;

namespace {

QString readResource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// A small table loaded before each case: the table every failing load must keep.
const char* const kTwoEntries = R"([{"id": "[a]", "color": "#010203"}, {"id": "[b]", "color": "#040506"}])";

// Qt 5.15's JSON parser leaks the earlier value of a duplicate key when that value is an object
// or an array, which mutated skins produce. Allocations inside the scope are not leak-checked;
// the table cases above run the same code with leak checks on.
class QtJsonLeakScope
{
public:
#if defined(__SANITIZE_ADDRESS__)
    // The two calls must be paired, since the leak checker counts them per thread. The destructor
    // makes the second one however the scope is left.
    QtJsonLeakScope() { __lsan_disable(); }
    ~QtJsonLeakScope() { __lsan_enable(); }
#endif
};

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data runs ahead of its
// namesake and supplies the rows, and init and cleanup run around every row, so no row sees the
// colour table or sheet of the one before.
class TestSkinManager : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void loadSkinFromStr_data();
    void loadSkinFromStr();
    void scaleCssNumbers_data();
    void scaleCssNumbers();

    void defaultSkinInstallsWithoutWarning();
    void colourLookUp();
    void skinNameFailuresInstallNothing_data();
    void skinNameFailuresInstallNothing();
    void missingTemplateKeepsSheet();
    void failingNumberStepKeepsSheetAndSignal();
    void templateColoursAndNulByte();
    void appearanceChangeReachesIconsFirst();
    void updateDownloadBarFollowsSkin();
    void seededMutationsOfSkinAndTemplate();

private:
    SkinManager* makeSkin(float factor = 1.0f);
    QString writeTemplate(const QByteArray& text);

    GuiTestLook* m_look = nullptr;
    QTemporaryDir m_dir;
    int m_files = 0;
};

void TestSkinManager::init()
{
    m_look = new GuiTestLook;
    qApp->setStyleSheet(QString());
}

// Runs after a failed case too. The sheet belongs to the application and not to the manager, so it
// would otherwise carry over into later cases.
void TestSkinManager::cleanup()
{
    delete m_look;
    m_look = nullptr;
    qApp->setStyleSheet(QString());
}

// Needs the m_look that init creates. The scale is installed first because the manager's
// constructor takes it; with a factor of 1.25 a tag of 16 comes out as 20.
SkinManager* TestSkinManager::makeSkin(float factor)
{
    UiScale* scale = m_look->installScale(factor);
    return m_look->install(new SkinManager(scale));
}

// Returns an empty path when the file cannot be opened or is written short. The file object closes
// on return, which flushes its buffer, so the whole text is on disk before the path is used.
QString TestSkinManager::writeTemplate(const QByteArray& text)
{
    const QString path = m_dir.filePath(QStringLiteral("template%1.qcss").arg(++m_files));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return QString();
    return path;
}

void TestSkinManager::loadSkinFromStr_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("warning");
    // Expected table after the call; "kept" means the table from before.
    QTest::addColumn<QString>("table");

    QJsonParseError parseError;
    // Fails on purpose: the row for bad JSON needs the parser's own error text, whose wording
    // belongs to Qt. The added quotes match the way a debug stream prints a QString.
    QJsonDocument::fromJson("[{\"id\": ", &parseError);
    const QString parserText = QLatin1Char('"') + parseError.errorString() + QLatin1Char('"');

    QTest::newRow("empty") << QString() << false << QString() << "kept";
    QTest::newRow("bad JSON") << "[{\"id\": " << false << parserText << "kept";
    QTest::newRow("object top level") << R"({"id": "[a]", "color": "#111111"})" << false << "Empty array." << "kept";
    QTest::newRow("empty array") << "[]" << false << "Empty array." << "kept";
    QTest::newRow("third element empty")
        << R"([{"id": "[a]", "color": "#010203"}, {"id": "[b]", "color": "#040506"}, {}, {"id": "[c]", "color": "#070809"}])"
        << false << "Empty object at 2" << R"({"[a]": "#010203", "[b]": "#040506"})";
    // The number 5 reads as an empty object, so it fails as {} does. The expected table holds just
    // [a]: the old [b] is gone, so a load that fails at an element has already dropped the old
    // table and keeps what it read up to there.
    QTest::newRow("element not an object")
        << R"([{"id": "[a]", "color": "#010203"}, 5])" << false << "Empty object at 1" << R"({"[a]": "#010203"})";
    QTest::newRow("duplicate id, later wins")
        << R"([{"id": "[a]", "color": "#111111"}, {"id": "[a]", "color": "#222222"}])" << true << QString()
        << R"({"[a]": "#222222"})";
    // A missing colour is no error: the id goes in with an empty string, and the size member is
    // ignored.
    QTest::newRow("missing member reads empty")
        << R"([{"id": "[a]", "size": 3}])" << true << QString() << R"({"[a]": ""})";
    // Nine characters are read as #AARRGGBB, so 2d is the alpha, 45 of 255.
    QTest::newRow("alpha colour") << R"([{"id": "[x]", "color": "#2dffffff"}])" << true << QString()
                                  << R"({"[x]": "#2dffffff"})";
}

void TestSkinManager::loadSkinFromStr()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, warning);
    QFETCH(QString, table);

    SkinManager* skin = makeSkin();
    QVERIFY(Access::loadSkinFromStr(skin, QString::fromLatin1(kTwoEntries)));
    const QHash<QString, QString> before = Access::colorTable(skin);

    LogCapture log;
    log.install();
    QCOMPARE(Access::loadSkinFromStr(skin, text), ok);
    QCOMPARE(log.warnings(), warning.isEmpty() ? QStringList() : QStringList{warning});
    if (table == QLatin1String("kept")) {
        QCOMPARE(Access::colorTable(skin), before);
    } else {
        QHash<QString, QString> expected;
        const QVariantMap map = QJsonDocument::fromJson(table.toUtf8()).toVariant().toMap();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            expected.insert(it.key(), it.value().toString());
        QCOMPARE(Access::colorTable(skin), expected);
    }
    if (QTest::currentDataTag() == QByteArray("alpha colour")) {
        const QColor colour = skin->getColor(QStringLiteral("[x]"));
        QCOMPARE(colour.alpha(), 0x2d);
        // rgb() fills the top byte with an opaque alpha, so that byte is masked off before the
        // colour bytes are compared.
        QCOMPARE(colour.rgb() & 0xffffff, 0xffffffu);
    }
}

void TestSkinManager::scaleCssNumbers_data()
{
    QTest::addColumn<float>("factor");
    QTest::addColumn<QString>("css");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("warning");

    for (float factor : {1.0f, 1.25f}) {
        const bool one = factor == 1.0f;
        const QByteArray at = one ? " at 1.0" : " at 1.25";
        QTest::newRow("tag" + at) << factor << "width: <16>px;" << true << (one ? "width: 16px;" : "width: 20px;")
                                  << QString();
        QTest::newRow("minus outside the tag" + at) << factor << "margin: -<4>px 0px;" << true
                                                    << (one ? "margin: -4px 0px;" : "margin: -5px 0px;") << QString();
        // Results are rounded to whole numbers: at 1.25 the 1 gives 1.25 and stays 1, the 3 gives
        // 3.75 and becomes 4, and 36 gives exactly 45.
        QTest::newRow("several tags" + at) << factor << "<1>px <3>px <36>px" << true
                                           << (one ? "1px 3px 36px" : "1px 4px 45px") << QString();
        QTest::newRow("letters" + at) << factor << "a <16>px <abc>px" << false << QString()
                                      << "ERROR: Cannot convert a css template string to number \"abc\"";
        QTest::newRow("empty tag" + at) << factor << "a <>px" << false << QString()
                                        << "ERROR: Cannot convert a css template string to number \"\"";
        QTest::newRow("close before open" + at) << factor << "a > b <4>" << false << QString()
                                                << "ERROR: No open num tag for the close tag at 2";
        // The index counts in the text as rewritten so far, not in the input. The open tag stands
        // at 14 in the input, but <16> has already lost its two angle brackets, which gives 12.
        // Both 16 and 20 have two digits, so the row holds for both factors.
        QTest::newRow("unclosed tag" + at) << factor << "x: <16>px; y: <4" << false << QString()
                                           << "ERROR: Open number tag at idx 12 No close number tag";
        // A stray close tag is an error just where the text also has an open tag, as in the row
        // "close before open". With no open tag the text passes through unchanged.
        QTest::newRow("no open tag, stray close" + at) << factor << "a > b" << true << "a > b" << QString();
        // The value is above 2147483647, the largest 32-bit int, so the conversion fails although
        // the tag is all digits.
        QTest::newRow("out of range" + at) << factor << "<99999999999>" << false << QString()
                                           << "ERROR: Cannot convert a css template string to number \"99999999999\"";
    }
}

void TestSkinManager::scaleCssNumbers()
{
    QFETCH(float, factor);
    QFETCH(QString, css);
    QFETCH(bool, ok);
    QFETCH(QString, result);
    QFETCH(QString, warning);

    SkinManager* skin = makeSkin(factor);
    LogCapture log;
    log.install();
    QString text = css;
    QCOMPARE(Access::scaleCssNumbers(skin, text), ok);
    QCOMPARE(log.warnings(), warning.isEmpty() ? QStringList() : QStringList{warning});
    // After a failure the text may be partly rewritten, so its content is compared on success
    // alone.
    if (ok)
        QCOMPARE(text, result);
}

void TestSkinManager::defaultSkinInstallsWithoutWarning()
{
    SkinManager* skin = makeSkin();
    QSignalSpy changed(skin, &SkinManager::skinChanged);
    LogCapture log;
    log.install();
    skin->applyColorScheme(QStringLiteral("default"));
    // Qt parses the sheet when it first polishes a widget.
    QPushButton button;
    button.setProperty("class", QStringLiteral("accented_btn"));
    button.ensurePolished();
    QCOMPARE(log.warnings(), QStringList());
    QCOMPARE(changed.count(), 1);

    const QString sheet = qApp->styleSheet();
    QVERIFY(sheet.size() > 20000);
    QVERIFY(!sheet.contains(QLatin1Char('<')));
    QVERIFY(!sheet.contains(QLatin1Char('>')));
    QVERIFY(!sheet.contains(QStringLiteral("[text]")));
    QVERIFY(sheet.contains(QStringLiteral("#333333")));
    QCOMPARE(Access::colorTable(skin).size(), 82);
}

void TestSkinManager::colourLookUp()
{
    SkinManager* skin = makeSkin();
    QVERIFY(!skin->getColor(QStringLiteral("[text]")).isValid());
    skin->applyColorScheme(QStringLiteral("default"));
    QCOMPARE(skin->getColor(QStringLiteral("[text]")), QColor(0x33, 0x33, 0x33));
    QCOMPARE(skin->getColor(QStringLiteral("[action_blue]")), QColor(0x16, 0x7e, 0xe5));
    QVERIFY(!skin->getColor(QStringLiteral("text")).isValid());
    QVERIFY(!skin->getColor(QStringLiteral("[no_such_id]")).isValid());
    const QColor white = skin->getColor(QStringLiteral("[info_bar_white_border]"));
    QCOMPARE(white.alpha(), 0x2d);
    QCOMPARE(white.red(), 255);
    QCOMPARE(white.green(), 255);
    QCOMPARE(white.blue(), 255);
}

void TestSkinManager::skinNameFailuresInstallNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("warning");
    QTest::newRow("empty name") << QString() << QString();
    QTest::newRow("no such skin") << "nosuch" << "Skin file \":/skins/nosuch\" does not exists.";
}

void TestSkinManager::skinNameFailuresInstallNothing()
{
    QFETCH(QString, name);
    QFETCH(QString, warning);
    SkinManager* skin = makeSkin();
    // A full skin is in place first, so that the sheet and table compared below have real content.
    // The spy is made after this call and therefore counts from zero.
    skin->applyColorScheme(QStringLiteral("default"));
    const QString sheet = qApp->styleSheet();
    const QHash<QString, QString> table = Access::colorTable(skin);
    QSignalSpy changed(skin, &SkinManager::skinChanged);

    LogCapture log;
    log.install();
    skin->applyColorScheme(name);
    QCOMPARE(log.warnings(), warning.isEmpty() ? QStringList() : QStringList{warning});
    QCOMPARE(qApp->styleSheet(), sheet);
    QCOMPARE(Access::colorTable(skin), table);
    QCOMPARE(changed.count(), 0);
}

void TestSkinManager::missingTemplateKeepsSheet()
{
    SkinManager* skin = makeSkin();
    qApp->setStyleSheet(QStringLiteral("QLabel { margin: 3px; }"));
    Access::setTemplatePath(skin, m_dir.filePath(QStringLiteral("missing.qcss")));
    QSignalSpy changed(skin, &SkinManager::skinChanged);
    LogCapture log;
    log.install();
    skin->applyColorScheme(QStringLiteral("default"));
    QCOMPARE(log.warnings().size(), 1);
    QVERIFY2(log.warnings().first().startsWith(QStringLiteral("Cannot open tmpl file [ \"")), qPrintable(log.warnings().first()));
    QVERIFY(log.warnings().first().endsWith(QStringLiteral("\" ]")));
    QCOMPARE(qApp->styleSheet(), QStringLiteral("QLabel { margin: 3px; }"));
    QCOMPARE(changed.count(), 0);
    // The colours are read all the same.
    QCOMPARE(skin->getColor(QStringLiteral("[text]")), QColor(0x33, 0x33, 0x33));
}

void TestSkinManager::failingNumberStepKeepsSheetAndSignal()
{
    SkinManager* skin = makeSkin(1.25f);
    skin->applyColorScheme(QStringLiteral("default"));
    const QString sheet = qApp->styleSheet();
    QSignalSpy changed(skin, &SkinManager::skinChanged);

    // The first tag is good and would become 5; the second fails. The scheme thus fails with part
    // of its work done, and none of that may reach the application.
    Access::setTemplatePath(skin, writeTemplate("QLabel { color: [text]; margin: <4>px <abc>px; }"));
    LogCapture log;
    log.install();
    skin->applyColorScheme(QStringLiteral("default"));
    QCOMPARE(log.warnings(), QStringList{QStringLiteral("ERROR: Cannot convert a css template string to number \"abc\"")});
    QCOMPARE(qApp->styleSheet(), sheet);
    QCOMPARE(changed.count(), 0);
}

void TestSkinManager::templateColoursAndNulByte()
{
    SkinManager* skin = makeSkin(1.25f);
    QByteArray text;
    // Ten rules with the same id and tag show that every occurrence is replaced, not just the
    // first. 8 times 1.25 gives 10.
    for (int i = 0; i < 10; ++i)
        text += "QLabel#l" + QByteArray::number(i) + " { color: [text]; margin: <8>px; }\n";
    // An id that the skin lacks stays in the sheet as written and does not fail the scheme.
    text += "QFrame { color: [no_such_id]; border: <1>px solid [border]; }\n";
    // 27 is the exact length of the literal, so the zero byte follows its closing brace directly.
    // The template counts up to that byte: had the tail been scaled too, <abc> would have failed
    // the number step and no signal would have come.
    text += QByteArray("QWidget { color: [white]; }", 27) + '\0' + QByteArray("garbage <abc> [text]");
    Access::setTemplatePath(skin, writeTemplate(text));
    QSignalSpy changed(skin, &SkinManager::skinChanged);
    skin->applyColorScheme(QStringLiteral("default"));
    QCOMPARE(changed.count(), 1);

    const QString sheet = qApp->styleSheet();
    QCOMPARE(sheet.count(QStringLiteral("color: #333333;")), 10);
    QCOMPARE(sheet.count(QStringLiteral("margin: 10px;")), 10);
    QVERIFY(sheet.contains(QStringLiteral("color: [no_such_id];")));
    QVERIFY(sheet.contains(QStringLiteral("border: 1px solid #CDD4DC;")));
    QVERIFY(sheet.endsWith(QStringLiteral("QWidget { color: #FFFFFF; }")));
}

void TestSkinManager::appearanceChangeReachesIconsFirst()
{
    // The kit forces the light appearance; the constructor hands it to the icon cache.
    IconGrabber::setTheme(os_themes::Dark);
    SkinManager* skin = makeSkin();
    QCOMPARE(IconGrabber::theme(), os_themes::Light);
    QCOMPARE(skin->getCurrentTheme(), os_themes::Light);
    skin->applyColorScheme(QStringLiteral("default"));
    const QString sheet = qApp->styleSheet();

    // Records the icon theme at the moment the signal arrives. Dark in the list means that the
    // icon cache was updated ahead of the signal, so a slot that fetches icons already gets the
    // new theme; Light would mean the wrong order.
    QList<os_themes::Themes> iconThemeAtSignal;
    connect(skin, &SkinManager::themeChanged, this,
            [&iconThemeAtSignal](os_themes::Themes) { iconThemeAtSignal << IconGrabber::theme(); });
    QSignalSpy themes(skin, &SkinManager::themeChanged);
    QSignalSpy changed(skin, &SkinManager::skinChanged);
    Access::injectAppearance(skin, os_themes::Dark);

    QCOMPARE(themes.count(), 1);
    QCOMPARE(themes.first().first().value<os_themes::Themes>(), os_themes::Dark);
    QCOMPARE(int(themes.first().first().value<os_themes::Themes>()), 0);
    QCOMPARE(iconThemeAtSignal, QList<os_themes::Themes>{os_themes::Dark});
    // Colours and sheet do not follow the appearance.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(qApp->styleSheet(), sheet);
    QCOMPARE(skin->getColor(QStringLiteral("[text]")), QColor(0x33, 0x33, 0x33));
    // The icon theme is set through a static function and outlasts the manager, so it goes back to
    // Light for the cases that follow.
    IconGrabber::setTheme(os_themes::Light);
}

void TestSkinManager::updateDownloadBarFollowsSkin()
{
    SkinManager* skin = makeSkin();
    skin->applyColorScheme(QStringLiteral("default"));
    // Built while the default skin is active and kept through the change of skin below, so the
    // second pair of colours shows that an existing widget is updated.
    DlgAppUpdateContent content(QUrl(QStringLiteral("http://127.0.0.1:9/package")),
                                m_dir.filePath(QStringLiteral("package.bin")));
    auto* bar = content.findChild<OrvProgressBar*>(QStringLiteral("m_wProgressBar"));
    QVERIFY(bar);
    QCOMPARE(bar->trackColor(), QColor(0xE6, 0xE9, 0xED));
    QCOMPARE(bar->progressColor(), QColor(0x16, 0x7E, 0xE5));

    skin->applyColorScheme(QStringLiteral("test_contrast"));
    QCOMPARE(bar->trackColor(), QColor(0x20, 0x20, 0x20));
    QCOMPARE(bar->progressColor(), QColor(0x00, 0xAA, 0x00));
    QCOMPARE(content.property("class").toString(), QStringLiteral("dlg_app_update"));
}

void TestSkinManager::seededMutationsOfSkinAndTemplate()
{
    SkinManager* skin = makeSkin(1.25f);
    const QString skinText = readResource(QStringLiteral(":/skins/default"));
    const QString css = readResource(QStringLiteral(":/orvane.qcss"));
    QVERIFY(!skinText.isEmpty() && !css.isEmpty());
    QVERIFY(Access::loadSkinFromStr(skin, skinText));
    const QHash<QString, QString> fullTable = Access::colorTable(skin);

    // A fixed seed gives the same sequence in every run, so the iteration number in a failure
    // message leads back to the same text.
    QRandomGenerator random(35);
    const QString alphabet = QStringLiteral("{}[]\":,<>#0123456789abcdefx -\n");
    const QChar nul(0);
    // Takes the text by value, so the source stays intact. Each of the one to four edits
    // overwrites, inserts, deletes up to 40 characters, cuts off the rest, or inserts either a
    // zero byte (one time in eight) or a repeat of up to 30 characters.
    auto mutate = [&](QString text) {
        const int steps = 1 + int(random.bounded(4));
        // The test for emptiness has to come ahead of each edit: a cut at 0 leaves nothing, and
        // then there is no index to pick.
        for (int s = 0; s < steps && !text.isEmpty(); ++s) {
            const int at = int(random.bounded(text.size()));
            switch (random.bounded(5)) {
            case 0: text[at] = alphabet.at(int(random.bounded(alphabet.size()))); break;
            case 1: text.insert(at, alphabet.at(int(random.bounded(alphabet.size())))); break;
            case 2: text.remove(at, 1 + int(random.bounded(40))); break;
            case 3: text.truncate(at); break;
            default: text.insert(at, random.bounded(8) == 0 ? QString(nul) : text.mid(at, 30)); break;
            }
        }
        return text;
    };

    LogCapture log;
    log.install(false);
    int skinFailures = 0;
    int templateFailures = 0;
    for (int i = 0; i < 5000; ++i) {
        // An earlier round may have loaded a damaged table, in full or up to a bad element.
        // Restoring it ahead of log.clear keeps the rounds independent and the log free of the
        // reload.
        if (Access::colorTable(skin) != fullTable)
            QVERIFY(Access::loadSkinFromStr(skin, skinText));
        log.clear();
        const QString mutated = mutate(skinText);
        bool ok = false;
        {
            QtJsonLeakScope scope;
            ok = Access::loadSkinFromStr(skin, mutated);
        }
        if (!ok) {
            ++skinFailures;
            // A failure at an element leaves a partial table, as in the rows of
            // loadSkinFromStr_data; after other failures the full table must still be there.
            const bool partial = !log.warnings().isEmpty() && log.warnings().first().startsWith(QStringLiteral("Empty object at"));
            if (!partial)
                QVERIFY2(Access::colorTable(skin) == fullTable, qPrintable(QStringLiteral("iteration %1").arg(i)));
        }
    }
    QVERIFY(Access::loadSkinFromStr(skin, skinText));
    for (int i = 0; i < 5000; ++i) {
        // A window of 1500 characters may begin or end inside a tag, which adds unclosed tags to
        // the mutations. The template has to be longer than that, since the bound must be
        // positive.
        const int from = int(random.bounded(css.size() - 1500));
        QString text = mutate(css.mid(from, 1500));
        // Colours are replaced first and the log is cleared after them, so the warnings counted
        // below come from the number step alone.
        Access::replaceCssColors(skin, text);
        log.clear();
        const bool ok = Access::scaleCssNumbers(skin, text);
        if (ok) {
            // Close tags are not ruled out, because a text without an open tag passes with its
            // stray close tags in place.
            QVERIFY(!text.contains(QLatin1Char('<')));
            QVERIFY(log.warnings().isEmpty());
        } else {
            ++templateFailures;
            // Exactly one warning is expected however many tags are damaged, so scaling has to
            // stop at the first bad one.
            QCOMPARE(log.warnings().size(), 1);
            QVERIFY(log.warnings().first().startsWith(QStringLiteral("ERROR: ")));
        }
    }
    // The mutations reach both the failing and the succeeding paths.
    QVERIFY(skinFailures > 100 && skinFailures < 5000);
    QVERIFY(templateFailures > 100 && templateFailures < 5000);
}

ORV_GUI_TEST_MAIN(TestSkinManager)
#include "tst_skinmanager.moc"
