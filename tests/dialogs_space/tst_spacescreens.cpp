/*
 * Fills three dialog contents with fixed numbers, shows each in a plain container and saves a
 * picture of it. Every test takes the same path: create the content, set its values, wrap it in a
 * Frame, set the title, then call shoot(). The look is installed before each test and cleared
 * after it.
 */
#include "gui/dialogs/space/dlgnotenoughspacebackupcontent.h"
#include "gui/dialogs/space/dlgnotenoughspacerestorecontent.h"
#include "gui/dialogs/started/dlginitiatebackupcontent.h"
#include "gui/orvwidgets/orvdlgcontainer.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "screenshots.h"

using namespace gui_test;

namespace {

// The 64-bit type keeps the products below exact: 3 * GiB is 3221225472, too large for a signed
// 32-bit int.
const quint64 GiB = quint64(1) << 30;

// The frame the jobs' dialogs put these contents in, at their minimum content size.
class Frame : public OrvDlgContainer
{
public:
    // The tests create their content without a parent; setParent() ties it to the frame, so it is
    // deleted along with the frame on the stack.
    Frame(IDlgContent* content, const QSize& minimum)
    {
        content->setParent(this);
        content->setMinimumSize(minimum);
        setContentMargins(QMargins(0, 0, 0, 0));
        setContent(content);
    }
    QString trackingName() const override { return QStringLiteral("TestFrame"); }
};

bool shoot(Frame& frame, const QString& name)
{
    frame.show();
    // A window that is not exposed in time ends the check here, before any picture is taken.
    return QTest::qWaitForWindowExposed(&frame) && !saveScreenshot(&frame, name).isEmpty();
}

} // namespace

// The not-enough-space and backup-started dialogs under the default skin, saved for review
// (never compared).
class TestSpaceScreens : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_look.installStandardLookWithSkin(); }
    void cleanup() { m_look.clear(); }

    void notEnoughSpaceBackup();
    void notEnoughSpaceRestore();
    void initiateBackup();

private:
    GuiTestLook m_look;
};

void TestSpaceScreens::notEnoughSpaceBackup()
{
    auto* content = new DlgNotEnoughSpaceBackupContent;
    content->setSpaceInfo(GiB, 3 * GiB);
    Frame frame(content, QSize(500, 470));
    frame.setTitle(OrvTrString("Not Enough Space", "DlgNotEnoughSpaceBackup"));
    QVERIFY(shoot(frame, QStringLiteral("dlg_not_enough_space_backup")));
}

void TestSpaceScreens::notEnoughSpaceRestore()
{
    auto* content = new DlgNotEnoughSpaceRestoreContent;
    content->setDriveName(QStringLiteral("Backup Disk"));
    content->setSpaceInfo(12 * GiB, 40 * GiB);
    Frame frame(content, QSize(500, 470));
    frame.setTitle(OrvTrString("Not Enough Space ", "DlgNotEnoughSpaceRestore"));
    QVERIFY(shoot(frame, QStringLiteral("dlg_not_enough_space_restore")));
}

void TestSpaceScreens::initiateBackup()
{
    auto* content = new DlgInitiateBackupContent;
    // Multiplying first matters in integer arithmetic: 3 * GiB / 2 is 1610612736, while 3 / 2 *
    // GiB would give just one GiB.
    content->setFilesInfo(12345, 3 * GiB / 2);
    Frame frame(content, QSize(500, 420));
    frame.setTitle(OrvTrString("Orvane Backup", "DlgInitiateBackup"));
    QVERIFY(shoot(frame, QStringLiteral("dlg_initiate_backup")));
}

ORV_GUI_TEST_MAIN(TestSpaceScreens)
#include "tst_spacescreens.moc"
