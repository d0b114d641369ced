/*
 * Drives the disaster recovery wizard through its pages, numbered 141 to 146, and checks the
 * texts, the space figures and the page order. Before a test, a standard look and a new wizard are
 * installed, and the wizard's volume lookups and the estimating page's size units are replaced by
 * ones the test controls. A test then sets device, cloud space or volumes, shows a page, clicks a
 * button or emits a signal, and reads the result back from the wizard. The size figures arrive
 * from a pool thread, so checks that depend on them wait on the event loop, while the speed result
 * is usually emitted directly. Speed downloads go to a local server that stays silent.
 */
#include <QtTest>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QStorageInfo>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>

#include "dialogdriver.h"
#include "gui/orvwidgets/dlggeneralerror.h"
#include "gui/orvwidgets/orvanimation.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvbuttonwidget.h"
#include "gui/skin/spritecache.h"
#include "gui/wizards/pageestimatingrecovery.h"
#include "netutils/netspeedtester.h"
#include "processingunits/processingmanager.h"
#include "processingunits/resdevicelastsnapshotsizeunit.h"
#include "gui/wizards/pagefinish.h"
#include "gui/language/languagemanager.h"
#include "gui/orvdeskcore.h"
#include "gui/wizards/pagenotenoughspacerestore.h"
#include "gui/wizards/pagerecoverydetails.h"
#include "gui/wizards/pageselectrecoverylocation.h"
#include "gui/wizards/pagewarning.h"
#include "gui/wizards/viewdisasterrecovery.h"
#include "gui/wizards/wizarddisasterrecovery.h"
#include "gui/wizards/wizardtitle.h"
#include "guitestapp.h"
#include "pathtags/tagmanager.h"
#include "selection/restoreitemdata.h"
#include "guitestlook.h"
#include "screenshots.h"
#include "settings/settingsmanager.h"
#include "testtranslator.h"
#include "tracking/trackingmanager.h"
#include "trackingrecorder.h"

using namespace gui_test;

using SpaceMap = QMap<QString, quint64>;
// The alias is needed as well as the declaration: the comma in QMap<QString, quint64> would split
// the macro's argument in two. Both types must be declared as metatypes to serve as test data
// columns.
Q_DECLARE_METATYPE(SpaceMap)
Q_DECLARE_METATYPE(OrvVolumeInfoList)

namespace {

// A size unit that waits on its pool thread until the test hands it a result, which it then
// emits from there as the real one does.
class FakeSizeUnit : public ResDeviceLastSnapshotSizeUnit
{
public:
    // The unit gets only the address of the counter, so the counter has to outlive it. It is a
    // member of the test object and is reset between tests, not replaced.
    FakeSizeUnit(const QString& deviceId, std::atomic<int>* stops)
        : ResDeviceLastSnapshotSizeUnit(deviceId, nullptr), m_stops(stops)
    {
    }
    // Replaces the measuring with a bare wait, so the unit counts as running until deliver() or
    // stop() ends it.
    void process() override { watchLink(); }
    // Counts the call and then passes it to the base class, which still has to do the real
    // stopping. The count is atomic because the unit and the test live on different threads.
    void stop() override
    {
        ++*m_stops;
        ResDeviceLastSnapshotSizeUnit::stop();
    }
    // Can be called from the test's thread: the work is queued to the unit and runs when the
    // unit's own event loop gets to it. The arguments are captured by value because the caller has
    // returned by then.
    void deliver(uint error, const SpaceMap& cloudSpace, int totalFilesCount)
    {
        QMetaObject::invokeMethod(
            this,
            [this, error, cloudSpace, totalFilesCount] {
                // The result goes out before the wait is ended, so it is emitted while the unit is
                // still at work.
                emit done(error, cloudSpace, totalFilesCount);
                finishWait();
            },
            Qt::QueuedConnection);
    }

private:
    std::atomic<int>* m_stops;
};

} // namespace

// The private slots are the test functions, and each one ending in _data supplies the rows for the
// function it is named after. The wizard and its helpers are set up again for each row, so a row
// can't lean on a page opened by the row before it.
class TestDisasterRecoveryWizard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The speed test's download is answered by no one: its result is the test's to give.
        QVERIFY(m_silentSpeedHost.listen(QHostAddress::LocalHost));
        // The port is picked by the system when listen() succeeds, so the address can be put
        // together only after that. It goes through the environment, which the speed tester made
        // later by the page picks up.
        qputenv("ORV_SPEEDTEST_URL",
                QStringLiteral("http://127.0.0.1:%1/speedtest/5MB.bin").arg(m_silentSpeedHost.serverPort()).toUtf8());
    }
    // Qt Test runs this before each test function, and before each row of those with data.
    void init()
    {
        m_look.installStandardLookWithSkin();
        m_look.install(new SpriteCache)->loadSprites();
        m_look.install(new ProcessingManager);
        m_recorder = new TrackingRecorder(m_look.install(new TrackingManager), this);
        m_settings = m_look.install(new SettingsManager);
        m_settings->loadUserSettings(QStringLiteral("disaster-recovery@example.test"));
        m_wizard = m_look.install(new WizardDisasterRecovery);
        // The two sources read the members when they are called, not when they are set here. A
        // test can therefore change m_volumes or m_folderVolume halfway and have the wizard see
        // the new figures at its next look.
        m_wizard->setVolumeSources([this] { return m_volumes; },
                                   [this](const QString& folder) {
                                       m_askedFolder = folder;
                                       return m_folderVolume;
                                   });
        m_units.clear();
        m_unitDevices.clear();
        m_dialogTitles.clear();
        m_unitStops = 0;
        // The page is made now, ahead of being shown, because showing it starts the measurement.
        // The factory has to be in place by then, or a real size unit would be made.
        m_estimating = qobject_cast<PageEstimatingRecovery*>(view()->createPage(143));
        m_estimating->setSizeUnitFactory([this](const QString& deviceId) {
            m_unitDevices.append(deviceId);
            auto* unit = new FakeSizeUnit(deviceId, &m_unitStops);
            m_units.append(unit);
            return unit;
        });
    }
    // The wizard is hidden first, which ends an estimate that is still running. The recorder goes
    // next because it was built on the tracking manager, which belongs to the look cleared last.
    void cleanup()
    {
        m_wizard->hide();
        delete m_recorder;
        m_look.clear();
    }

    void startsEmptyWithTheTitle();
    void originalLocationSpace_data();
    void originalLocationSpace();
    void definedLocationUsesTheFolderVolume();
    void folderVolumeOfRealFolders();
    void warningPageTextsAndButtons();
    void warningPageFollowsTheLanguage();
    void flowTable_data();
    void flowTable();
    void notEnoughSpaceDetourAndRetry();
    void unknownPageIdsCreateNothing();
    void recoveryTreeOfTheRoots();
    void detailsPage_data();
    void detailsPage();
    void volumesMounted_data();
    void volumesMounted();
    void estimateOrder_data();
    void estimateOrder();
    void originalLocationOffered_data();
    void originalLocationOffered();
    void estimatingPageShowsAndRestarts();
    void stalledSpeedTestMovesOnWithoutTime();

private:
    // The cast is unchecked; startsEmptyWithTheTitle() checks the type of the view with a
    // qobject_cast.
    ViewDisasterRecovery* view() const { return static_cast<ViewDisasterRecovery*>(m_wizard->view()); }

    // Answers the error dialog as soon as it is up, noting its title.
    void answerErrorDialog(bool tryAgain);
    // The page on 143 of a shown wizard for this device, its first unit made.
    void startEstimate(const QString& deviceId);

    GuiTestLook m_look;
    TrackingRecorder* m_recorder = nullptr;
    SettingsManager* m_settings = nullptr;
    WizardDisasterRecovery* m_wizard = nullptr;
    PageEstimatingRecovery* m_estimating = nullptr;
    // The units made so far in this test, oldest first. The list doesn't own them and is emptied
    // without deleting, so a unit that has delivered its result should not be used again: tests
    // talk to last(), while it is still waiting.
    QList<FakeSizeUnit*> m_units;
    QStringList m_unitDevices;
    std::atomic<int> m_unitStops{0};
    QStringList m_dialogTitles;
    QTcpServer m_silentSpeedHost;
    // Free bytes by volume root, as the wizard is told them. A root that is not in the map counts
    // as having 0 bytes free.
    SpaceMap m_volumes;
    FolderVolume m_folderVolume;
    QString m_askedFolder;
};

void TestDisasterRecoveryWizard::startsEmptyWithTheTitle()
{
    // The count of -1 tells "not measured yet" from a measured count of 0. With no roots to place,
    // nothing can be short, so there is enough space from the start.
    QCOMPARE(m_wizard->getTotalFilesCount(), -1);
    QCOMPARE(m_wizard->getTotalSize(), quint64(0));
    QVERIFY(m_wizard->isOriginalLocationAvailable());
    QCOMPARE(m_wizard->getBytesPerSec(), quint64(0));
    QVERIFY(m_wizard->hasEnoughSpace());
    // A window of its own: the test's has its estimating page made already.
    WizardDisasterRecovery fresh;
    auto* freshView = qobject_cast<ViewDisasterRecovery*>(fresh.view());
    QVERIFY(freshView);
    QCOMPARE(freshView->viewId(), 32);
    QCOMPARE(freshView->pageIds(), QList<int>{142});
    QCOMPARE(freshView->defaultPageId(), 142);
}

// Each root is held against the volume of the same path, and an equal count is enough. The map
// sorts its keys, so firstShort follows path order and not the order written here. In "second
// short" both /home/u (100 needed, 1 free) and /media/b (9 needed, 8 free) are short, and /home/u
// comes first. In "later key short" /home/u just fits, so /media/a with 4 free of 5 is the first.
void TestDisasterRecoveryWizard::originalLocationSpace_data()
{
    QTest::addColumn<SpaceMap>("roots");
    QTest::addColumn<SpaceMap>("volumes");
    QTest::addColumn<bool>("enough");
    QTest::addColumn<QString>("firstShort");
    QTest::addColumn<quint64>("shortAvailable");
    const QString home = QStringLiteral("/home/u");
    const QString flashA = QStringLiteral("/media/a");
    const QString flashB = QStringLiteral("/media/b");
    QTest::newRow("no roots") << SpaceMap() << SpaceMap{{home, 10}} << true << QString() << quint64(0);
    QTest::newRow("all fit, equal counts") << SpaceMap{{home, 10}, {flashA, 5}} << SpaceMap{{home, 10}, {flashA, 50}}
                                           << true << QString() << quint64(0);
    QTest::newRow("second short") << SpaceMap{{flashA, 5}, {flashB, 9}, {home, 100}}
                                  << SpaceMap{{flashA, 50}, {flashB, 8}, {home, 1}} << false << home << quint64(1);
    QTest::newRow("later key short") << SpaceMap{{flashA, 5}, {flashB, 9}, {home, 100}}
                                     << SpaceMap{{flashA, 4}, {flashB, 8}, {home, 100}} << false << flashA
                                     << quint64(4);
    QTest::newRow("missing volume") << SpaceMap{{flashA, 1}} << SpaceMap{{home, 100}} << false << flashA << quint64(0);
    // A missing volume offers 0 bytes, which still covers a root that needs 0.
    QTest::newRow("missing volume, empty root") << SpaceMap{{flashA, 0}} << SpaceMap() << true << QString()
                                                << quint64(0);
}

void TestDisasterRecoveryWizard::originalLocationSpace()
{
    QFETCH(SpaceMap, roots);
    QFETCH(SpaceMap, volumes);
    QFETCH(bool, enough);
    QFETCH(QString, firstShort);
    QFETCH(quint64, shortAvailable);
    m_volumes = volumes;
    m_wizard->setCloudSpace(roots, 7);
    m_wizard->setRecoveryLocation(QString());
    QCOMPARE(m_wizard->hasEnoughSpace(), enough);
    QCOMPARE(m_wizard->recoverySpace().size(), roots.size());
    // Restoring to the original places must not ask for the volume of a folder.
    QVERIFY(m_askedFolder.isEmpty());
    int i = 0;
    for (auto it = roots.cbegin(); it != roots.cend(); ++it, ++i) {
        const RecoverySpaceData& data = m_wizard->recoverySpace().at(i);
        QCOMPARE(data.path, it.key());
        QCOMPARE(data.requiredSpace, it.value());
        QCOMPARE(data.availableSpace, volumes.value(it.key()));
    }
    // Only the first short entry is compared; the break leaves later short ones alone. In rows
    // where all fit, the loop finds nothing, and hasEnoughSpace() above has already covered them.
    for (const RecoverySpaceData& data : m_wizard->recoverySpace()) {
        if (!data.enoughSpace) {
            QCOMPARE(data.path, firstShort);
            QCOMPARE(data.availableSpace, shortAvailable);
            break;
        }
    }
}

// For a chosen folder the roots are added up and held against the one volume the folder lies on.
// Here 30 + 20 = 50 bytes are needed: 49 free is one too few, and 50 is just enough.
void TestDisasterRecoveryWizard::definedLocationUsesTheFolderVolume()
{
    m_wizard->setCloudSpace(SpaceMap{{QStringLiteral("/home/u"), 30}, {QStringLiteral("/media/a"), 20}}, 3);
    QCOMPARE(m_wizard->getTotalSize(), quint64(50));
    // Removable volumes with plenty of room must not count for a folder on another disk.
    m_volumes = SpaceMap{{QStringLiteral("/media/a"), 1000}};
    m_folderVolume = {QStringLiteral("/srv"), 49};
    m_wizard->setRecoveryLocation(QStringLiteral("/srv/restored/"));
    QCOMPARE(m_askedFolder, QStringLiteral("/srv/restored/"));
    QCOMPARE(m_wizard->recoverySpace().size(), 1);
    QCOMPARE(m_wizard->recoverySpace().first().path, QStringLiteral("/srv"));
    QCOMPARE(m_wizard->recoverySpace().first().requiredSpace, quint64(50));
    QCOMPARE(m_wizard->recoverySpace().first().availableSpace, quint64(49));
    QVERIFY(!m_wizard->hasEnoughSpace());
    m_folderVolume.freeBytes = 50;
    // Changing the source alone does not alter the wizard's figures. They are kept from the last
    // calculation until this call reads the source again.
    m_wizard->updateRecoverySpace();
    QVERIFY(m_wizard->hasEnoughSpace());
}

// Uses the real file systems of the machine, not the test's sources. For a folder that doesn't
// exist yet, the volume has to come from the part of its path that does, and a trailing slash must
// make no difference.
void TestDisasterRecoveryWizard::folderVolumeOfRealFolders()
{
    QTemporaryDir home(QDir::homePath() + QStringLiteral("/drXXXXXX"));
    QVERIFY(home.isValid());
    const QStorageInfo homeVolume(QDir::homePath());
    // An existing folder, and one still to be created below it.
    for (const QString& folder : {home.path(), home.path() + QStringLiteral("/not/yet/")}) {
        const FolderVolume volume = getFolderVolume(folder);
        QCOMPARE(volume.rootPath, homeVolume.rootPath());
        QVERIFY(volume.freeBytes > 0);
    }
    // Another mounted file system, when this machine has one apart from the home's.
    const QStorageInfo proc(QStringLiteral("/proc"));
    if (proc.isValid() && proc.rootPath() != homeVolume.rootPath())
        QCOMPARE(getFolderVolume(QStringLiteral("/proc/self")).rootPath, QStringLiteral("/proc"));
}

void TestDisasterRecoveryWizard::warningPageTextsAndButtons()
{
    m_wizard->showPage(142);
    QCOMPARE(m_wizard->currentPage(), 142);
    QCOMPARE(m_wizard->titleText(), QStringLiteral("Orvane Backup Disaster Recovery"));
    auto* page = qobject_cast<PageWarning*>(view()->page(142));
    QVERIFY(page);
    QCOMPARE(page->trackingName(), QStringLiteral("PageWarning"));
    QVERIFY(!page->isNavigable());
    QCOMPARE(page->backButton()->text(), QStringLiteral("Back"));
    QCOMPARE(page->proceedButton()->text(), QStringLiteral("I Understand, Proceed With Disaster Recovery"));
    QVERIFY(page->findChild<QLabel*>(QStringLiteral("m_lblDetails"))->text().startsWith(
        QStringLiteral("Orvane Disaster Recovery is designed only")));
    QVERIFY(m_wizard->isVisible());
    saveScreenshot(m_wizard, QStringLiteral("dr_page_142"));

    QSignalSpy next(page, &IPage::navigateToNextPage);
    QTest::mouseClick(page->proceedButton(), Qt::LeftButton);
    QCOMPARE(next.size(), 1);
    QCOMPARE(m_recorder->find(QStringLiteral("PageWarning"), QStringLiteral("Lost All Data button clicked")).size(), 1);

    // The click on proceed has moved the wizard on to the estimating page, so the warning page
    // must be brought back before its other button can be clicked.
    m_wizard->showPage(142);
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    QCOMPARE(m_recorder->find(QStringLiteral("PageWarning"), QStringLiteral("Back button clicked")).size(), 1);
    QVERIFY(!m_wizard->isVisible());
}

// The page is built before the translator is installed, so the new texts can only come from the
// page reacting to the language change. Two contexts are needed: the button's text is looked up
// under PageWarningClass and the title under PageWarning. Taking the translator out must bring the
// English text back.
void TestDisasterRecoveryWizard::warningPageFollowsTheLanguage()
{
    TestTranslator translator;
    PageWarning page;
    translator.add("PageWarningClass", "Back", QStringLiteral("Zurueck"));
    translator.add("PageWarning", "WARNING!", QStringLiteral("WARNUNG!"));
    translator.install();
    QCOMPARE(page.backButton()->text(), QStringLiteral("Zurueck"));
    QCOMPARE(page.findChild<WizardTitle*>()->title(), QStringLiteral("WARNUNG!"));
    translator.install(false);
    QCOMPARE(page.backButton()->text(), QStringLiteral("Back"));
}

// An id of 0 means there is no page to go to. Only 145 and 146 choose their next page by the
// space: 144 when there is room, 146 when there is not. Page 146 is also the only one with a way
// back, to 145.
void TestDisasterRecoveryWizard::flowTable_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("enough");
    QTest::addColumn<int>("next");
    QTest::addColumn<int>("prev");
    QTest::newRow("warning") << 142 << true << 143 << 0;
    QTest::newRow("estimating") << 143 << true << 141 << 0;
    QTest::newRow("details") << 141 << true << 145 << 0;
    QTest::newRow("location, room") << 145 << true << 144 << 0;
    QTest::newRow("location, no room") << 145 << false << 146 << 0;
    QTest::newRow("no space, room now") << 146 << true << 144 << 145;
    QTest::newRow("no space, still none") << 146 << false << 146 << 145;
    QTest::newRow("finish") << 144 << true << 0 << 0;
}

void TestDisasterRecoveryWizard::flowTable()
{
    QFETCH(int, page);
    QFETCH(bool, enough);
    QFETCH(int, next);
    QFETCH(int, prev);
    // The wizard first works out its figures with 5 bytes free for 10 needed, so in each row it
    // starts from "not enough".
    m_wizard->setCloudSpace(SpaceMap{{QStringLiteral("/media/a"), 10}}, 1);
    m_volumes = SpaceMap{{QStringLiteral("/media/a"), 5}};
    m_wizard->setRecoveryLocation(QString());
    // The space can change while the page is up; only the retry from 146 reads it again.
    m_volumes = SpaceMap{{QStringLiteral("/media/a"), quint64(enough ? 10 : 5)}};
    // Page 145 decides by the stored figures, so they are brought up to date here. For 146 they
    // are left stale on purpose: the row "no space, room now" passes only if asking for the next
    // page reads the 10 free bytes itself.
    if (page == 145)
        m_wizard->updateRecoverySpace();
    // Page 143 already exists from the setup; the others are made here.
    if (!view()->page(page))
        QVERIFY(view()->createPage(page));
    m_wizard->switchToPage(page);
    QCOMPARE(view()->nextPageId(), next);
    QCOMPARE(view()->prevPageId(), prev);
}

void TestDisasterRecoveryWizard::notEnoughSpaceDetourAndRetry()
{
    m_wizard->setDevice(QStringLiteral("dev-1"), QStringLiteral("Desk"));
    m_wizard->setCloudSpace(SpaceMap{{QStringLiteral("/home/u"), 100}, {QStringLiteral("/media/a"), 300}}, 4);
    // Together the volumes have 1200 bytes free for 400 needed, yet the recovery doesn't fit:
    // /media/a needs 300 and has 200. Room on one volume can't make up for another.
    m_volumes = SpaceMap{{QStringLiteral("/home/u"), 1000}, {QStringLiteral("/media/a"), 200}};
    m_wizard->setOriginalLocationAvailable(true);
    QVERIFY(view()->createPage(145));
    m_wizard->showPage(145);
    auto* location = qobject_cast<PageSelectRecoveryLocation*>(view()->page(145));
    QVERIFY(location);
    QTest::mouseClick(location->beginRecoveryButton(), Qt::LeftButton);
    QCOMPARE(m_wizard->currentPage(), 146);
    auto* noSpace = qobject_cast<PageNotEnoughSpaceRestore*>(view()->page(146));
    QVERIFY(noSpace);
    // Index 1 is /media/a, since the entries follow the sorted paths and /home/u comes first.
    QCOMPARE(m_wizard->recoverySpace().at(1).availableSpace, quint64(200));
    // The panel is laid out for a taller frame: its gaps give way, none of its texts.
    const auto textsFit = [noSpace] {
        for (QLabel* label : noSpace->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            const int needed = label->hasHeightForWidth() ? label->heightForWidth(label->width())
                                                          : label->sizeHint().height();
            if (label->height() < needed)
                return false;
        }
        return true;
    };
    // The layout settles through the event loop after the page is shown, so the check is repeated
    // until it holds or times out.
    QTRY_VERIFY(textsFit());
    saveScreenshot(m_wizard, QStringLiteral("dr_page_146"));

    // Retry without more room stays; back returns to the location.
    emit noSpace->navigateToNextPage();
    QCOMPARE(m_wizard->currentPage(), 146);
    emit noSpace->navigateToPrevPage();
    QCOMPARE(m_wizard->currentPage(), 145);
    QVERIFY(m_wizard->isVisible());

    QTest::mouseClick(location->beginRecoveryButton(), Qt::LeftButton);
    QCOMPARE(m_wizard->currentPage(), 146);
    // With 300 free for 300 needed the retry succeeds, and it goes straight to the finish page
    // without passing the location page again.
    m_volumes[QStringLiteral("/media/a")] = 300;
    emit noSpace->navigateToNextPage();
    QCOMPARE(m_wizard->currentPage(), 144);
    QVERIFY(qobject_cast<PageFinish*>(view()->page(144)));
    saveScreenshot(m_wizard, QStringLiteral("dr_page_144"));

    // Done on the finish page ends the wizard.
    emit view()->page(144)->navigateToNextPage();
    QVERIFY(!m_wizard->isVisible());
}

// Besides 0, which the page order uses for "no page", this tries ids outside the known ones, 147
// being the first after them. A refused id must not leave an entry in the view's list either.
void TestDisasterRecoveryWizard::unknownPageIdsCreateNothing()
{
    const QList<int> before = view()->pageIds();
    for (int id : {0, 130, 147, 999})
        QVERIFY(!view()->createPage(id));
    QCOMPARE(view()->pageIds(), before);
}

void TestDisasterRecoveryWizard::recoveryTreeOfTheRoots()
{
    // Declared before both trees, so it is destroyed after them. The caller owns the trees that
    // recoveryTree() returns, hence the scoped pointers.
    TagManager tags;
    const QString home = QDir::homePath();
    QScopedPointer<RestoreItemData> root(ViewDisasterRecovery::recoveryTree(
        SpaceMap{{home, 5}, {QStringLiteral("/zz/elsewhere/"), 1}}, &tags));
    QVERIFY(root->getName().isEmpty());
    QVERIFY(root->isFolder());
    QCOMPARE(root->childCount(), 2);
    QString last = QStringLiteral("/zz/elsewhere/");
    tags.collapseToTag(last);
    // The order is not that of the map. With a home such as /home/u the map gives the home folder
    // first, but in the tree it comes second, under its tag.
    QCOMPARE(root->child(0)->getName(), last);
    QCOMPARE(root->child(1)->getName(), QStringLiteral(":home:/"));
    for (int i = 0; i < 2; ++i) {
        QVERIFY(root->child(i)->isFolder());
        QCOMPARE(root->child(i)->getCheckState(), quint32(Qt::Checked));
        QCOMPARE(root->child(i)->getParent(), root.data());
    }
    QScopedPointer<RestoreItemData> empty(ViewDisasterRecovery::recoveryTree(SpaceMap(), &tags));
    QCOMPARE(empty->childCount(), 0);
}

// The time is size divided by speed in whole seconds: 3999 / 1000 gives 3. A speed of 0 can't be
// divided by and means unknown, written here as -1. That differs from the 0 seconds of an empty
// recovery at a known speed.
void TestDisasterRecoveryWizard::detailsPage_data()
{
    QTest::addColumn<quint64>("size");
    QTest::addColumn<quint64>("speed");
    QTest::addColumn<qint64>("seconds");
    QTest::newRow("nothing, known speed") << quint64(0) << quint64(1000) << qint64(0);
    QTest::newRow("remainder dropped") << quint64(3999) << quint64(1000) << qint64(3);
    QTest::newRow("an hour and more") << quint64(3900) << quint64(1) << qint64(3900);
    QTest::newRow("speed unknown") << quint64(5000) << quint64(0) << qint64(-1);
}

void TestDisasterRecoveryWizard::detailsPage()
{
    QFETCH(quint64, size);
    QFETCH(quint64, speed);
    QFETCH(qint64, seconds);
    const LanguageManager* language = OrvDeskCore::instance()->getLanguageManager();
    QVERIFY(language);
    m_wizard->setCloudSpace(SpaceMap{{QStringLiteral("/media/a"), size}}, 2);
    m_wizard->setBytesPerSec(speed);
    auto* details = qobject_cast<PageRecoveryDetails*>(view()->createPage(141));
    QVERIFY(details);
    // The view fills in the page's figures in this call, so they can be read before the page is
    // shown. The call with a null page after it must do nothing and leave them as they are.
    view()->initializeNextPageShow(details);
    view()->initializeNextPageShow(nullptr);
    // The expected texts come from the same language manager the application uses, so the test
    // checks the numbers and not the wording of units.
    QCOMPARE(details->sizeValue()->text(), language->sizeToString(size, false));
    QCOMPARE(details->timeValue()->text(),
             seconds < 0 ? QStringLiteral("Unknown") : language->durationToString(seconds));
    m_wizard->showPage(141);
    saveScreenshot(m_wizard, QStringLiteral("dr_page_141"));
    QTest::mouseClick(details->proceedButton(), Qt::LeftButton);
    QCOMPARE(m_wizard->currentPage(), 145);
    m_wizard->showPage(141);
    QTest::mouseClick(details->restoreSelectivelyButton(), Qt::LeftButton);
    QVERIFY(!m_wizard->isVisible());
    QCOMPARE(m_recorder->find(QStringLiteral("PageRecoveryDetails"), QStringLiteral("Proceed button clicked")).size(), 1);
}

// Has to be called before the error is triggered, because the test can be held up while the modal
// dialog is open. A timer looks for the dialog every 10 ms and acts only once it is the active
// modal window.
void TestDisasterRecoveryWizard::answerErrorDialog(bool tryAgain)
{
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this, poll, tryAgain] {
        auto* dialog = openDialog<DlgGeneralError>();
        if (!dialog || QApplication::activeModalWidget() != dialog)
            return;
        // Stopped before the click, so that the timer can't fire again and answer a second time.
        // The title is also read first, as the click closes the dialog.
        poll->stop();
        poll->deleteLater();
        DlgGeneralErrorContent* content = dialog->errorContent();
        m_dialogTitles << content->titleText();
        QCOMPARE(content->acceptButton()->text(), QStringLiteral("Try Again"));
        QCOMPARE(content->rejectButton()->text(), QStringLiteral("Cancel"));
        QTest::mouseClick(tryAgain ? content->acceptButton() : content->rejectButton(), Qt::LeftButton);
    });
    poll->start(10);
}

// The device is set before the page is shown, since showing it asks the factory for a unit with
// that id. Exactly one unit is expected afterwards, so this is for the first showing of the page
// in a test.
void TestDisasterRecoveryWizard::startEstimate(const QString& deviceId)
{
    m_wizard->setDevice(deviceId, QStringLiteral("Desk"));
    m_wizard->showPage(143);
    QCOMPARE(m_wizard->currentPage(), 143);
    QCOMPARE(m_units.size(), 1);
    QVERIFY(m_estimating->speedTester());
    QVERIFY(m_estimating->speedTester()->isRunning());
    QVERIFY(m_estimating->isSizeUnitRunning());
}

// Each path must equal the root of a volume as a whole, apart from letter case: /media/Stick2
// begins with /media/Stick but doesn't match it. One path without a volume makes the answer false,
// and an empty list of paths gives true.
void TestDisasterRecoveryWizard::volumesMounted_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<OrvVolumeInfoList>("volumes");
    QTest::addColumn<bool>("mounted");
    const OrvVolumeInfoList volumes{OrvVolumeInfo(OrvVolumeInfo::TypeHome, 10, 5, QStringLiteral("/home/u")),
                                    OrvVolumeInfo(OrvVolumeInfo::TypeRemovable, 10, 5, QStringLiteral("/media/Stick"))};
    QTest::newRow("no paths") << QStringList() << OrvVolumeInfoList() << true;
    QTest::newRow("all there") << QStringList{"/home/u", "/media/Stick"} << volumes << true;
    QTest::newRow("letter case differs") << QStringList{"/HOME/U", "/media/stick"} << volumes << true;
    QTest::newRow("one unplugged") << QStringList{"/home/u", "/media/Other"} << volumes << false;
    QTest::newRow("a longer path is not the volume") << QStringList{"/media/Stick2"} << volumes << false;
}

void TestDisasterRecoveryWizard::volumesMounted()
{
    QFETCH(QStringList, paths);
    QFETCH(OrvVolumeInfoList, volumes);
    QFETCH(bool, mounted);
    QCOMPARE(PageEstimatingRecovery::areVolumesMounted(paths, volumes), mounted);
}

// The counts in moves are running totals, one for each step. The page moves on once, when both
// results are in, whichever comes last. For "error, retry, speed known" they read 0, 0, 1: the
// speed alone is not enough, the error adds nothing, and the size after the retry completes the
// pair.
void TestDisasterRecoveryWizard::estimateOrder_data()
{
    // Steps: "speed N", "size" (success), "error retry", "error cancel", "hide"; each with the
    // number of moves on expected after it.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<int>>("moves");
    QTest::addColumn<bool>("written");
    QTest::addColumn<quint64>("speed");
    QTest::addColumn<bool>("shown");
    QTest::newRow("speed first") << QStringList{"speed 500", "size"} << QList<int>{0, 1} << true << quint64(500)
                                 << true;
    QTest::newRow("size first") << QStringList{"size", "speed 500"} << QList<int>{0, 1} << true << quint64(500) << true;
    // A speed of 0 is still a result: it replaces the earlier 3 and lets the page move on.
    QTest::newRow("failed speed test") << QStringList{"size", "speed 0"} << QList<int>{0, 1} << true << quint64(0)
                                       << true;
    QTest::newRow("error, retry, speed known")
        << QStringList{"speed 700", "error retry", "size"} << QList<int>{0, 0, 1} << true << quint64(700) << true;
    QTest::newRow("error, retry, speed later")
        << QStringList{"error retry", "size", "speed 9"} << QList<int>{0, 0, 1} << true << quint64(9) << true;
    QTest::newRow("error, cancel") << QStringList{"error cancel"} << QList<int>{0} << false << quint64(3) << false;
    // The speed is stored as soon as it arrives, so 500 stays although the estimate was left. The
    // size and file count belong to the unfinished half and keep their earlier values.
    QTest::newRow("left mid-way") << QStringList{"speed 500", "hide"} << QList<int>{0, 0} << false << quint64(500)
                                  << false;
    QTest::newRow("left at once") << QStringList{"hide"} << QList<int>{0} << false << quint64(3) << false;
}

void TestDisasterRecoveryWizard::estimateOrder()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, moves);
    QFETCH(bool, written);
    QFETCH(quint64, speed);
    QFETCH(bool, shown);
    // Earlier figures: a failed or stopped estimate must leave them.
    const SpaceMap before{{QStringLiteral("/old"), 1}};
    m_wizard->setCloudSpace(before, 99);
    m_wizard->setBytesPerSec(3);
    const SpaceMap measured{{QDir::homePath(), 4000}, {QStringLiteral("/media/gone"), 1000}};
    QSignalSpy next(m_estimating, &IPage::navigateToNextPage);
    startEstimate(SettingsManager::getDeviceId());
    int stops = 0;
    for (int i = 0; i < steps.size(); ++i) {
        const QString step = steps.at(i);
        if (step.startsWith(QLatin1String("speed "))) {
            QPointer<NetSpeedTester> tester = m_estimating->speedTester();
            QVERIFY(tester);
            // The page must let go of the tester while handling the signal, but the object itself
            // is deleted later through the event loop. So the page's pointer is checked at once
            // and the guarded pointer with a wait.
            emit tester->downloadSpeedCalced(step.mid(6).toULongLong());
            QVERIFY(!m_estimating->speedTester());
            QTRY_VERIFY(!tester);
        } else if (step == QLatin1String("size")) {
            m_units.last()->deliver(0, measured, 12);
            QTRY_VERIFY(!m_estimating->isSizeUnitRunning());
        } else if (step.startsWith(QLatin1String("error "))) {
            const bool retry = step.endsWith(QLatin1String("retry"));
            const int made = m_units.size();
            answerErrorDialog(retry);
            // Comes with a partial map and a count of 1 next to the error. Neither may reach the
            // wizard, which the comparison with the earlier figures at the end would show.
            m_units.last()->deliver(0x01000010, SpaceMap{{QStringLiteral("/partial"), 5}}, 1);
            QTRY_COMPARE(m_dialogTitles.size(), 1);
            QCOMPARE(m_dialogTitles.first(), QStringLiteral("Disaster Recovery Error"));
            if (retry) {
                // Only the size is measured again.
                QTRY_COMPARE(m_units.size(), made + 1);
                QVERIFY(m_estimating->isSizeUnitRunning());
            } else {
                QTRY_VERIFY(!m_wizard->isVisible());
                // Cancelling ends the wizard without making another unit. The failed unit had
                // already finished, so no stop is expected for it.
                QCOMPARE(m_units.size(), made);
            }
        } else if (step == QLatin1String("hide")) {
            // Read before closing, because closing ends the unit. Only a unit still at work adds
            // to the expected number of stops.
            const bool unitRunning = m_estimating->isSizeUnitRunning();
            m_wizard->close();
            QVERIFY(!m_estimating->speedTester());
            QVERIFY(!m_estimating->isSizeUnitRunning());
            stops += unitRunning ? 1 : 0;
        }
        QCOMPARE(next.size(), moves.at(i));
    }
    QCOMPARE(m_unitStops.load(), stops);
    QCOMPARE(m_wizard->isVisible(), shown);
    QCOMPARE(m_wizard->getCloudSpace(), written ? measured : before);
    QCOMPARE(m_wizard->getTotalFilesCount(), written ? 12 : 99);
    QCOMPARE(m_wizard->getBytesPerSec(), speed);
    if (next.size() == 1)
        QCOMPARE(m_wizard->currentPage(), 141);
    // Each unit, including one made for a retry, was asked for with this device's id.
    QVERIFY(m_unitDevices.count(SettingsManager::getDeviceId()) == m_unitDevices.size());
}

// The original location is offered only if the backup came from this computer and each of its
// roots is mounted now. An unplugged disk rules it out even when the home folder is there, and so
// does another device whose root happens to exist here as well.
void TestDisasterRecoveryWizard::originalLocationOffered_data()
{
    QTest::addColumn<bool>("thisDevice");
    QTest::addColumn<QStringList>("roots");
    QTest::addColumn<bool>("offered");
    const QString home = QDir::homePath();
    QTest::newRow("this computer, home") << true << QStringList{home} << true;
    QTest::newRow("this computer, no roots") << true << QStringList() << true;
    QTest::newRow("this computer, case differs") << true << QStringList{home.toUpper()} << true;
    QTest::newRow("this computer, a disk unplugged") << true << QStringList{home, QStringLiteral("/media/unplugged")}
                                                     << false;
    QTest::newRow("another device") << false << QStringList{home} << false;
}

void TestDisasterRecoveryWizard::originalLocationOffered()
{
    QFETCH(bool, thisDevice);
    QFETCH(QStringList, roots);
    QFETCH(bool, offered);
    // Starts from the opposite of the expected value, so the test can't pass unless the estimate
    // sets it.
    m_wizard->setOriginalLocationAvailable(!offered);
    SpaceMap space;
    for (const QString& root : roots)
        space.insert(root, 10);
    startEstimate(thisDevice ? SettingsManager::getDeviceId() : QStringLiteral("another-device-id"));
    emit m_estimating->speedTester()->downloadSpeedCalced(10);
    m_units.last()->deliver(0, space, 2);
    QTRY_COMPARE(m_wizard->currentPage(), 141);
    QCOMPARE(m_wizard->isOriginalLocationAvailable(), offered);
    QCOMPARE(m_unitDevices, QStringList{m_wizard->getDeviceId()});
    // The location page follows it.
    emit view()->page(141)->navigateToNextPage();
    QCOMPARE(m_wizard->currentPage(), 145);
    auto* location = qobject_cast<PageSelectRecoveryLocation*>(view()->page(145));
    QVERIFY(location);
    QCOMPARE(location->originalLocationRadio()->isEnabled(), offered);
}

void TestDisasterRecoveryWizard::estimatingPageShowsAndRestarts()
{
    QCOMPARE(m_estimating->trackingName(), QStringLiteral("PageEstimatingRecovery"));
    QVERIFY(!m_estimating->isNavigable());
    QCOMPARE(m_estimating->findChild<WizardTitle*>()->title(), QStringLiteral("Estimating Recovery Details..."));
    QCOMPARE(m_estimating->findChild<QLabel*>(QStringLiteral("m_lblPleaseWait"))->text(), QStringLiteral("Please wait..."));
    {
        TestTranslator translator;
        translator.add("PageEstimatingRecovery", "Please wait...", QStringLiteral("Bitte warten..."));
        translator.install();
        QCOMPARE(m_estimating->findChild<QLabel*>(QStringLiteral("m_lblPleaseWait"))->text(),
                 QStringLiteral("Bitte warten..."));
        translator.install(false);
    }
    QCOMPARE(m_estimating->findChild<QLabel*>(QStringLiteral("m_lblPleaseWait"))->text(), QStringLiteral("Please wait..."));
    QCOMPARE(m_estimating->animation()->frameCount(), 30);
    QVERIFY(m_estimating->animation()->isLooping());
    // From the warning page, as the user goes.
    m_wizard->setDevice(SettingsManager::getDeviceId(), QStringLiteral("Desk"));
    m_wizard->showPage(142);
    QTest::mouseClick(qobject_cast<PageWarning*>(view()->page(142))->proceedButton(), Qt::LeftButton);
    QCOMPARE(m_wizard->currentPage(), 143);
    QVERIFY(m_estimating->animation()->isRunning());
    // Waits until the animation has really advanced; being marked as running would not show that.
    QTRY_VERIFY(m_estimating->animation()->currentFrame() > 1);
    saveScreenshot(m_wizard, QStringLiteral("dr_page_143"));
    // Leaving stops both measurements and the animation; coming back starts new ones.
    m_wizard->close();
    QVERIFY(!m_estimating->animation()->isRunning());
    // The unit was still waiting when the wizard closed, so it is stopped once. The next showing
    // makes a second unit and a new speed tester instead of taking up the old ones.
    QCOMPARE(m_unitStops.load(), 1);
    QVERIFY(!m_estimating->speedTester());
    m_wizard->showPage(143);
    QCOMPARE(m_units.size(), 2);
    QVERIFY(m_estimating->speedTester());
    QVERIFY(m_estimating->isSizeUnitRunning());
    QVERIFY(m_estimating->animation()->isRunning());
}

// Here the speed tester runs to its own end instead of having its result emitted by the test. The
// size is delivered at once, so the move to 141 waits for the speed alone.
void TestDisasterRecoveryWizard::stalledSpeedTestMovesOnWithoutTime()
{
    // The silent host accepts the download and never answers: the test ends as failed.
    qputenv("ORV_SPEEDTEST_STALL_MS", "300");
    m_wizard->setBytesPerSec(3);
    QSignalSpy next(m_estimating, &IPage::navigateToNextPage);
    startEstimate(SettingsManager::getDeviceId());
    m_units.last()->deliver(0, SpaceMap{{QDir::homePath(), 5000}}, 4);
    const bool movedOn = QTest::qWaitFor([this] { return m_wizard->currentPage() == 141; }, 20000);
    // Unset before the checks, since a failing QVERIFY returns from the function and would leave
    // the short limit in place for whatever runs next. For the same reason the outcome of the wait
    // is kept in a variable.
    qunsetenv("ORV_SPEEDTEST_STALL_MS");
    QVERIFY(movedOn);
    QCOMPARE(next.size(), 1);
    QVERIFY(!m_estimating->speedTester());
    // The failed test overwrites the earlier speed of 3 with 0, and so the details page shows the
    // size but "Unknown" for the time.
    QCOMPARE(m_wizard->getBytesPerSec(), quint64(0));
    auto* details = qobject_cast<PageRecoveryDetails*>(view()->page(141));
    QVERIFY(details);
    QCOMPARE(details->sizeValue()->text(), OrvDeskCore::instance()->getLanguageManager()->sizeToString(5000, false));
    QCOMPARE(details->timeValue()->text(), QStringLiteral("Unknown"));
}

// The class with Q_OBJECT is defined in a source file and not in a header, so its moc file has to
// be included here, after the class.
ORV_GUI_TEST_MAIN(TestDisasterRecoveryWizard)
#include "tst_disasterrecoverywizard.moc"
