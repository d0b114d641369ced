/*
 * Fills the field widgets with sample data, shows them in real windows and saves pictures of them.
 * One test opens the file type dropdown and selects in it with the mouse, the other lines up the
 * single fields in a form. Neither judges the look: they pass when the windows appear and the
 * pictures are saved, and the comparison is left to whoever views them.
 */
#include <QListView>
#include <QTest>
#include <QVBoxLayout>

#include "gui/models/filetypesmodel.h"
#include "gui/orvwidgets/dropdowncontainer.h"
#include "gui/orvwidgets/filetypes/filetypescontent.h"
#include "gui/orvwidgets/filetypes/orvfiletypeswidget.h"
#include "gui/orvwidgets/labels/orvelidedbutton.h"
#include "gui/orvwidgets/labels/orvelidedlabel.h"
#include "gui/orvwidgets/labels/orvwordwraplabel.h"
#include "gui/orvwidgets/lineedits/orvbrowsefolder.h"
#include "gui/orvwidgets/lineedits/orvlineedit.h"
#include "gui/orvwidgets/lineedits/orvlinkfield.h"
#include "gui/orvwidgets/lineedits/orvpasswordedit.h"
#include "gui/orvwidgets/selectionbar/orvselectionbar.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "screenshots.h"

using namespace gui_test;

// The fields under the default skin, for review.
class TestFieldScreens : public QObject
{
    Q_OBJECT
private slots:
    // The look is installed before the test creates its widgets, and cleared only after the test
    // function has returned and its local windows are gone.
    void init() { m_look.installStandardLookWithSkin(); }
    void cleanup() { m_look.clear(); }

    void fileTypes();
    void forms();

private:
    GuiTestLook m_look;
};

void TestFieldScreens::fileTypes()
{
    FileTypeData exe(0, QStringLiteral("exe"), QIcon(), QStringList());
    exe.setCustom(true);
    // Declared before the window, so the list passed by address below is destroyed after the
    // widgets that were given it.
    FileTypeDataList types{FileTypeData(1, QStringLiteral("Documents"), QIcon(), {"doc", "pdf"}),
                           FileTypeData(3, QStringLiteral("Pictures"), QIcon(), {"jpg", "png"}), exe};
    QWidget window;
    window.resize(420, 480);
    auto* widget = new OrvFileTypesWidget(&window);
    widget->setGeometry(20, 20, 240, 30);
    auto* disabled = new OrvFileTypesWidget(&window);
    disabled->setGeometry(20, 60, 240, 30);
    disabled->setEnabled(false);
    widget->model()->setFileTypes(&types);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(widget, Qt::LeftButton);
    DropdownContainer* popup = widget->popup();
    // The popup is a window of its own, and its list needs to be shown and laid out before
    // visualRect() gives a usable place to click.
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    // Found by its object name, so renaming the list in the content widget breaks this lookup.
    QListView* list = widget->content()->findChild<QListView*>(QStringLiteral("m_lvExtsList"));
    // The position is relative to the viewport, which is also the widget clicked. Index 1 is the
    // second row, so the picture shows the list after a click on one entry.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(widget->model()->index(1)).center());
    QVERIFY(!saveScreenshot(popup, QStringLiteral("file_types_open")).isEmpty());
    // Closed first, so that the second picture shows the two fields at rest, one enabled and one
    // disabled.
    widget->hidePopup();
    QVERIFY(!saveScreenshot(&window, QStringLiteral("file_types_closed")).isEmpty());
}

void TestFieldScreens::forms()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* search = new OrvLineEdit;
    search->setIcon(QStringLiteral(":/common/calendar_15_15.svg"));
    search->setPlaceholderText(QStringLiteral("Date"));
    auto* link = new OrvLinkField;
    link->setText(QStringLiteral("https://share.orvane.test/s/4f2a9c"));
    auto* password = new OrvPasswordEdit;
    password->setText(QStringLiteral("s3cret"));
    auto* browse = new OrvBrowseFolder;
    browse->setPath(QStringLiteral("/home/demo/Restored"));
    auto* elided = new OrvElidedLabel;
    elided->setText(QStringLiteral("Quarterly statements of the year before last, final version.pdf"));
    // The fixed width keeps the layout from stretching the label across the 400 pixel window; the
    // button below is limited to 200 in the same way.
    elided->setFixedWidth(220);
    auto* button = new OrvElidedButton;
    button->setIcon(QStringLiteral(":/common/calendar_15_15.svg"));
    button->setText(QStringLiteral("Show older versions of this file"));
    button->setFixedWidth(200);
    auto* wrap = new OrvWordWrapLabel;
    wrap->setText(QStringLiteral("Your files are protected by the latest backup of this computer."));
    auto* bar = new OrvSelectionBar;
    // The element type is spelled out because the widgets have different pointer types, from which
    // a plain braced list could not be deduced. Adding them to the layout makes them children of
    // the window, which deletes them at the end.
    for (QWidget* w : std::initializer_list<QWidget*>{search, link, password, browse, elided, button, wrap, bar})
        layout->addWidget(w);
    // Takes up the height left over, so the fields stay together at the top.
    layout->addStretch();
    window.resize(400, 360);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!saveScreenshot(&window, QStringLiteral("kit_fields")).isEmpty());
}

ORV_GUI_TEST_MAIN(TestFieldScreens)
#include "tst_fieldscreens.moc"
