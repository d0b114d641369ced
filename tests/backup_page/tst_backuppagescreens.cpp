// The backup page pictured for review under Xvfb: a started job indexing under its overlay.

#include <QLabel>
#include <QtTest>

#include "gui/orvwidgets/orvloadingscreen.h"
#include "guitestapp.h"
#include "orvjobs/orvbackupjob.h"
#include "pagefixture.h"
#include "screenshots.h"

using page_fixture::PageFixture;

class TestBackupPageScreens : public QObject
{
    Q_OBJECT
    PageFixture m_fx;

private slots:
    void initTestCase() { QVERIFY(m_fx.setUpPage()); }
    void cleanupTestCase() { m_fx.tearDown(); }

    void indexingOverlay()
    {
        auto page = m_fx.makePage();
        QVERIFY(page);
        page->resize(1100, 700);
        QVERIFY(PageFixture::select(*page, m_fx.home + QStringLiteral("/F")));
        QTest::mouseClick(page->ui().m_btnStartBackup, Qt::LeftButton);
        OrvBackupJob* job = page->backupJob();
        QVERIFY(job);
        emit job->enumerationProgress(m_fx.home + QStringLiteral("/F/b"));
        QVERIFY(page->indexingScreen()->isVisible());
        // The overlay's labels are laid out again for their new texts before the picture.
        auto* subtitle = page->indexingScreen()->findChild<QLabel*>(QStringLiteral("m_lblSubtitle"));
        QVERIFY(subtitle);
        QTRY_VERIFY(subtitle->width() >= subtitle->sizeHint().width());
        QVERIFY(!gui_test::saveScreenshot(page.get(), QStringLiteral("backup_page")).isEmpty());
        m_fx.jobs->reset();
    }
};

ORV_GUI_TEST_MAIN(TestBackupPageScreens)
#include "tst_backuppagescreens.moc"
