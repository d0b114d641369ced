#include <QTest>
#include <QTextCursor>

#include "gui/orvwidgets/extedit/orvexttextedit.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "screenshots.h"

using namespace gui_test;

// The file-type widgets under the default skin, for review.
class TestFileTypesScreens : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_look.installStandardLookWithSkin(); }
    void cleanup() { m_look.clear(); }

    void chipEditor();

private:
    GuiTestLook m_look;
};

void TestFileTypesScreens::chipEditor()
{
    OrvExtTextEdit edit;
    edit.resize(320, 90);
    edit.setExtensionList({"iso", "tmp", "bak"});
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.moveCursor(QTextCursor::End);
    QTest::keyClicks(&edit, QStringLiteral(" vmdk"));
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(edit.getExtensionList().size(), 4);
    QVERIFY(!saveScreenshot(&edit, QStringLiteral("ext_chip_editor")).isEmpty());
}

ORV_GUI_TEST_MAIN(TestFileTypesScreens)
#include "tst_filetypesscreens.moc"
