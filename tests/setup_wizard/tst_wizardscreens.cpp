/*
 * Builds a wizard window around a small view and page, opens its side panel and saves both windows
 * as one picture in the screenshot folder. The test passes when both windows are exposed and the
 * file is written; no pixels are compared. The look is installed before the widgets are created,
 * the view is set before its page is shown, and both windows are exposed before they are grabbed.
 */
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include "gui/orvwidgets/infocontainer.h"
#include "gui/views/iorvview.h"
#include "gui/views/ipage.h"
#include "gui/wizards/wizardinitial.h"
#include "gui/wizards/wizardtitle.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "screenshots.h"

using namespace gui_test;

namespace {

// A page with the title bar as the wizard's pages carry it.
class TitledPage : public IPage
{
    Q_OBJECT
public:
    TitledPage()
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* title = new WizardTitle(this);
        title->setObjectName(QStringLiteral("m_wTitle"));
        title->setTitle(QStringLiteral("Your files"));
        title->setTitleCssClass(QStringLiteral("orv_blue_text"));
        title->addButton(new QPushButton(QStringLiteral("Back"), title));
        title->addButton(new QPushButton(QStringLiteral("Settings"), title));
        title->setInfoWidget(new QLabel(QStringLiteral("Pick the kinds of files to protect.")));
        layout->addWidget(title);
        // The stretch takes up the spare height, so the title bar stays at the top of the page.
        layout->addStretch();
    }
    int pageId() const override { return 129; }
    QString trackingName() const override { return QStringLiteral("TitledPage"); }
    bool isNavigable() const override { return false; }
    void retranslate() override {}
};

class TitledView : public IOrvView
{
    Q_OBJECT
public:
    int viewId() const override { return 99; }
    QString trackingName() const override { return QStringLiteral("TitledView"); }

protected:
    void createPages() override
    {
        addPage(new TitledPage, QByteArray(), OrvTrString("Page", "TitledView"), QString());
        // The id has to match TitledPage::pageId(); the test passes the same 129 to showPage().
        showInitialPage(129);
    }
};

} // namespace

class TestWizardScreens : public QObject
{
    Q_OBJECT
private slots:
    void frameWithTitleBarAndSidePanel();

private:
    GuiTestLook m_look;
};

void TestWizardScreens::frameWithTitleBarAndSidePanel()
{
    m_look.installStandardLookWithSkin();
    WizardInitial wizard;
    wizard.initialize();
    wizard.setView(new TitledView);
    auto* panel = new QLabel(QStringLiteral("Add more files"));
    panel->setFixedSize(220, 400);
    panel->setAlignment(Qt::AlignCenter);
    wizard.infoContainer()->setContentWidget(panel);
    wizard.move(40, 40);
    wizard.showPage(129);
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    wizard.showInfoContainer();
    QVERIFY(QTest::qWaitForWindowExposed(wizard.infoContainer()));

    // Both windows in one picture, where they stand on the screen.
    InfoContainer* side = wizard.infoContainer();
    // If the wizard stood at (40, 40) and the panel at (840, 60), the joint rectangle would start
    // at (40, 40) and the panel would be drawn at (800, 20).
    const QRect both = wizard.frameGeometry().united(side->frameGeometry());
    QPixmap picture(both.size());
    // A new pixmap has undefined contents, so the parts covered by neither window need a fixed
    // colour.
    picture.fill(QColor(0x80, 0x80, 0x80));
    {
        // The block ends the painter before the pixmap is saved.
        QPainter painter(&picture);
        painter.drawPixmap(wizard.pos() - both.topLeft(), wizard.grab());
        painter.drawPixmap(side->pos() - both.topLeft(), side->grab());
    }
    const QString path = screenshotFolder() + QStringLiteral("/wizard_frame.png");
    QVERIFY(picture.save(path));
}

ORV_GUI_TEST_MAIN(TestWizardScreens)
#include "tst_wizardscreens.moc"
