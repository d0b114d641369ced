/*
 * Shows a notification in two background classes and an import dialog, and saves a picture of each
 * window. A test fails if a window is not exposed or its picture cannot be saved; how the picture
 * looks is left to a person. The default skin is installed before the windows are built, so they
 * are drawn with its colours.
 */
#include <QLabel>
#include <QPushButton>

#include "gui/dialogs/autoimport/dlgautoimport.h"
#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvnotification.h"
#include "gui/skin/skinmanager.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "screenshots.h"

using namespace gui_test;

// The notice window in its two colours and the camera import prompt under the default skin,
// saved for review (never compared).
class TestNotificationScreens : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_look.installStandardLook();
        m_look.installDefaultSkin();
    }
    void cleanup() { m_look.clear(); }

    void notification_data();
    void notification();
    void autoImport();

private:
    GuiTestLook m_look;
};

// The second column is the name passed to saveScreenshot(), so it must differ between rows to keep
// both pictures.
void TestNotificationScreens::notification_data()
{
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("file");
    QTest::newRow("blue") << "notification_bg_blue" << "notification_blue";
    QTest::newRow("yellow") << "notification_bg_yellow" << "notification_yellow";
}

void TestNotificationScreens::notification()
{
    QFETCH(QString, background);
    QFETCH(QString, file);
    OrvNotification notification;
    notification.setBackgroundClass(background);
    notification.setTitle(OrvTrString("You have a new message from Orvane", "TestNotificationScreens"));
    auto* content = new QLabel(QStringLiteral("Your storage plan renews next week. Open the message for details."));
    // Word wrap with a fixed width lets the text decide the height, so the window is shown with a
    // content of several lines.
    content->setWordWrap(true);
    content->setFixedWidth(300);
    GuiUtils::setCssClass(content, QStringLiteral("orv_white_text"));
    notification.setContentWidget(content);
    auto* button = new QPushButton;
    GuiUtils::setCssClass(button, QStringLiteral("accented_btn"));
    notification.setActionButton(button, OrvTrString("View Message", "TestNotificationScreens"));
    notification.showNotification();
    QVERIFY(QTest::qWaitForWindowExposed(&notification));
    // An empty return value counts as a failed save.
    QVERIFY(!saveScreenshot(&notification, file).isEmpty());
}

void TestNotificationScreens::autoImport()
{
    DlgAutoImport dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(!saveScreenshot(&dialog, QStringLiteral("dlg_auto_import")).isEmpty());
}

ORV_GUI_TEST_MAIN(TestNotificationScreens)
#include "tst_notificationscreens.moc"
