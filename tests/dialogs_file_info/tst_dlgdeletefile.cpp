// The delete-file question: its results and the events its buttons send, its texts, and what it
// shows of the entry.

#include <QLabel>
#include <QPushButton>

#include <memory>

#include "dialogdriver.h"
#include "gui/dialogs/dlgdeletefile.h"
#include "gui/dialogs/dlgdeletefilecontent.h"
#include "gui/language/languagemanager.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/labels/orvelidedlabel.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvdlgtitle.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "records/fileversionstreedata.h"
#include "screenshots.h"
#include "stublookups.h"
#include "testtranslator.h"
#include "tracking/trackingmanager.h"
#include "trackingrecorder.h"

using namespace gui_test;

namespace {

QString text(QWidget* parent, const char* name)
{
    return namedChild<QLabel>(*parent, name)->text();
}

// Only path and size differ between tests. The dialog gets the raw pointer, so the returned owner
// must be declared before the dialog and thus outlive it.
std::unique_ptr<FileVersionsTreeData> entry(const QString& path, qint64 size)
{
    return std::make_unique<FileVersionsTreeData>(path, false, 1, size, 1650000000u, 0u, nullptr);
}

} // namespace

// Checks the question on entries made by entry(). Each test function and each data row gets a new
// look and a new StubLookups, so the icon counts start at 0.
class TestDlgDeleteFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void shows();
    void results_data();
    void results();
    void sizes_data();
    void sizes();
    void nameAsTypedAndItsEndKept();
    void themeChangeFetchesTheIconAgain();
    void languageChange();

private:
    GuiTestLook m_look;
    std::unique_ptr<StubLookups> m_lookups;
};

void TestDlgDeleteFile::init()
{
    m_look.installStandardLookWithSkin();
    // Has to be in place before a dialog is built, since the constructor already fetches the type
    // icon.
    m_lookups = std::make_unique<StubLookups>();
}

// The look goes first, so the stub still answers should clearing it cause a look-up.
void TestDlgDeleteFile::cleanup()
{
    m_look.clear();
    m_lookups.reset();
}

void TestDlgDeleteFile::shows()
{
    auto item = entry(QStringLiteral(":home:/Docs/Reports/summary 2024.pdf"), 1536);
    DlgDeleteFile dialog(item.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QWidget* content = dialog.deleteFileContent();
    QCOMPARE(dialog.trackingName(), QStringLiteral("DlgDeleteFile"));
    QCOMPARE(dialog.titleText(), QStringLiteral("Delete File?"));
    // The object name is the form's, with Class at the end; the form's own texts are translated
    // under the same name.
    QCOMPARE(content->objectName(), QStringLiteral("DlgDeleteFileContentClass"));
    QCOMPARE(content->size(), QSize(460, 200));
    auto* title = namedChild<OrvDlgTitle>(*content, "m_cdtTitle");
    QCOMPARE(title->title(), QStringLiteral("Do You Want to Delete This File?"));
    // Stops the test here if there is no subtitle label, before the next lines dereference it.
    QVERIFY(title->subtitleLabel());
    QCOMPARE(title->subtitleLabel()->text(), QStringLiteral("<b>WARNING! THIS ACTION IS NOT REVERSIBLE!</b>"));
    QCOMPARE(title->subtitleLabel()->property("class").toString(), QStringLiteral("orv_lighter_red"));
    QVERIFY(!title->icon().isNull());
    // Only the last path component.
    QCOMPARE(namedChild<OrvElidedLabel>(*content, "m_lblFileName")->text(), QStringLiteral("summary 2024.pdf"));
    // The extension is asked for once, without its dot.
    QCOMPARE(m_lookups->askedExtensions, QStringList{QStringLiteral("pdf")});
    QVERIFY(!namedChild<QLabel>(*content, "m_lblFileIcon")->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(text(content, "m_lblFileSize"), QStringLiteral("Size:"));
    QCOMPARE(text(content, "m_lblFileVersions"), QStringLiteral("Versions:"));
    QCOMPARE(text(content, "m_lblFileVersionEdit"), QStringLiteral("1"));
    auto* remove = namedChild<OrvButton>(*content, "m_btnDeleteFile");
    auto* keep = namedChild<OrvButton>(*content, "m_btnKeepFile");
    QCOMPARE(remove->text(), QStringLiteral("Yes, Delete File"));
    QCOMPARE(keep->text(), QStringLiteral("Do Not Delete"));
    QCOMPARE(remove->property("class").toString(), QStringLiteral("accented_red_btn"));
    QCOMPARE(keep->property("class").toString(), QStringLiteral("accented_btn"));
    QVERIFY(!remove->normalIcon().isNull());
    QVERIFY(!keep->normalIcon().isNull());
    // QRect::right() is the last column inside the button, so this also rules out an overlap.
    QVERIFY(keep->geometry().right() < remove->geometry().left());
    QVERIFY(!saveScreenshot(&dialog, QStringLiteral("dlg_delete_file")).isEmpty());
}

void TestDlgDeleteFile::results_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("Yes, Delete File") << "m_btnDeleteFile" << int(QDialog::Accepted)
                                      << QStringList{QStringLiteral("Btn delete file clicked")};
    QTest::newRow("Do Not Delete") << "m_btnKeepFile" << int(QDialog::Rejected)
                                   << QStringList{QStringLiteral("Btn dont delete clicked")};
    // Closing the frame counts as a refusal but is not reported by the content, so no event is
    // expected.
    QTest::newRow("close button") << "m_btnClose" << int(QDialog::Rejected) << QStringList();
}

void TestDlgDeleteFile::results()
{
    QFETCH(QString, button);
    QFETCH(int, result);
    QFETCH(QStringList, events);
    TrackingRecorder recorder(m_look.install(new TrackingManager));
    auto item = entry(QStringLiteral(":home:/a.txt"), 10);
    DlgDeleteFile dialog(item.get());
    whenModal(&dialog, [&] {
        // The frame's close button is outside the content.
        QWidget* scope = button == QLatin1String("m_btnClose") ? static_cast<QWidget*>(&dialog) : dialog.deleteFileContent();
        auto* target = scope->findChild<QPushButton*>(button);
        QVERIFY(target);
        // For the two content buttons the first half is already true; only for the close button is
        // the place checked.
        QVERIFY(button != QLatin1String("m_btnClose") || !dialog.deleteFileContent()->isAncestorOf(target));
        QTest::mouseClick(target, Qt::LeftButton);
    });
    // exec() blocks until the click above ends the dialog, so the events are complete when it
    // returns.
    QCOMPARE(dialog.exec(), result);
    QStringList actions;
    for (const TrackedEvent& event : recorder.events()) {
        if (event.category != QLatin1String("DlgDeleteFileContent"))
            continue;
        QCOMPARE(event.level, 5);
        QVERIFY(event.label.isEmpty());
        actions << event.action;
    }
    // Compares the whole list, so an extra or doubled event fails as well as a missing one.
    QCOMPARE(actions, events);
}

void TestDlgDeleteFile::sizes_data()
{
    QTest::addColumn<qint64>("size");
    QTest::newRow("bytes") << qint64(1000);
    QTest::newRow("not whole: two decimals, not rounded") << qint64(1536);
    // 5 GiB is 5368709120 bytes, past the range of 32 bits, so a narrowed size would show. The
    // first factor is qint64 to keep the product from overflowing int.
    QTest::newRow("whole") << qint64(5) * 1024 * 1024 * 1024;
}

void TestDlgDeleteFile::sizes()
{
    QFETCH(qint64, size);
    auto item = entry(QStringLiteral(":home:/a.txt"), size);
    DlgDeleteFile dialog(item.get());
    // The expected text comes from the language manager itself, so this checks which number and
    // flag the dialog's text corresponds to, not the format as such.
    const QString expected = OrvDeskCore::instance()->getLanguageManager()->sizeToString(quint64(size), false);
    QCOMPARE(text(dialog.deleteFileContent(), "m_lblFileSizeEdit"), expected);
}

void TestDlgDeleteFile::nameAsTypedAndItsEndKept()
{
    const QString name = QStringLiteral("<b>an unusually long file name <img src=\"x.png\"> of the annual report.xlsx");
    // No slash in it: the path's last component is the name.
    auto item = entry(QStringLiteral(":home:/") + name, 10);
    DlgDeleteFile dialog(item.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QWidget* content = dialog.deleteFileContent();
    // The long name must not stretch the content beyond its usual size.
    QCOMPARE(content->size(), QSize(460, 200));
    auto* label = namedChild<OrvElidedLabel>(*content, "m_lblFileName");
    QCOMPARE(label->text(), name);
    // As plain text the tags in the name are shown as letters; auto-detection could take them for
    // markup.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    const QString shown = label->elidedText();
    // The shown text must be shortened, yet keep the end with the extension: the cut falls before
    // it.
    QVERIFY2(shown != name, qPrintable(shown));
    QVERIFY2(shown.endsWith(QStringLiteral("annual report.xlsx")), qPrintable(shown));
    QVERIFY(label->geometry().right() <= content->width());
}

void TestDlgDeleteFile::themeChangeFetchesTheIconAgain()
{
    auto item = entry(QStringLiteral(":home:/a.tar.gz"), 10);
    DlgDeleteFile dialog(item.get());
    // One fetch from the constructor alone; the dialog is never shown here.
    QCOMPARE(m_lookups->typeIconCalls, 1);
    OrvDeskCoreTestAccess::injectAppearance(OrvDeskCore::instance()->getSkinManager(), os_themes::Dark);
    QCOMPARE(m_lookups->typeIconCalls, 2);
    // Of two dots only the last counts: a.tar.gz is looked up as gz, and the same way again after
    // the theme change.
    QCOMPARE(m_lookups->askedExtensions, (QStringList{QStringLiteral("gz"), QStringLiteral("gz")}));
}

void TestDlgDeleteFile::languageChange()
{
    auto item = entry(QStringLiteral(":home:/a.txt"), 10);
    DlgDeleteFile dialog(item.get());
    QWidget* content = dialog.deleteFileContent();
    TestTranslator translator;
    // Contexts differ by where a text belongs: the versions label uses DlgDeleteFileContentClass,
    // the other content texts DlgDeleteFileContent, the window title DlgDeleteFile. An entry under
    // another context would leave the English text.
    translator.add("DlgDeleteFileContentClass", "Versions:", QStringLiteral("Versionen:"));
    translator.add("DlgDeleteFileContent", "Size:", QStringLiteral("Größe:"));
    translator.add("DlgDeleteFileContent", "Yes, Delete File", QStringLiteral("Ja, löschen"));
    translator.add("DlgDeleteFileContent", "Do Not Delete", QStringLiteral("Nicht löschen"));
    translator.add("DlgDeleteFileContent", "Do You Want to Delete This File?", QStringLiteral("Datei löschen?"));
    translator.add("DlgDeleteFileContent", "<b>WARNING! THIS ACTION IS NOT REVERSIBLE!</b>",
                   QStringLiteral("<b>ACHTUNG!</b>"));
    translator.add("DlgDeleteFile", "Delete File?", QStringLiteral("Löschen?"));
    translator.install();
    QCOMPARE(text(content, "m_lblFileVersions"), QStringLiteral("Versionen:"));
    QCOMPARE(text(content, "m_lblFileSize"), QStringLiteral("Größe:"));
    QCOMPARE(namedChild<OrvButton>(*content, "m_btnDeleteFile")->text(), QStringLiteral("Ja, löschen"));
    QCOMPARE(namedChild<OrvButton>(*content, "m_btnKeepFile")->text(), QStringLiteral("Nicht löschen"));
    auto* title = namedChild<OrvDlgTitle>(*content, "m_cdtTitle");
    QCOMPARE(title->title(), QStringLiteral("Datei löschen?"));
    QCOMPARE(title->subtitleLabel()->text(), QStringLiteral("<b>ACHTUNG!</b>"));
    QCOMPARE(dialog.titleText(), QStringLiteral("Löschen?"));
    // The count is data and must survive the renewal of the texts around it.
    QCOMPARE(text(content, "m_lblFileVersionEdit"), QStringLiteral("1"));
    // With false the translator is taken out again, and the source text has to come back.
    translator.install(false);
    QCOMPARE(namedChild<OrvButton>(*content, "m_btnDeleteFile")->text(), QStringLiteral("Yes, Delete File"));
}

ORV_GUI_TEST_MAIN(TestDlgDeleteFile)
#include "tst_dlgdeletefile.moc"
