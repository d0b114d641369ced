#include <QtTest>

#include <QDir>
#include <QLabel>
#include <QStorageInfo>
#include <QTemporaryDir>

#include "gui/orvwidgets/orvbutton.h"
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
Q_DECLARE_METATYPE(SpaceMap)

class TestDisasterRecoveryWizard : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_look.installStandardLookWithSkin();
        m_recorder = new TrackingRecorder(m_look.install(new TrackingManager), this);
        m_settings = m_look.install(new SettingsManager);
        m_settings->loadUserSettings(QStringLiteral("disaster-recovery@example.test"));
        m_wizard = m_look.install(new WizardDisasterRecovery);
        m_wizard->setVolumeSources([this] { return m_volumes; },
                                   [this](const QString& folder) {
                                       m_askedFolder = folder;
                                       return m_folderVolume;
                                   });
    }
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

private:
    ViewDisasterRecovery* view() const { return static_cast<ViewDisasterRecovery*>(m_wizard->view()); }

    GuiTestLook m_look;
    TrackingRecorder* m_recorder = nullptr;
    SettingsManager* m_settings = nullptr;
    WizardDisasterRecovery* m_wizard = nullptr;
    SpaceMap m_volumes;
    FolderVolume m_folderVolume;
    QString m_askedFolder;
};

void TestDisasterRecoveryWizard::startsEmptyWithTheTitle()
{
    QCOMPARE(m_wizard->getTotalFilesCount(), -1);
    QCOMPARE(m_wizard->getTotalSize(), quint64(0));
    QVERIFY(m_wizard->isOriginalLocationAvailable());
    QCOMPARE(m_wizard->getBytesPerSec(), quint64(0));
    QVERIFY(m_wizard->hasEnoughSpace());
    QVERIFY(view());
    QCOMPARE(view()->viewId(), 32);
    QCOMPARE(view()->pageIds(), QList<int>{142});
    QCOMPARE(view()->defaultPageId(), 142);
}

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
    QVERIFY(m_askedFolder.isEmpty());
    int i = 0;
    for (auto it = roots.cbegin(); it != roots.cend(); ++it, ++i) {
        const RecoverySpaceData& data = m_wizard->recoverySpace().at(i);
        QCOMPARE(data.path, it.key());
        QCOMPARE(data.requiredSpace, it.value());
        QCOMPARE(data.availableSpace, volumes.value(it.key()));
    }
    for (const RecoverySpaceData& data : m_wizard->recoverySpace()) {
        if (!data.enoughSpace) {
            QCOMPARE(data.path, firstShort);
            QCOMPARE(data.availableSpace, shortAvailable);
            break;
        }
    }
}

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
    m_wizard->updateRecoverySpace();
    QVERIFY(m_wizard->hasEnoughSpace());
}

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

    m_wizard->showPage(142);
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    QCOMPARE(m_recorder->find(QStringLiteral("PageWarning"), QStringLiteral("Back button clicked")).size(), 1);
    QVERIFY(!m_wizard->isVisible());
}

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

void TestDisasterRecoveryWizard::flowTable_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("enough");
    QTest::addColumn<int>("next");
    QTest::addColumn<int>("prev");
    QTest::newRow("warning") << 142 << true << 143 << 0;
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
    m_wizard->setCloudSpace(SpaceMap{{QStringLiteral("/media/a"), 10}}, 1);
    m_volumes = SpaceMap{{QStringLiteral("/media/a"), 5}};
    m_wizard->setRecoveryLocation(QString());
    // The space can change while the page is up; only the retry from 146 reads it again.
    m_volumes = SpaceMap{{QStringLiteral("/media/a"), quint64(enough ? 10 : 5)}};
    if (page == 145)
        m_wizard->updateRecoverySpace();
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
    QCOMPARE(m_wizard->recoverySpace().at(1).availableSpace, quint64(200));
    saveScreenshot(m_wizard, QStringLiteral("dr_page_146"));

    // Retry without more room stays; back returns to the location.
    emit noSpace->navigateToNextPage();
    QCOMPARE(m_wizard->currentPage(), 146);
    emit noSpace->navigateToPrevPage();
    QCOMPARE(m_wizard->currentPage(), 145);
    QVERIFY(m_wizard->isVisible());

    QTest::mouseClick(location->beginRecoveryButton(), Qt::LeftButton);
    QCOMPARE(m_wizard->currentPage(), 146);
    m_volumes[QStringLiteral("/media/a")] = 300;
    emit noSpace->navigateToNextPage();
    QCOMPARE(m_wizard->currentPage(), 144);
    QVERIFY(qobject_cast<PageFinish*>(view()->page(144)));
    saveScreenshot(m_wizard, QStringLiteral("dr_page_144"));

    // Done on the finish page ends the wizard.
    emit view()->page(144)->navigateToNextPage();
    QVERIFY(!m_wizard->isVisible());
}

void TestDisasterRecoveryWizard::unknownPageIdsCreateNothing()
{
    const QList<int> before = view()->pageIds();
    for (int id : {0, 130, 147, 999})
        QVERIFY(!view()->createPage(id));
    QCOMPARE(view()->pageIds(), before);
}

void TestDisasterRecoveryWizard::recoveryTreeOfTheRoots()
{
    TagManager tags;
    const QString home = QDir::homePath();
    QScopedPointer<RestoreItemData> root(ViewDisasterRecovery::recoveryTree(
        SpaceMap{{home, 5}, {QStringLiteral("/zz/elsewhere/"), 1}}, &tags));
    QVERIFY(root->getName().isEmpty());
    QVERIFY(root->isFolder());
    QCOMPARE(root->childCount(), 2);
    QString last = QStringLiteral("/zz/elsewhere/");
    tags.collapseToTag(last);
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
    view()->initializeNextPageShow(details);
    view()->initializeNextPageShow(nullptr);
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

ORV_GUI_TEST_MAIN(TestDisasterRecoveryWizard)
#include "tst_disasterrecoverywizard.moc"
