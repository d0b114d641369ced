// The file-information dialog: its fields from the restore item and the stubbed look-ups, the
// versions list from the item or from the service (a scripted service end), and its look.

#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <memory>

#include "dialogdriver.h"
#include "gui/dialogs/dlgfileinfo/dlgfileinfo.h"
#include "gui/dialogs/dlgfileinfo/dlgfileinfocontent.h"
#include "gui/dialogs/dlgfileinfo/fileversionsdelegate.h"
#include "gui/dialogs/dlgfileinfo/fileversionsmodel.h"
#include "gui/language/languagemanager.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/labels/orvelidedlabel.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvdlgtitle.h"
#include "gui/orvwidgets/orvloadingscreen.h"
#include "gui/skin/skinmanager.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "ipc/ipccommunicator.h"
#include "ipc/ipcdataserializator.h"
#include "ipc/ipcmessagetypes.h"
#include "processingunits/processingmanager.h"
#include "processingunits/resfileversionsrunner.h"
#include "screenshots.h"
#include "scriptedipcservice.h"
#include "selection/restoreitemdata.h"
#include "stublookups.h"
#include "testtranslator.h"

using namespace gui_test;
using T = IpcMessageType;

namespace {

QString text(QWidget* parent, const char* name)
{
    return namedChild<QLabel>(*parent, name)->text();
}

// Upper limit in milliseconds for each wait on the service. The waits return as soon as their
// condition holds, so a passing test does not spend these 20 seconds.
constexpr int kWait = 20000;
const QString kDevice = QStringLiteral("device-1");

// A file below ":home:/Docs" of a restore tree that owns it.
struct Tree
{
    // Adds a file and returns a pointer that stays valid only as long as the tree, so tests
    // declare the Tree before the dialog. The two folders are made on the first call and shared by
    // later ones; a file "a.txt" gets the path ":home:/Docs/a.txt", which is what the service is
    // asked for. With several set, the dialog asks the service for the versions; without it, it
    // uses the item's own date and size.
    RestoreItemData* file(const QString& name, bool several, quint64 size = 1536, uint date = 1650000000,
                          uint creationTime = 1600000000)
    {
        if (!docs) {
            auto* home = new RestoreItemData(QStringLiteral(":home:"), true, 0, false, 0, 0, 0, QString(), 0);
            root.appendChild(home);
            docs = new RestoreItemData(QStringLiteral("Docs"), true, 0, false, 0, 0, 0, QString(), 0);
            home->appendChild(docs);
        }
        auto* item = new RestoreItemData(name, false, size, several, date, creationTime, date, QStringLiteral("ab"), size);
        docs->appendChild(item);
        return item;
    }
    RestoreItemData root;
    RestoreItemData* docs = nullptr;
};

// One version as the service lists it: an array read by position, not by name. version(100, 1)
// gives 0, 100, 1, "d100", 100, so the date appears twice and also makes the text differ between
// versions.
QJsonArray version(qint64 date, qint64 size)
{
    return QJsonArray{0, date, size, QStringLiteral("d%1").arg(date), date};
}

// A complete answer in a single page. The versions sit under the file's path, so the path must be
// the one that was requested; is_last_page with an empty next_token tells the receiver that there
// is nothing further to fetch.
QByteArray versionsPage(const QString& path, const QJsonArray& versions)
{
    QJsonObject data;
    data.insert(path, versions);
    QJsonObject page;
    page.insert(QStringLiteral("data"), data);
    page.insert(QStringLiteral("is_last_page"), true);
    page.insert(QStringLiteral("next_token"), QString());
    return QJsonDocument(page).toJson(QJsonDocument::Compact);
}

// Reads the dates row by row through the model's own role, because the model gives nothing for
// Qt::DisplayRole. The row order is kept, so a comparison also checks the sorting.
QList<QDateTime> dates(const FileVersionsModel* model)
{
    QList<QDateTime> out;
    for (int row = 0; row < model->rowCount(); ++row)
        out << model->index(row, 0).data(FileVersionsModel::VersionDateRole).toDateTime();
    return out;
}

// The counterpart of dates() for the second column, again in row order.
QList<qulonglong> sizes(const FileVersionsModel* model)
{
    QList<qulonglong> out;
    for (int row = 0; row < model->rowCount(); ++row)
        out << model->index(row, 1).data(FileVersionsModel::VersionSizeRole).toULongLong();
    return out;
}

// Builds the expected values from epoch seconds, so the comparisons hold in whatever time zone the
// test runs.
QList<QDateTime> fromSecs(const QList<qint64>& secs)
{
    QList<QDateTime> out;
    for (qint64 s : secs)
        out << QDateTime::fromSecsSinceEpoch(s);
    return out;
}

// The text the dialog should show for a size. The flag matters: singleVersionAsksNothing() checks
// that true gives another text for 1536.
QString sizeText(quint64 bytes)
{
    return OrvDeskCore::instance()->getLanguageManager()->sizeToString(bytes, false);
}

} // namespace

// Tests the dialog in two ways. Files with one version need only the look and the stubbed
// look-ups; files with several also need startService(), after which a test waits for the request,
// sends the answer with reply() and waits for the dialog to take it in.
class TestDlgFileInfo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void infoFields_data();
    void infoFields();
    void singleVersionAsksNothing();
    void severalVersionsFromTheService();
    void failedOrEmptyAnswer_data();
    void failedOrEmptyAnswer();
    void closedWhileProcessing();
    void modelRolesAndOwnership();
    void rowHeightIsScaled();
    void themeChangeFetchesIconsAgain();
    void languageChange();
    void longNameKeepsItsEnd();

private:
    void startService();
    QList<IpcMessage> versionRequests() const;
    bool waitVersionRequests(int count);
    QString requestedPath(int index) const;
    void reply(quint32 error, const QByteArray& json);

    GuiTestLook m_look;
    std::unique_ptr<StubLookups> m_lookups;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Null until startService() is called; versionRequests(), waitVersionRequests(),
    // requestedPath() and reply() need it.
    std::unique_ptr<ScriptedIpcService> m_service;
};

void TestDlgFileInfo::init()
{
    m_look.installStandardLookWithSkin();
    m_lookups = std::make_unique<StubLookups>();
    registerIpcMetaTypes();
}

// Order matters: the look was given the IPC client, the pool and the runner, so it is cleared
// while the service end they talk to still exists. The directory that holds the service's name
// goes after the service, the look-ups last.
void TestDlgFileInfo::cleanup()
{
    m_look.clear();
    m_service.reset();
    m_dir.reset();
    m_lookups.reset();
}

// The service end, the desktop's IPC client and the pool with its versions runner, in the core.
void TestDlgFileInfo::startService()
{
    // A new directory for each test gives a name of its own, so tests running side by side or one
    // after the other do not meet on the same service end.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    const QString name = m_dir->filePath(QStringLiteral("ipc"));
    // The service gets the name directly, the client's side through the environment. It is set
    // before the client is constructed, and the service is started before the client connects.
    qputenv("ORV_IPC_NAME", name.toUtf8());
    m_service = std::make_unique<ScriptedIpcService>(name);
    QVERIFY(m_service->start());
    IpcCommunicator* ipc = m_look.install(new IpcCommunicator(nullptr, 250));
    // The spy is attached before connect() is called, so the signal cannot pass unseen.
    QSignalSpy connected(ipc, &IpcCommunicator::connected);
    ipc->connect();
    QVERIFY(connected.wait(kWait));
    // The pool comes first because the runner is constructed on it.
    ProcessingManager* pool = m_look.install(new ProcessingManager);
    m_look.install(new ResFileVersionsRunner(pool));
}

// Picks the version requests out of the messages received so far, in order of arrival. The list
// grows over the whole test, so index 0 stays the first request and a second dialog's request is
// at index 1.
QList<IpcMessage> TestDlgFileInfo::versionRequests() const
{
    QList<IpcMessage> out;
    for (const IpcMessage& m : m_service->received())
        if (m.getType() == toCode(T::BackupFileVersions))
            out << m;
    return out;
}

// The count is a total since the service was started, not the number of new requests: a test with
// two listings waits for 1 and then for 2.
bool TestDlgFileInfo::waitVersionRequests(int count)
{
    return QTest::qWaitFor([&] { return versionRequests().size() >= count; }, kWait);
}

QString TestDlgFileInfo::requestedPath(int index) const
{
    QString device;
    QString path;
    QString token;
    quint32 pageSize = 0;
    // value() yields a default message for an index past the end, where at() would assert. The
    // parse result is not looked at here; severalVersionsFromTheService() checks it.
    IpcDataSerializator::parseBackupFileVersions(versionRequests().value(index).getPayload(), device, path, token,
                                                 pageSize);
    return path;
}

// Sends an answer of the same type as the request; error 0 means success. Call it after
// waitVersionRequests(), so that the dialog's request is already out.
void TestDlgFileInfo::reply(quint32 error, const QByteArray& json)
{
    m_service->send(IpcMessage(toCode(T::BackupFileVersions), json, error));
}

// The first seven columns are input: the item, then the answers of the look-ups. The last four are
// what the dialog must show, with appIcon telling whether the program icon is visible.
void TestDlgFileInfo::infoFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("secondText");
    QTest::addColumn<bool>("viaSource");
    QTest::addColumn<uint>("creationTime");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("appPath");
    QTest::addColumn<QString>("appName");
    QTest::addColumn<QString>("shownName");
    QTest::addColumn<QString>("shownType");
    QTest::addColumn<QString>("shownApp");
    QTest::addColumn<bool>("appIcon");

    const QString app = QStringLiteral("/usr/share/applications/editor.desktop");
    QTest::newRow("known kind and application")
        << "report.txt" << "" << false << 1600000000u << "Plain text document" << app << "Editor"
        << "report.txt" << "Plain text document" << "Editor" << true;
    QTest::newRow("unknown kind: the text after the last dot in capitals")
        << "archive.tar.gz" << "" << false << 1600000000u << "" << app << "Archiver"
        << "archive.tar.gz" << "GZ File" << "Archiver" << true;
    // Without a dot there is no extension to build a type from, and without an application path
    // both the name and the icon are left out.
    QTest::newRow("no extension") << "Makefile" << "" << false << 1600000000u << "" << "" << ""
                                  << "Makefile" << "Unknown Type" << "Not Specified" << false;
    // The type follows the shown name, not the item's: "x1" has no extension, yet "Shown name.pdf"
    // gives "PDF File".
    QTest::newRow("second text is the name shown")
        << "x1" << "Shown name.pdf" << false << 1600000000u << "" << "" << ""
        << "Shown name.pdf" << "PDF File" << "Not Specified" << false;
    QTest::newRow("names from the source item")
        << "orig.doc" << "" << true << 1600000000u << "" << "" << ""
        << "orig.doc" << "DOC File" << "Not Specified" << false;
    // 0 stands for an unknown creation time. It must show as "Not Available" and not as a day
    // around 1 January 1970.
    QTest::newRow("creation time 0") << "a.txt" << "" << false << 0u << "" << "" << ""
                                     << "a.txt" << "TXT File" << "Not Specified" << false;
    // A path alone is not enough: with an empty name the application counts as not specified, and
    // its icon is hidden too.
    QTest::newRow("application without a name") << "a.txt" << "" << false << 1600000000u << "" << app << ""
                                                 << "a.txt" << "TXT File" << "Not Specified" << false;
    QTest::newRow("markup shown as typed")
        << "<b>x</b>.txt" << "" << false << 1600000000u << "<img src=\"/tmp/x.png\">" << app << "<i>App</i>"
        << "<b>x</b>.txt" << "<img src=\"/tmp/x.png\">" << "<i>App</i>" << true;
}

void TestDlgFileInfo::infoFields()
{
    QFETCH(QString, name);
    QFETCH(QString, secondText);
    QFETCH(bool, viaSource);
    QFETCH(uint, creationTime);
    QFETCH(QString, kind);
    QFETCH(QString, appPath);
    QFETCH(QString, appName);
    QFETCH(QString, shownName);
    QFETCH(QString, shownType);
    QFETCH(QString, shownApp);
    QFETCH(bool, appIcon);
    m_lookups->kind = kind;
    m_lookups->appPath = appPath;
    m_lookups->appName = appName;

    Tree tree;
    RestoreItemData* item = tree.file(name, false, 1536, 1650000000, creationTime);
    item->setDisplayName(secondText);
    // The clone is not appended to a tree, so it needs an owner here. Declared after the tree and
    // before the dialog, it is destroyed after the dialog that uses it and before its source.
    std::unique_ptr<RestoreItemData> copy;
    if (viaSource) {
        // A copy in another tree is named with the whole path; its source has the file's name.
        copy.reset(item->clone());
        // Linking is what makes getSource() of the copy lead back to the item; without it the
        // dialog could not find the file's own name.
        item->setLinkedCopy(copy.get());
        QVERIFY(copy->getSource() == item);
    }
    DlgFileInfo dialog(kDevice, viaSource ? copy.get() : item);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QWidget* content = dialog.fileInfoContent();

    QCOMPARE(namedChild<OrvElidedLabel>(*content, "m_lblFileName")->text(), shownName);
    QCOMPARE(text(content, "m_lblFileTypeValue"), shownType);
    QCOMPARE(text(content, "m_lblOpensWithValue"), shownApp);
    // isVisible() is true only when the parents are visible as well, which is why the dialog is
    // shown and waited for first.
    QCOMPARE(namedChild<QLabel>(*content, "m_lblProgramIcon")->isVisible(), appIcon);
    // The expected date is formatted at run time, since the day depends on the local time zone and
    // the format on the language manager.
    const QString created = creationTime == 0 ? QStringLiteral("Not Available")
                                              : OrvDeskCore::instance()->getLanguageManager()->dateToString(
                                                    QDateTime::fromSecsSinceEpoch(creationTime).date());
    QCOMPARE(text(content, "m_lblDateCreatedValue"), created);
    QVERIFY(!namedChild<QLabel>(*content, "m_lblExtensionIcon")->pixmap(Qt::ReturnByValue).isNull());
    // The shown name, never a path, is what the system is asked about.
    QVERIFY(!m_lookups->askedNames.isEmpty());
    // qAsConst keeps the range loop from detaching the shared list.
    for (const QString& asked : qAsConst(m_lookups->askedNames))
        QCOMPARE(asked, shownName);
    // Outside text is never read as markup.
    for (const char* label : {"m_lblFileName", "m_lblFileTypeValue", "m_lblOpensWithValue"})
        QCOMPARE(namedChild<QLabel>(*content, label)->textFormat(), Qt::PlainText);
}

// That no request is sent cannot be waited for, so it is shown by order: a second dialog that does
// ask must turn up as the very first request. If the single version had asked, requestedPath(0)
// would be "one.txt".
void TestDlgFileInfo::singleVersionAsksNothing()
{
    startService();
    Tree tree;
    {
        // The inner scope destroys this dialog before the second one is made, so its whole life is
        // covered by the check.
        DlgFileInfo dialog(kDevice, tree.file(QStringLiteral("one.txt"), false, 1536, 1650000000));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QWidget* content = dialog.fileInfoContent();
        auto* model = content->findChild<FileVersionsModel*>();
        QVERIFY(model);
        QCOMPARE(dates(model), fromSecs({1650000000}));
        QCOMPARE(sizes(model), QList<qulonglong>{1536});
        QCOMPARE(text(content, "m_lblTotalBackupSizeValue"), sizeText(1536));
        // Makes sure the two forms differ for this size; otherwise the comparison above could not
        // tell which one the dialog uses.
        QVERIFY(sizeText(1536) != OrvDeskCore::instance()->getLanguageManager()->sizeToString(1536, true));
        // The overlay exists here too but stays hidden, as there is nothing to wait for.
        QVERIFY(!content->findChild<OrvLoadingScreen*>()->isVisible());
    }
    // The next listing is the first the service sees: the single version asked for nothing.
    DlgFileInfo dialog(kDevice, tree.file(QStringLiteral("many.txt"), true));
    // The request goes out although this dialog is never shown: construction alone starts the
    // listing.
    QVERIFY(waitVersionRequests(1));
    QCOMPARE(requestedPath(0), QStringLiteral(":home:/Docs/many.txt"));
    reply(0, versionsPage(QStringLiteral(":home:/Docs/many.txt"), QJsonArray{version(100, 1)}));
    auto* model = dialog.fileInfoContent()->findChild<FileVersionsModel*>();
    // The answer passes through the IPC client and the runner before it reaches the model, so the
    // row count is polled while events are processed.
    QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), 1, kWait);
}

void TestDlgFileInfo::severalVersionsFromTheService()
{
    m_lookups->appPath = QStringLiteral("/usr/share/applications/editor.desktop");
    m_lookups->appName = QStringLiteral("Text Editor");
    startService();
    Tree tree;
    // The item's own size of 999 must not turn up in the rows or the total; for several versions
    // only the answer counts.
    DlgFileInfo dialog(kDevice, tree.file(QStringLiteral("a.txt"), true, 999));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QWidget* content = dialog.fileInfoContent();
    auto* overlay = content->findChild<OrvLoadingScreen*>();
    auto* model = content->findChild<FileVersionsModel*>();
    QVERIFY(overlay->isVisible());
    QCOMPARE(overlay->geometry(), content->rect());
    QVERIFY(waitVersionRequests(1));
    QString device;
    QString path;
    QString token;
    quint32 pageSize = 0;
    QVERIFY(IpcDataSerializator::parseBackupFileVersions(versionRequests().at(0).getPayload(), device, path, token,
                                                         pageSize));
    QCOMPARE(device, kDevice);
    QCOMPARE(path, QStringLiteral(":home:/Docs/a.txt"));
    // The first page is asked for with an empty token.
    QCOMPARE(token, QString());
    QCOMPARE(pageSize, 100u);
    // Until the answer comes the list and the total stay empty; the overlay covers them meanwhile.
    QCOMPARE(model->rowCount(), 0);
    QCOMPARE(text(content, "m_lblTotalBackupSizeValue"), QString());

    // Not in date order: the answer's order is kept.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QList<qint64> when{now, now - 86400, now - 20 * 86400};
    reply(0, versionsPage(path, QJsonArray{version(when[0], 3 * 1048576), version(when[2], 512),
                                           version(when[1], 1536)}));
    // The overlay goes once the answer has been dealt with, so this wait also makes the checks
    // below run on the filled model.
    QTRY_VERIFY_WITH_TIMEOUT(!overlay->isVisible(), kWait);
    QCOMPARE(dates(model), fromSecs({when[0], when[2], when[1]}));
    QCOMPARE(sizes(model), (QList<qulonglong>{3 * 1048576, 512, 1536}));
    // The total is the sum over the answer: 3145728 + 512 + 1536 = 3147776 bytes.
    QCOMPARE(text(content, "m_lblTotalBackupSizeValue"), sizeText(3 * 1048576 + 512 + 1536));
    QVERIFY(!saveScreenshot(&dialog, QStringLiteral("dlg_file_info")).isEmpty());

    // A click on either title does not reorder the rows.
    QHeaderView* header = namedChild<QTableView>(*content, "m_tvFileVersions")->horizontalHeader();
    for (int section = 0; section < 2; ++section) {
        // The middle of the title is clicked, away from the edges where a header takes a press as
        // the start of resizing. The point is in viewport coordinates, so it goes to
        // header->viewport().
        const QPoint centre(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        QCOMPARE(dates(model), fromSecs({when[0], when[2], when[1]}));
    }
}

void TestDlgFileInfo::failedOrEmptyAnswer_data()
{
    QTest::addColumn<quint32>("error");
    QTest::addColumn<bool>("withRows");
    // The answer carries a row in spite of the error, to show that rows of a failed answer are
    // dropped.
    QTest::newRow("service error") << 0x02000005u << true;
    // A successful answer can be empty as well; the overlay must still go away instead of waiting
    // for rows.
    QTest::newRow("no versions") << 0u << false;
}

void TestDlgFileInfo::failedOrEmptyAnswer()
{
    QFETCH(quint32, error);
    QFETCH(bool, withRows);
    startService();
    Tree tree;
    DlgFileInfo dialog(kDevice, tree.file(QStringLiteral("a.txt"), true));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QWidget* content = dialog.fileInfoContent();
    auto* overlay = content->findChild<OrvLoadingScreen*>();
    QVERIFY(waitVersionRequests(1));
    // Has to be announced before the answer is sent. The warning holds the code in decimal,
    // 33554437 for 0x02000005, and QtTest fails the test if that message never comes.
    if (error != 0)
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QStringLiteral("TODO: No error handling %1").arg(error)));
    const QJsonArray rows = withRows ? QJsonArray{version(100, 1)} : QJsonArray();
    reply(error, versionsPage(QStringLiteral(":home:/Docs/a.txt"), rows));
    QTRY_VERIFY_WITH_TIMEOUT(!overlay->isVisible(), kWait);
    // Both cases end alike: no rows, no total rather than a size of zero, and the dialog stays
    // open for the user to close.
    QCOMPARE(content->findChild<FileVersionsModel*>()->rowCount(), 0);
    QCOMPARE(text(content, "m_lblTotalBackupSizeValue"), QString());
    QVERIFY(dialog.isVisible());
}

// Closes the dialog between request and answer. The late answer must neither reach the deleted
// dialog nor keep the runner from taking up the next listing.
void TestDlgFileInfo::closedWhileProcessing()
{
    startService();
    Tree tree;
    // The QPointer becomes null when the dialog is deleted. WA_DeleteOnClose defers that deletion
    // to the event loop, so the test polls for it after the click instead of checking at once.
    QPointer<DlgFileInfo> closed = new DlgFileInfo(kDevice, tree.file(QStringLiteral("gone.txt"), true));
    closed->setAttribute(Qt::WA_DeleteOnClose);
    closed->show();
    QVERIFY(QTest::qWaitForWindowExposed(closed));
    QVERIFY(waitVersionRequests(1));
    QTest::mouseClick(namedChild<QPushButton>(*closed, "m_btnClose"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(closed.isNull(), kWait);
    // Three version records arrive for a dialog that is gone; they must be freed (LSan).
    reply(0, versionsPage(QStringLiteral(":home:/Docs/gone.txt"),
                          QJsonArray{version(300, 3), version(200, 2), version(100, 1)}));

    // The runner starts the next listing only once that unit has ended with its answer.
    DlgFileInfo next(kDevice, tree.file(QStringLiteral("next.txt"), true));
    // Two requests in total: the one of the closed dialog and the new one.
    QVERIFY(waitVersionRequests(2));
    QCOMPARE(requestedPath(1), QStringLiteral(":home:/Docs/next.txt"));
    reply(0, versionsPage(QStringLiteral(":home:/Docs/next.txt"), QJsonArray{version(500, 5), version(400, 4)}));
    auto* model = next.fileInfoContent()->findChild<FileVersionsModel*>();
    QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), 2, kWait);
    // Only the new file's sizes are here; 3, 2 and 1 from the late answer have not leaked in.
    QCOMPARE(sizes(model), (QList<qulonglong>{5, 4}));
}

// Uses the role numbers as literals, so renumbering the roles fails here. 258 differs by column (2
// and 7), while 263 gives the row's size and 275 its date in either column.
void TestDlgFileInfo::modelRolesAndOwnership()
{
    FileVersionsModel model;
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("File Versions"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Version Size"));
    const QDateTime first = QDateTime::fromSecsSinceEpoch(1600000000);
    const QDateTime second = QDateTime::fromSecsSinceEpoch(1500000000);
    // The model takes over these raw pointers; the test must not delete them.
    model.setVersions({new FileVersionsData(first, 10, 0, QString(), true, QString()),
                       new FileVersionsData(second, 20, 0, QString(), true, QString())});
    QCOMPARE(model.rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        QCOMPARE(model.index(row, 0).data(258).toUInt(), 2u);
        QCOMPARE(model.index(row, 1).data(258).toUInt(), 7u);
        for (int column = 0; column < 2; ++column) {
            const QModelIndex cell = model.index(row, column);
            QCOMPARE(cell.data(263).toULongLong(), row == 0 ? 10ull : 20ull);
            QCOMPARE(cell.data(275).toDateTime(), row == 0 ? first : second);
            // Roles the model does not serve must give an invalid QVariant. Qt::DisplayRole is
            // among them, so the default drawing of a cell would have no text. On failure the role
            // number is printed.
            for (int role : {int(Qt::DisplayRole), int(Qt::DecorationRole), int(Qt::UserRole + 12), 259, 264, 276})
                QVERIFY2(!cell.data(role).isValid(), qPrintable(QString::number(role)));
        }
    }
    // Row 2 is one past the end. index() refuses it, and data() must answer an invalid index with
    // nothing instead of reaching into the list.
    QVERIFY(!model.index(2, 0).isValid());
    QVERIFY(!model.data(model.index(2, 0), 263).isValid());
    QVERIFY(!model.data(QModelIndex(), 258).isValid());

    // The old records go with the new list, the new ones with the model (both checked by LSan).
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setVersions({new FileVersionsData(second, 30, 0, QString(), true, QString())});
    // Replacing the list is one reset, so attached views refresh once.
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.index(0, 0).data(263).toULongLong(), 30ull);
}

void TestDlgFileInfo::rowHeightIsScaled()
{
    // init() has already installed a look at the default scale; it is cleared before the one with
    // factor 2 goes in.
    m_look.clear();
    m_look.installStandardLook(2.0f);
    FileVersionsDelegate delegate;
    FileVersionsModel model;
    model.setVersions({new FileVersionsData(QDateTime::currentDateTime(), 1, 0, QString(), true, QString())});
    // 54 is the height expected at factor 2. A default style option is enough, as the height does
    // not come from the view.
    QCOMPARE(delegate.sizeHint(QStyleOptionViewItem(), model.index(0, 0)).height(), 54);
}

// Needs no service, as the file has a single version. The constructor fetches both icons once, so
// each count goes from 1 to 2 with the theme change.
void TestDlgFileInfo::themeChangeFetchesIconsAgain()
{
    m_lookups->appPath = QStringLiteral("/usr/share/applications/editor.desktop");
    m_lookups->appName = QStringLiteral("Editor");
    Tree tree;
    DlgFileInfo dialog(kDevice, tree.file(QStringLiteral("a.pdf"), false));
    QCOMPARE(m_lookups->typeIconCalls, 1);
    QCOMPARE(m_lookups->itemIconCalls, 1);
    QCOMPARE(m_lookups->askedExtensions, QStringList{QStringLiteral("pdf")});
    OrvDeskCoreTestAccess::injectAppearance(OrvDeskCore::instance()->getSkinManager(), os_themes::Dark);
    QCOMPARE(m_lookups->typeIconCalls, 2);
    QCOMPARE(m_lookups->itemIconCalls, 2);
    QCOMPARE(m_lookups->askedExtensions.last(), QStringLiteral("pdf"));
    // isHidden() and not isVisible(): the dialog was never shown, so no child is visible, but
    // isHidden() tells whether the label itself was hidden.
    QVERIFY(!namedChild<QLabel>(*dialog.fileInfoContent(), "m_lblProgramIcon")->isHidden());
}

void TestDlgFileInfo::languageChange()
{
    Tree tree;
    DlgFileInfo dialog(kDevice, tree.file(QStringLiteral("a.txt"), false));
    QWidget* content = dialog.fileInfoContent();
    TestTranslator translator;
    translator.add("DlgFileInfoContentClass", "File Type:", QStringLiteral("Typ:"));
    translator.add("DlgFileInfoContentClass", "Total Backup Size:", QStringLiteral("Gesamt:"));
    translator.add("DlgFileInfoContentClass", "Opens With:", QStringLiteral("Öffnen mit:"));
    translator.add("DlgFileInfoContent", "Date Created:", QStringLiteral("Erstellt:"));
    translator.add("DlgFileInfoContent", "Close", QStringLiteral("Schließen"));
    translator.add("DlgFileInfoContent", "File Info", QStringLiteral("Dateiinfo"));
    // The same source text stands in two contexts with different translations, so a mix-up of the
    // content's heading and the window title would be noticed.
    translator.add("DlgFileInfo", "File Info", QStringLiteral("Info zur Datei"));
    translator.add("FileVersionsModel", "File Versions", QStringLiteral("Versionen"));
    translator.add("FileVersionsModel", "Version Size", QStringLiteral("Größe"));
    // Attached before the translator is installed, to catch the model's signal that its titles
    // have changed; without that signal a view would have no notice to repaint them.
    QSignalSpy headers(content->findChild<FileVersionsModel*>(), &QAbstractItemModel::headerDataChanged);
    translator.install();
    QCOMPARE(text(content, "m_lblFileType"), QStringLiteral("Typ:"));
    QCOMPARE(text(content, "m_lblTotalBackupSize"), QStringLiteral("Gesamt:"));
    QCOMPARE(text(content, "m_lblOpensWith"), QStringLiteral("Öffnen mit:"));
    QCOMPARE(text(content, "m_lblDateCreated"), QStringLiteral("Erstellt:"));
    QCOMPARE(namedChild<OrvButton>(*content, "m_btnClose")->text(), QStringLiteral("Schließen"));
    QCOMPARE(namedChild<OrvDlgTitle>(*content, "m_cdtTitle")->title(), QStringLiteral("Dateiinfo"));
    QCOMPARE(dialog.titleText(), QStringLiteral("Info zur Datei"));
    auto* model = content->findChild<FileVersionsModel*>();
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Versionen"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Größe"));
    // At least one, because the model may report both columns in a single signal or one by one.
    QVERIFY(headers.count() >= 1);
    // Taking the translator out must bring back the source text.
    translator.install(false);
    QCOMPARE(text(content, "m_lblFileType"), QStringLiteral("File Type:"));
}

void TestDlgFileInfo::longNameKeepsItsEnd()
{
    const QString name = QStringLiteral("a rather long name of a quarterly report, final version, really final.odt");
    Tree tree;
    DlgFileInfo dialog(kDevice, tree.file(name, false));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QWidget* content = dialog.fileInfoContent();
    // The long name is cut to fit; it must not widen the content.
    QCOMPARE(content->size(), QSize(500, 410));
    auto* label = namedChild<OrvElidedLabel>(*content, "m_lblFileName");
    const QString shown = label->elidedText();
    QVERIFY2(shown != name, qPrintable(shown));
    // The cut must fall ahead of the end, so that the last words and the extension remain
    // readable.
    QVERIFY2(shown.endsWith(QStringLiteral("really final.odt")), qPrintable(shown));
    QVERIFY(label->geometry().right() <= content->width());
}

ORV_GUI_TEST_MAIN(TestDlgFileInfo)
#include "tst_dlgfileinfo.moc"
