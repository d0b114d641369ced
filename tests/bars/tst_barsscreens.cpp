/*
 * Builds one window that stacks the info bar, the main navigation bar, a page header, a sub
 * navigation bar and a row of dashboard tiles, and saves a picture of it. writeIcons() draws the
 * button icons into a temporary directory, and FeedingIpc plays the service by emitting a login
 * result and a space result. The order matters: the account and the widgets exist before feed()
 * runs, and feed() runs before the window shows, because the info bar reads the e-mail when it is
 * shown. Animated and deferred changes are waited for before the picture is taken.
 */
#include <QHBoxLayout>
#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include "account/useraccount.h"
#include "gui/guiutils.h"
#include "gui/orvwidgets/dashboardbutton/dashboardbutton.h"
#include "gui/orvwidgets/infobar/infobar.h"
#include "gui/orvwidgets/infobar/pageheader.h"
#include "gui/orvwidgets/orvnavbar/mainnavbtnbuilder.h"
#include "gui/orvwidgets/orvnavbar/orvnavbar.h"
#include "gui/orvwidgets/orvnavbar/orvnavbtn.h"
#include "gui/orvwidgets/orvnavbar/subnavbtnbuilder.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "ipc/ipccommunicator.h"
#include "screenshots.h"

using namespace gui_test;

namespace {

// Fixture icon sets: a disc in the colour of each form.
QString writeIcons(const QTemporaryDir& dir, const QString& name, int size, const QStringList& forms,
                   const QStringList& colours)
{
    // The returned prefix is not a file itself: the buttons get it in place of a path, and a form
    // name completes it, as in home_ plus normal plus .svg.
    const QString prefix = dir.filePath(name + QLatin1Char('_'));
    for (int i = 0; i < forms.size(); ++i) {
        QFile file(prefix + forms.at(i) + QStringLiteral(".svg"));
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        // For size 32 the disc has centre 16 and radius 14, for size 14 centre 7 and radius 5, so
        // 2 units stay free at each edge. One arg() call fills both uses of %1, and the next one
        // both uses of %2.
        file.write(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\">"
                                  "<circle cx=\"%2\" cy=\"%2\" r=\"%3\" fill=\"%4\"/></svg>")
                       .arg(size)
                       .arg(size / 2.0)
                       .arg(size / 2.0 - 2)
                       .arg(colours.at(i))
                       .toUtf8());
    }
    return prefix;
}

class FeedingIpc : public IpcCommunicator
{
public:
    void feed()
    {
        // The middle part of the token is this JSON in URL-safe base64 without padding, and it
        // carries the e-mail.
        const QByteArray payload = QByteArray("{\"authentication\":\"demo@orvane.test\"}");
        emit loginResult(0, QStringLiteral("{\"jwt\": \"eyJhbGciOiJIUzI1NiJ9.%1.c2ln\", \"token_type\": \"Bearer\"}")
                                .arg(QString::fromLatin1(payload.toBase64(QByteArray::Base64UrlEncoding |
                                                                          QByteArray::OmitTrailingEquals))));
        // The shift is done in 64 bits, since 100 GiB does not fit in 32. 87 of 100 GiB gives the
        // 87 % that bars() waits for.
        const quint64 gib = quint64(1) << 30;
        emit userSpaceResult(0, QStringLiteral("{\"total\": %1, \"used\": %2}").arg(100 * gib).arg(87 * gib));
    }
};

} // namespace

class TestBarsScreens : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_look.installStandardLookWithSkin(); }
    void cleanup() { m_look.clear(); }
    void bars();

private:
    GuiTestLook m_look;
};

void TestBarsScreens::bars()
{
    // The raw pointer is kept so that feed() can be called later, and the account is built on the
    // same object so that the login reaches it.
    auto* ipc = new FeedingIpc;
    m_look.install<IpcCommunicator>(ipc);
    m_look.install(new UserAccount(ipc, nullptr, nullptr));
    // Declared before the window and so destroyed after it: the icon files exist for as long as
    // the widgets do.
    QTemporaryDir dir;
    const QStringList mainColours{"#8a96a3", "#2f7fd1", "#1c5a99"};
    const QString home = writeIcons(dir, "home", 32, {"normal", "over", "selected"}, mainColours);
    const QString backup = writeIcons(dir, "backup", 32, {"normal", "over", "selected"}, mainColours);
    const QString settings = writeIcons(dir, "settings", 32, {"normal", "over", "selected"}, mainColours);
    const QString files = writeIcons(dir, "files", 14, {"normal", "active"}, {"#8a96a3", "#ffffff"});
    QVERIFY(!home.isEmpty() && !files.isEmpty());

    QWidget window;
    window.setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* info = new InfoBar(&window);
    layout->addWidget(info);

    MainNavBtnBuilder mainBuilder;
    mainBuilder.buttonHeight = 64;
    auto* mainBar = new OrvNavBar(&window);
    GuiUtils::setCssClass(mainBar, QStringLiteral("navbar"));
    mainBar->setBuilder(&mainBuilder);
    // The first argument is the id that activateButton() and setOverlayValueById() use below: id
    // 10 puts the overlay value 3 on Support.
    mainBar->insertButton(1, 0, 0, "navbar_item", OrvTrString("Dashboard", "TestBarsScreens"), home, false);
    mainBar->insertButton(2, 0, 0, "navbar_item", OrvTrString("Backup", "TestBarsScreens"), backup, false);
    mainBar->insertButton(10, 1, 1, "navbar_item", OrvTrString("Support", "TestBarsScreens"), settings, true);
    mainBar->insertButton(11, 1, 1, "navbar_item", OrvTrString("Settings", "TestBarsScreens"), settings, false);
    mainBar->activateButton(1);
    mainBar->setOverlayValueById(10, 3);
    layout->addWidget(mainBar);

    auto* header = new PageHeader(&window);
    header->titleLabel()->setText(QStringLiteral("Backup"));
    layout->addWidget(header);

    SubNavBtnBuilder subBuilder;
    subBuilder.buttonHeight = 26;
    auto* subBar = new OrvNavBar(&window);
    GuiUtils::setCssClass(subBar, QStringLiteral("sub_navbar"));
    subBar->setBuilder(&subBuilder);
    subBar->setBoldWhenChecked();
    // Ids count per bar, so 1 and 2 can be used again here.
    subBar->insertButton(1, 0, 0, "sub_navbar_item bg_blue", OrvTrString("Files", "TestBarsScreens"), files, false);
    subBar->insertButton(2, 0, 0, "sub_navbar_item bg_blue", OrvTrString("History", "TestBarsScreens"), files, false);
    subBar->activateButton(1);
    layout->addWidget(subBar);

    auto* tiles = new QHBoxLayout;
    tiles->setContentsMargins(20, 20, 20, 20);
    tiles->setSpacing(20);
    auto* backupTile = new DashboardButton(&window);
    backupTile->addState(0);
    backupTile->addState(1);
    backupTile->setStateText(0, QStringLiteral("Back Up Now"));
    backupTile->setStateText(1, QStringLiteral("Backup Failed"));
    backupTile->setCurrentState(0);
    // No setCurrentState() is needed for this tile: the first state added becomes the current one.
    auto* redTile = new DashboardButton(&window);
    redTile->addState(1);
    redTile->setStateText(1, QStringLiteral("Backup Failed"));
    auto* restoreTile = new DashboardButton(&window);
    restoreTile->addState(2);
    restoreTile->setStateText(2, QStringLiteral("Restore Files"));
    tiles->addWidget(backupTile);
    tiles->addWidget(redTile);
    tiles->addWidget(restoreTile);
    tiles->addStretch();
    layout->addLayout(tiles);
    layout->addStretch();

    window.resize(760, 420);
    ipc->feed();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The usage bar animates to its figure; the picture is taken at the end.
    QTRY_VERIFY(info->findChild<QObject*>(QStringLiteral("m_wUsageBar"))->property("usage").toDouble() > 86.9);
    // The active button may turn bold only after the window is shown, so this is polled for too.
    QTRY_VERIFY(subBar->button(1)->font().bold());
    QVERIFY(!saveScreenshot(&window, QStringLiteral("bars")).isEmpty());
}

ORV_GUI_TEST_MAIN(TestBarsScreens)
#include "tst_barsscreens.moc"
