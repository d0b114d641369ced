/*
 * Builds one window of sample widgets under the default skin, gives each group its style classes
 * and saves a screenshot of the result. The helpers create a widget, fix its size and pass it
 * through styled, which sets the class. The skin is applied before the widgets exist, and the
 * picture is taken after the window is active and one field has the focus, so that the focused
 * look is in it.
 */
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/skin/skinmanager.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "screenshots.h"

using namespace gui_test;

// One widget per general style class under the default skin, saved for review.
class TestSkinSampler : public QObject
{
    Q_OBJECT
private slots:
    void sampler();
};

namespace {

// Returns the widget so that the call can stand inside addWidget. The result is a plain QWidget
// pointer, which is why button and scrollBar return their own typed pointer instead.
QWidget* styled(QWidget* widget, const char* cssClass)
{
    GuiUtils::setCssClass(widget, QString::fromLatin1(cssClass));
    return widget;
}

QPushButton* button(const char* text, const char* cssClass, QWidget* parent)
{
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setFixedHeight(30);
    styled(b, cssClass);
    return b;
}

// Fixes the length along the bar's own direction and leaves the thickness to the style. Qt sizes
// the handle as page step over range plus page step, here 30 of 130 or about 23 percent of the
// groove, and the value 40 puts it away from both ends, so handle and groove are both visible.
QScrollBar* scrollBar(Qt::Orientation orientation, const char* cssClass, QWidget* parent)
{
    auto* bar = new QScrollBar(orientation, parent);
    bar->setRange(0, 100);
    bar->setPageStep(30);
    bar->setValue(40);
    if (orientation == Qt::Vertical)
        bar->setFixedHeight(150);
    else
        bar->setFixedWidth(220);
    styled(bar, cssClass);
    return bar;
}

} // namespace

void TestSkinSampler::sampler()
{
    // Declared ahead of the window, so the window and its widgets are destroyed first and the look
    // outlasts them.
    GuiTestLook look;
    SkinManager* skin = look.install(new SkinManager(look.installScale(1.0f)));
    skin->applyColorScheme(QStringLiteral("default"));

    QWidget window;
    // Has the background of this plain widget drawn by the style, and so from the sheet. The title
    // bar and the navigation bar below set it for the same reason.
    window.setAttribute(Qt::WA_StyledBackground);
    styled(&window, "bg_white");
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(14);

    auto* title = new QWidget(&window);
    title->setAttribute(Qt::WA_StyledBackground);
    title->setFixedHeight(29);
    styled(title, "mainwnd_title");
    auto* titleLayout = new QHBoxLayout(title);
    titleLayout->setContentsMargins(8, 0, 0, 0);
    titleLayout->setSpacing(0);
    auto* caption = new QLabel(QStringLiteral("Orvane Backup"), title);
    titleLayout->addWidget(styled(caption, "orv_white_text"));
    titleLayout->addStretch(1);
    QList<QPushButton*> windowButtons;
    for (const char* cssClass : {"orv_btn minimize", "orv_btn maximize", "orv_btn close"}) {
        QPushButton* windowButton = button("", cssClass, title);
        // Replaces the height of 30 that button has set. 29 is the height of the title bar, whose
        // layout has no vertical margins, so the buttons fill it from top to bottom.
        windowButton->setFixedSize(35, 29);
        titleLayout->addWidget(windowButton);
        windowButtons << windowButton;
    }
    layout->addWidget(title);

    auto* navbar = new QWidget(&window);
    navbar->setAttribute(Qt::WA_StyledBackground);
    styled(navbar, "navbar");
    auto* navLayout = new QHBoxLayout(navbar);
    navLayout->setContentsMargins(10, 8, 10, 0);
    navLayout->setSpacing(4);
    QPushButton* checkedItem = nullptr;
    for (const char* title : {"Dashboard", "Backup", "Restore"}) {
        QPushButton* item = button(title, "navbar_item", navbar);
        item->setCheckable(true);
        // The pointer is null in the first pass alone, so just the first item is checked and the
        // picture shows both states.
        if (!checkedItem) {
            item->setChecked(true);
            checkedItem = item;
        }
        navLayout->addWidget(item);
    }
    navLayout->addStretch(1);
    layout->addWidget(navbar);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(button("Backup Now", "accented_btn", &window));
    buttons->addWidget(button("Later", "unaccented_btn", &window));
    buttons->addWidget(button("Delete", "accented_red_btn", &window));
    buttons->addWidget(button("View Message", "premium_btn", &window));
    QPushButton* disabled = button("Disabled", "unaccented_btn", &window);
    disabled->setEnabled(false);
    buttons->addWidget(disabled);
    layout->addLayout(buttons);

    auto* choices = new QGridLayout;
    auto* checked = new QCheckBox(QStringLiteral("Checked"), &window);
    checked->setChecked(true);
    auto* partial = new QCheckBox(QStringLiteral("Partly checked"), &window);
    partial->setTristate(true);
    partial->setCheckState(Qt::PartiallyChecked);
    auto* unchecked = new QCheckBox(QStringLiteral("Unchecked"), &window);
    // Radio buttons with the same parent exclude each other by default, so the second one stays
    // off while this one is on.
    auto* radioOn = new QRadioButton(QStringLiteral("Selected"), &window);
    radioOn->setChecked(true);
    auto* radioOff = new QRadioButton(QStringLiteral("Not selected"), &window);
    int column = 0;
    for (QWidget* box : {static_cast<QWidget*>(checked), static_cast<QWidget*>(partial), static_cast<QWidget*>(unchecked)})
        choices->addWidget(styled(box, "orv_checkbox orv_text"), 0, column++);
    choices->addWidget(styled(radioOn, "orv_radio_btn orv_text"), 1, 0);
    choices->addWidget(styled(radioOff, "orv_radio_btn orv_text"), 1, 1);
    layout->addLayout(choices);

    // The two fields share their classes and differ in focus alone, which sets the focused border
    // beside the normal one.
    auto* field = new QLineEdit(QStringLiteral("Focused field"), &window);
    styled(field, "orv_border orv_text orv_line_edit");
    field->setFixedHeight(28);
    auto* plain = new QLineEdit(QStringLiteral("Field"), &window);
    styled(plain, "orv_border orv_text orv_line_edit");
    plain->setFixedHeight(28);
    auto* fields = new QHBoxLayout;
    fields->addWidget(field);
    fields->addWidget(plain);
    layout->addLayout(fields);

    auto* bars = new QHBoxLayout;
    bars->addWidget(scrollBar(Qt::Vertical, "orv_scroll", &window));
    bars->addWidget(scrollBar(Qt::Vertical, "orv_tiny_scroll", &window));
    auto* horizontal = new QVBoxLayout;
    horizontal->addWidget(scrollBar(Qt::Horizontal, "orv_scroll", &window));
    horizontal->addWidget(scrollBar(Qt::Horizontal, "orv_tiny_scroll", &window));
    auto* texts = new QLabel(QStringLiteral("Text in [text]"), &window);
    styled(texts, "orv_text");
    horizontal->addWidget(texts);
    auto* blue = new QLabel(QStringLiteral("Text in [action_blue]"), &window);
    styled(blue, "orv_blue_text");
    horizontal->addWidget(blue);
    horizontal->addStretch(1);
    bars->addLayout(horizontal);
    bars->addStretch(1);
    layout->addLayout(bars);

    window.resize(640, 500);
    window.show();
    window.activateWindow();
    // A widget reports focus only while its window is active, so the wait has to come before
    // setFocus. Focus may also arrive late, hence the retrying check that follows.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    QVERIFY(checkedItem->isChecked());

    const QString path = saveScreenshot(&window, QStringLiteral("skin_sampler"));
    QVERIFY(!path.isEmpty());
    QVERIFY(QFileInfo(path).size() > 0);
    // The sheet is set on the application, so it would stay in force after the look and the window
    // are gone.
    qApp->setStyleSheet(QString());
}

ORV_GUI_TEST_MAIN(TestSkinSampler)
#include "tst_skinsampler.moc"
