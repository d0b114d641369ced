/*
 * Exercises how the application language is chosen, saved, loaded and announced, and how
 * OrvTrString follows it. Each test starts with no saved language, builds a manager and calls
 * initialize(), which picks the saved language or falls back to English. setAppLanguage() then
 * switches, and the test reads the effects in three places: the saved setting, the manager's
 * notification counter and the translated texts. The setting is shared by the whole process, so
 * its value before initialize() decides what a test starts with.
 */
#include <QLabel>

#include "gui/language/languagemanager.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvtrstring.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "screenshots.h"
#include "settings/settingsmanager.h"
#include "testlanguagemanager.h"

using namespace gui_test;

namespace {

// A label that keeps its text as OrvTrString and applies it again on every language change.
class RetranslatingLabel : public QLabel
{
public:
    // Translates at once, so a label built after a switch shows the current language without
    // waiting for an event.
    explicit RetranslatingLabel(const OrvTrString& text) : m_text(text) { setText(m_text.translate()); }

protected:
    // Qt delivers LanguageChange when a translator is installed or removed. The event is passed on
    // to QLabel in every case, since the base class reacts to other changes too.
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange)
            setText(m_text.translate());
        QLabel::changeEvent(event);
    }

private:
    // Keeps the source text and not the translation, from which no other language could be
    // reached.
    OrvTrString m_text;
};

// A saved value no manager would write. If it is still there after a call, the call did not touch
// the setting.
const QString MARKER = QStringLiteral("written-by-the-test");

} // namespace

class TestLanguageManagerBehaviour : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test and each table row, since the managers write to the setting and one
    // test's choice would leak into the next.
    void init() { SettingsManager::setLanguage(QString()); }

    void nothingSavedStartsEnglishAndStoresIt();
    void unknownSavedLanguageStartsEnglish();
    void savedLanguageOfTheTableIsLoadedAndInstalled();
    void unknownIdChangesNothing();
    void currentIdAgainWritesNothing();
    void switchRetranslatesLabelAndNotifiesOnce();
    void failedLoadStoresChoiceWithoutNotifying();
    void trStringTable_data();
    void trStringTable();
    void trStringTravelsInVariants();
};

void TestLanguageManagerBehaviour::nothingSavedStartsEnglishAndStoresIt()
{
    GuiTestLook look;
    LanguageManager* manager = look.installLanguage();
    QCOMPARE(OrvDeskCore::instance()->getLanguageManager(), manager);
    const LanguageData english = manager->getCurrentLanguage();
    QCOMPARE(english.localeCode, QStringLiteral("en_US"));
    QCOMPARE(english.displayName, QStringLiteral("English"));
    QCOMPARE(english.pluralFormCount, quint8(2));
    // Checked before the call on the next line, because calling an empty rule would crash the
    // test.
    QVERIFY(english.pluralRule);
    QCOMPARE(english.pluralRule(1), 1);
    QCOMPARE(SettingsManager::getLanguage(), QStringLiteral("en_US"));
}

void TestLanguageManagerBehaviour::unknownSavedLanguageStartsEnglish()
{
    SettingsManager::setLanguage(QStringLiteral("de_DE"));
    LanguageManager manager;
    manager.initialize();
    QCOMPARE(manager.getCurrentLanguage().localeCode, QStringLiteral("en_US"));
    // The fallback is written back, so the unknown code is gone from the setting after one start.
    QCOMPARE(SettingsManager::getLanguage(), QStringLiteral("en_US"));
}

void TestLanguageManagerBehaviour::savedLanguageOfTheTableIsLoadedAndInstalled()
{
    SettingsManager::setLanguage(QStringLiteral("xx_TS"));
    TestLanguageManager manager;
    manager.initialize();
    QCOMPARE(manager.getCurrentLanguage().localeCode, QStringLiteral("xx_TS"));
    // Installed: the application's translation goes through it. No window yet: no notification.
    QCOMPARE(QCoreApplication::translate("LanguageSwitchTest", "Open"), QStringLiteral("Test-Open"));
    QCOMPARE(manager.notifications, 0);
}

void TestLanguageManagerBehaviour::unknownIdChangesNothing()
{
    TestLanguageManager manager;
    manager.initialize();
    // Has to come after initialize(), which stores en_US itself and would overwrite the marker.
    SettingsManager::setLanguage(MARKER);
    QTest::ignoreMessage(QtWarningMsg, "No such language");
    // An id without a language behind it: the manager warns and keeps language, setting and
    // counter as they were.
    manager.setAppLanguage(static_cast<LangIds>(3));
    QCOMPARE(manager.getCurrentLanguage().localeCode, QStringLiteral("en_US"));
    QCOMPARE(SettingsManager::getLanguage(), MARKER);
    QCOMPARE(manager.notifications, 0);
}

void TestLanguageManagerBehaviour::currentIdAgainWritesNothing()
{
    TestLanguageManager manager;
    manager.initialize();
    SettingsManager::setLanguage(MARKER);
    // English is current already, so this must return without saving: a write would replace the
    // marker with en_US.
    manager.setAppLanguage(English);
    QCOMPARE(SettingsManager::getLanguage(), MARKER);
    QCOMPARE(manager.notifications, 0);
}

void TestLanguageManagerBehaviour::switchRetranslatesLabelAndNotifiesOnce()
{
    GuiTestLook look;
    auto* manager = look.install(new TestLanguageManager);
    manager->initialize();

    RetranslatingLabel label(OrvTrString("Open", "LanguageSwitchTest"));
    label.show();
    // The label has to be a real window on screen before the switch, both for the notification and
    // for the event that changes its text.
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    QCOMPARE(label.text(), QStringLiteral("Open"));

    manager->setAppLanguage(TestLanguageManager::TEST_LANGUAGE);
    // The counter is right as soon as the setter returns, while the label's text waits for an
    // event. Hence the plain comparison here and the retrying one for the label.
    QCOMPARE(manager->notifications, 1);
    QCOMPARE(SettingsManager::getLanguage(), QStringLiteral("xx_TS"));
    QTRY_COMPARE(label.text(), QStringLiteral("Test-Open"));
    saveScreenshot(&label, QStringLiteral("look_language_switched_label"));

    manager->setAppLanguage(English);
    QCOMPARE(manager->notifications, 2);
    QTRY_COMPARE(label.text(), QStringLiteral("Open"));
}

void TestLanguageManagerBehaviour::failedLoadStoresChoiceWithoutNotifying()
{
    GuiTestLook look;
    auto* manager = look.install(new TestLanguageManager);
    manager->initialize();
    // A working language goes first, so there is a loaded catalogue whose removal can be seen
    // afterwards.
    manager->setAppLanguage(TestLanguageManager::TEST_LANGUAGE);
    QCOMPARE(manager->notifications, 1);

    RetranslatingLabel label(OrvTrString("Close", "LanguageSwitchTest"));
    QCOMPARE(label.text(), QStringLiteral("Test-Close"));
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No translation catalogue.*xx_NO")));
    manager->setAppLanguage(TestLanguageManager::NO_CATALOGUE);
    QCOMPARE(SettingsManager::getLanguage(), QStringLiteral("xx_NO"));
    QCOMPARE(manager->getCurrentLanguage().localeCode, QStringLiteral("xx_NO"));
    // The count stays at the 1 of the first switch. The label still changes below, and it sets its
    // text in changeEvent alone, so the language event arrives even without a notification.
    QCOMPARE(manager->notifications, 1);
    // The catalogue that was loaded is gone: texts show in English.
    QTRY_COMPARE(label.text(), QStringLiteral("Close"));
}

void TestLanguageManagerBehaviour::trStringTable_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("test");
    QTest::newRow("translated") << QByteArray("Open") << QByteArray("LanguageSwitchTest") << "Open" << "Test-Open";
    // A text the catalogue lacks comes back as its source.
    QTest::newRow("missing translation") << QByteArray("Later") << QByteArray("LanguageSwitchTest") << "Later"
                                         << "Later";
    // Lookup goes by context and source together: the same word under another context is not
    // found.
    QTest::newRow("other context") << QByteArray("Open") << QByteArray("Elsewhere") << "Open" << "Open";
    // Without a context there is no text at all, not even the source.
    QTest::newRow("empty context") << QByteArray("Open") << QByteArray() << "" << "";
    QTest::newRow("empty source") << QByteArray() << QByteArray("LanguageSwitchTest") << "" << "";
    QTest::newRow("both empty") << QByteArray() << QByteArray() << "" << "";
}

void TestLanguageManagerBehaviour::trStringTable()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, context);
    QFETCH(QString, english);
    QFETCH(QString, test);

    TestLanguageManager manager;
    manager.initialize();
    const OrvTrString text(source, context);
    // The copy is made before the switch and must follow it too, so the translation has to happen
    // at the call and not when the object is built.
    const OrvTrString copy = text;
    QCOMPARE(text.translate(), english);
    QCOMPARE(copy.translate(), english);
    // QCOMPARE treats a null and an empty QString as equal, so this checks separately that an
    // empty result is null.
    QCOMPARE(text.translate().isNull(), english.isEmpty());

    manager.setAppLanguage(TestLanguageManager::TEST_LANGUAGE);
    QCOMPARE(text.translate(), test);
    QCOMPARE(copy.translate(), test);
    QCOMPARE(OrvTrString().translate(), QString());
}

void TestLanguageManagerBehaviour::trStringTravelsInVariants()
{
    LanguageManager manager;
    // Looked up by name before any QVariant::fromValue in this test, which would register the type
    // on its own and hide a missing registration.
    QVERIFY(QMetaType::type("OrvTrString") != QMetaType::UnknownType);
    QVERIFY(QMetaType::type("LangIds") != QMetaType::UnknownType);
    const QVariant carried = QVariant::fromValue(OrvTrString("Open", "LanguageSwitchTest"));
    QCOMPARE(carried.value<OrvTrString>().translate(), QStringLiteral("Open"));
    QCOMPARE(QVariant::fromValue(English).value<LangIds>(), English);
}

ORV_GUI_TEST_MAIN(TestLanguageManagerBehaviour)
#include "tst_languagemanager.moc"
