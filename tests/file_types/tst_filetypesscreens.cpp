/*
 * Brings the extension editor and the file types panel into a filled state and saves a picture of
 * each under the default skin. The pictures are not compared with anything here: a test passes
 * when its state checks hold and saveScreenshot returns something non-empty.
 */
#include <QTest>
#include <QTextCursor>

#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>

#include "gui/models/filetypesmodel.h"
#include "gui/orvwidgets/extedit/orvexttextedit.h"
#include "gui/orvwidgets/filetypes/filetypescontent.h"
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
    void panel();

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
    // The cursor stands behind the last extension, so the leading blank parts vmdk from it; Return
    // then completes the word as the fourth entry.
    QTest::keyClicks(&edit, QStringLiteral(" vmdk"));
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(edit.getExtensionList().size(), 4);
    QVERIFY(!saveScreenshot(&edit, QStringLiteral("ext_chip_editor")).isEmpty());
}

void TestFileTypesScreens::panel()
{
    FileTypeData iso(0, QStringLiteral("iso"), QIcon(), QStringList());
    iso.setCustom(true);
    FileTypeDataList types{FileTypeData(1, QStringLiteral("Documents"), QIcon(), {"doc", "pdf"}),
                           FileTypeData(3, QStringLiteral("Pictures"), QIcon(), {"jpg", "png"}),
                           FileTypeData(5, QStringLiteral("Videos"), QIcon(), {"mp4"}), iso};
    FileTypesModel model;
    // The model refers to types rather than owning a list, so types is declared first and outlives
    // it.
    model.setFileTypes(&types);
    FileTypesContent content(&model);
    content.applyColorScheme();
    content.show();
    QVERIFY(QTest::qWaitForWindowExposed(&content));
    auto* list = content.findChild<QListView*>(QStringLiteral("m_lvExtsList"));
    // Rows follow the order of types, so 1 is Pictures and 3 is the custom iso.
    for (int row : {1, 3})
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(model.index(row)).center());
    QCOMPARE(model.getSelectedNames(), QStringLiteral("Pictures, .iso"));
    // Opens the area for new extensions, so the saved picture shows it along with the two checked
    // rows.
    QTest::mouseClick(content.findChild<QPushButton*>(QStringLiteral("m_btnExpand")), Qt::LeftButton);
    QVERIFY(content.isExpanded());
    QVERIFY(!saveScreenshot(&content, QStringLiteral("file_types_panel")).isEmpty());
}

ORV_GUI_TEST_MAIN(TestFileTypesScreens)
#include "tst_filetypesscreens.moc"
