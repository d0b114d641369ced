// One picture of each update dialog under the default skin, for review (run it under xvfb-run
// for X-rendered ones).
#include <QDir>
#include <QTest>

#include "gui/skin/skinmanager.h"
#include "guitestapp.h"
#include "guitestlook.h"

#include "gui/dialogs/update/dlgappupdate.h"
#include "gui/dialogs/update/dlgappupdatecontent.h"
#include "gui/dialogs/update/dlgupdateavailable.h"

class TstUpdateScreens : public QObject
{
    Q_OBJECT

private slots:
    void screenshots();
};

void TstUpdateScreens::screenshots()
{
    const QString folder = QDir(qEnvironmentVariable("ORV_BUILD_DIR", QDir::tempPath())).filePath("screenshots");
    QVERIFY(QDir().mkpath(folder));
    gui_test::GuiTestLook look;
    look.install(new SkinManager(look.installScale(1.0f)))->applyColorScheme(QStringLiteral("default"));

    DlgUpdateAvailable offer(nullptr);
    offer.setVersion(QStringLiteral("9.9.9"));
    offer.setChangeLog(QStringLiteral("<h3>Orvane Backup 9.9.9</h3><ul><li>Faster restores</li><li>Fixes</li></ul>"));
    offer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&offer));
    QVERIFY(offer.grab().save(QDir(folder).filePath("dlg_update_available.png")));

    // Not shown: showing would start a download. The content is pictured at 67 %.
    DlgAppUpdate download{QUrl(), QString()};
    download.downloadContent()->onDownloadProgress(2, 3);
    download.adjustSize();
    QVERIFY(download.grab().save(QDir(folder).filePath("dlg_app_update.png")));
}

ORV_GUI_TEST_MAIN(TstUpdateScreens)
#include "tst_updatescreens.moc"
