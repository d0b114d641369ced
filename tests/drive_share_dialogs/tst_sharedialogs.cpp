// The share-link dialog with its link security panel, the collaborate dialog in both modes, and
// the e-mail entry they share: results, signals, events, the panel's place, the collaborators'
// remove action and the language change.

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTextEdit>

#include "dialogdriver.h"
#include "gui/dialogs/dlgcollaborate/collaboratorsdelegate.h"
#include "gui/dialogs/dlgcollaborate/dlgcollaborate.h"
#include "gui/dialogs/dlgcollaborate/dlgcollaboratecontent.h"
#include "gui/dialogs/dlgsharelink/dlgsharelink.h"
#include "gui/dialogs/dlgsharelink/dlgsharelinkcontent.h"
#include "gui/dialogs/orvaddemails.h"
#include "gui/dialogs/orvlinksecuritywidget.h"
#include "gui/orvwidgets/collapsewidget.h"
#include "gui/orvwidgets/infocontainer.h"
#include "gui/orvwidgets/labels/orvelidedbutton.h"
#include "gui/orvwidgets/lineedits/orvlineedit.h"
#include "gui/orvwidgets/lineedits/orvlinkfield.h"
#include "gui/orvwidgets/lineedits/orvpasswordedit.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvdateedit.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "screenshots.h"
#include "settings/settingsmanager.h"
#include "testtranslator.h"
#include "tracking/trackingmanager.h"
#include "trackingrecorder.h"

using namespace gui_test;

namespace {

// Returns the actions of one category in the order they were recorded. An event with another level
// than 5 or with a label replaces the whole result by a single "bad event" entry, so the caller's
// comparison fails and shows which action it was.
QStringList actions(const TrackingRecorder& recorder, const QString& category)
{
    QStringList out;
    for (const TrackedEvent& event : recorder.events()) {
        if (event.category != category)
            continue;
        if (event.level != 5 || !event.label.isEmpty())
            return {QStringLiteral("bad event: ") + event.action};
        out << event.action;
    }
    return out;
}

// The dialog and its side panel as they lie on the screen, into one picture.
void saveWithPanel(QWidget* dialog, QWidget* panel, const QString& name)
{
    // The smallest rectangle around both windows. Subtracting its top left corner turns screen
    // positions into positions in the picture, so the panel keeps its place beside the dialog.
    const QRect area = dialog->frameGeometry().united(panel->frameGeometry());
    QPixmap picture(area.size());
    picture.fill(Qt::white);
    {
        // The inner block ends the painter before the picture is saved.
        QPainter painter(&picture);
        painter.drawPixmap(dialog->pos() - area.topLeft(), dialog->grab());
        painter.drawPixmap(panel->pos() - area.topLeft(), panel->grab());
    }
    QVERIFY(picture.save(screenshotFolder() + QLatin1Char('/') + name + QStringLiteral(".png")));
}

void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// The elided button reacts to the press.
void press(QWidget* widget)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

} // namespace

// Each test gets a newly installed look and a recorder of tracked events. Inner widgets are looked
// up by object name, so renaming one in a dialog breaks the tests that ask for it. Dialogs are
// driven by real mouse and key events and judged by their results, signals, texts and logged
// events.
class TestShareDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emailEntry();
    void linkSecurityStartsClosedWithTheSettingsPassword();
    void linkSecurityControlsFollowTheirOption();
    void optionToggles_data();
    void optionToggles();

    void shareLinkShows();
    void shareLinkLongNameElidedInsideTheQuotes();
    void shareLinkResults_data();
    void shareLinkResults();
    void shareLinkRemoveLinkAndSocialButtons();
    void shareLinkPanelPlacedFollowsAndHides();

    void collaborateModes();
    void collaborateResultsAndRemoveAll();
    void delegateEvents_data();
    void delegateEvents();
    void removeThroughTheView();

    void languageChange();

private:
    GuiTestLook m_look;
    // Lives from init() to cleanup() and is built on the manager that m_look installed.
    TrackingRecorder* m_recorder = nullptr;
};

void TestShareDialogs::init()
{
    m_look.installStandardLookWithSkin();
    m_recorder = new TrackingRecorder(m_look.install(new TrackingManager));
}

void TestShareDialogs::cleanup()
{
    // The recorder goes first, while the tracking manager it was built on is still installed.
    delete m_recorder;
    m_recorder = nullptr;
    m_look.clear();
}

void TestShareDialogs::emailEntry()
{
    OrvAddEmails entry;
    auto* title = namedChild<QLabel>(entry, "m_lblInvitations");
    auto* emails = namedChild<OrvLineEdit>(entry, "m_leEmails");
    auto* message = namedChild<QTextEdit>(entry, "m_teText");
    // The widget has no heading of its own, because its two users set different ones.
    QVERIFY(title->text().isEmpty());
    QCOMPARE(emails->placeholderText(), QStringLiteral("Enter one or more emails separated by comma..."));
    QCOMPARE(message->placeholderText(), QStringLiteral("Email message (optional)"));
    QCOMPARE(emails->height(), 30);
    // Text and translation context are handed over together, not a finished translation, so the
    // heading can follow a later language change, as languageChange() checks.
    entry.setTitle(OrvTrString("Email link", "DlgShareLinkContent"));
    QCOMPARE(title->text(), QStringLiteral("Email link"));
    // Neither split nor checked.
    QTest::keyClicks(emails, QStringLiteral("a@b.c, not an address"));
    QCOMPARE(emails->text(), QStringLiteral("a@b.c, not an address"));
}

void TestShareDialogs::linkSecurityStartsClosedWithTheSettingsPassword()
{
    SettingsManager::setDefaultLinkPassword(QString());
    {
        // The password field is filled when the widget is built. This first widget is gone before
        // the setting changes, and a second one has to be built to show the new value.
        OrvLinkSecurityWidget widget;
        QCOMPARE(widget.size(), QSize(330, 330));
        // Two options are checked at once because there are two independent groups: none or
        // expiration date, and everyone or password.
        QVERIFY(namedChild<QRadioButton>(widget, "m_rbNone")->isChecked());
        QVERIFY(namedChild<QRadioButton>(widget, "m_rbEveryone")->isChecked());
        QVERIFY(!namedChild<OrvDateEdit>(widget, "m_deExpiration")->isEnabled());
        auto* password = namedChild<OrvPasswordEdit>(widget, "m_edtPassword");
        QVERIFY(!password->isEnabled());
        QCOMPARE(password->placeholderText(), QStringLiteral("Password"));
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QCOMPARE(password->text(), QStringLiteral("k7mub529"));
    }
    SettingsManager::setDefaultLinkPassword(QStringLiteral("q4zed771"));
    // Opens the same settings store directly, past SettingsManager, to see what was really
    // written.
    const QVariant stored = QSettings(QSettings::NativeFormat, QSettings::UserScope, SettingsManager::ORGANIZATION_NAME,
                                      SettingsManager::APPLICATION_NAME)
                                .value(QStringLiteral("Drive/DefaultLinkPassword"));
    QVERIFY(stored.isValid());
    QVERIFY(!stored.toByteArray().contains("q4zed771"));
    // The byte search before this would miss text stored as UTF-16, where each of these characters
    // takes two bytes: "ab" in little endian is 61 00 62 00. So the bytes are read as 16-bit units
    // as well, which is why the size is halved.
    QVERIFY(!QString::fromUtf16(reinterpret_cast<const char16_t*>(stored.toByteArray().constData()),
                                stored.toByteArray().size() / 2)
                 .contains(QStringLiteral("q4zed771")));
    OrvLinkSecurityWidget widget;
    QCOMPARE(namedChild<OrvPasswordEdit>(widget, "m_edtPassword")->text(), QStringLiteral("q4zed771"));
    // Building the panel checks options and fills in a password, but none of that is a user's
    // action, so nothing may be logged.
    QVERIFY(m_recorder->events().isEmpty());
}

void TestShareDialogs::linkSecurityControlsFollowTheirOption()
{
    OrvLinkSecurityWidget widget;
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    const QString prefilled = SettingsManager::getDefaultLinkPassword();
    auto* password = namedChild<OrvPasswordEdit>(widget, "m_edtPassword");
    auto* date = namedChild<OrvDateEdit>(widget, "m_deExpiration");
    click(namedChild<QRadioButton>(widget, "m_rbPassword"));
    QVERIFY(password->isEnabled());
    // Enabling the field must leave the prefilled text in place.
    QCOMPARE(password->text(), prefilled);
    password->setText(QStringLiteral("typed"));
    click(namedChild<QRadioButton>(widget, "m_rbEveryone"));
    QVERIFY(!password->isEnabled());
    // Going back to everyone disables the field but does not discard what was typed.
    QCOMPARE(password->text(), QStringLiteral("typed"));
    click(namedChild<QRadioButton>(widget, "m_rbExpiration"));
    QVERIFY(date->isEnabled());
    // Choosing an expiration date belongs to the other group and must not switch the password
    // field on.
    QVERIFY(!password->isEnabled());
    click(namedChild<QRadioButton>(widget, "m_rbNone"));
    QVERIFY(!date->isEnabled());
    // Neither the prefilled nor the typed password may turn up in a logged action. The prefilled
    // one has to be non-empty for this check, since each string contains the empty string.
    for (const TrackedEvent& event : m_recorder->events())
        QVERIFY2(!event.action.contains(QStringLiteral("typed")) && !event.action.contains(prefilled)
                     && !event.label.contains(prefilled),
                 qPrintable(event.action));
}

void TestShareDialogs::optionToggles_data()
{
    // Object names of the radio buttons in the order they are clicked; the second column has the
    // actions expected in the log, in the same order.
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("logged");
    QTest::newRow("expiration date") << QStringList{"m_rbExpiration"}
                                     << QStringList{"Expiration date radio btn selected"};
    QTest::newRow("password") << QStringList{"m_rbPassword"} << QStringList{"Password radio btn selected"};
    QTest::newRow("checked none again: nothing") << QStringList{"m_rbNone"} << QStringList();
    QTest::newRow("checked everyone again: nothing") << QStringList{"m_rbEveryone"} << QStringList();
    // Each of the two clicks changes two buttons, one going on and one going off. That makes four
    // changes but two log entries, as a button that goes off is not logged.
    QTest::newRow("back to none: only the newly checked")
        << QStringList{"m_rbExpiration", "m_rbNone"}
        << QStringList{"Expiration date radio btn selected", "None radio btn selected"};
    // The third click hits a button that is already checked, so it changes nothing and adds no
    // entry.
    QTest::newRow("back to everyone, twice")
        << QStringList{"m_rbPassword", "m_rbEveryone", "m_rbEveryone"}
        << QStringList{"Password radio btn selected", "Everyone radio btn selected"};
}

void TestShareDialogs::optionToggles()
{
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, logged);
    OrvLinkSecurityWidget widget;
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    for (const QString& name : clicks)
        click(namedChild<QRadioButton>(widget, qPrintable(name)));
    // Through actions() this also checks that each entry has level 5 and no label.
    QCOMPARE(actions(*m_recorder, QStringLiteral("OrvLinkSecurityWidget")), logged);
}

void TestShareDialogs::shareLinkShows()
{
    DlgShareLink dialog;
    QCOMPARE(dialog.trackingName(), QStringLiteral("DlgShareLink"));
    DlgShareLinkContent* content = dialog.shareLinkContent();
    QCOMPARE(content->objectName(), QStringLiteral("DlgShareLinkContentClass"));
    QCOMPARE(content->size(), QSize(460, 300));
    // No name yet: no title.
    QVERIFY(dialog.titleText().isEmpty());
    // The name contains markup on purpose: title and label must show the tags as typed.
    dialog.setFileName(QStringLiteral("Holiday <b>photos</b>"));
    QCOMPARE(dialog.titleText(), QStringLiteral("Share link to \"Holiday <b>photos</b>\""));
    auto* name = namedChild<QLabel>(*content, "m_lblFileName");
    QCOMPARE(name->text(), QStringLiteral("\"Holiday <b>photos</b>\""));
    // With its default format a QLabel would recognise the tags and show the name in bold without
    // them.
    QCOMPARE(name->textFormat(), Qt::PlainText);
    QCOMPARE(namedChild<QLabel>(*content, "m_lblLinkTo")->text(), QStringLiteral("Link to"));
    QCOMPARE(namedChild<QLabel>(*content, "m_lblSocial")->text(), QStringLiteral("Social sharing"));
    QCOMPARE(namedChild<OrvElidedButton>(*content, "m_btnEditLink")->text(), QStringLiteral("Edit link security"));
    QCOMPARE(namedChild<OrvButton>(*content, "m_btnRemoveLink")->text(), QStringLiteral("Remove Link"));
    QCOMPARE(namedChild<OrvButton>(*content, "m_btnClose")->text(), QStringLiteral("Close"));
    QCOMPARE(namedChild<OrvButton>(*content, "m_btnSendEmail")->text(), QStringLiteral("Send Email"));
    // A dynamic property that a style sheet can select on; it marks the dialog's main button.
    QCOMPARE(namedChild<OrvButton>(*content, "m_btnSendEmail")->property("class").toString(),
             QStringLiteral("accented_btn"));
    QCOMPARE(namedChild<QLabel>(*content, "m_lblInvitations")->text(), QStringLiteral("Email link"));
    auto* link = namedChild<OrvLinkField>(*content, "m_edtFileLink");
    QCOMPARE(link->text(), QLatin1String(DlgShareLinkContent::SAMPLE_LINK));
    QVERIFY(link->isReadOnly());
    for (const char* button : {"m_btnFacebook", "m_btnTwitter", "m_btnGoogle", "m_btnReddit", "m_btnTumblr",
                               "m_btnLinkedin"}) {
        auto* social = namedChild<QPushButton>(*content, button);
        QCOMPARE(social->size(), QSize(24, 24));
        QVERIFY(social->text().isEmpty());
    }
    // The security panel exists from the start but stays hidden until the edit button is pressed.
    QVERIFY(dialog.infoContainer()->isHidden());

    dialog.show();
    dialog.activateWindow();
    // A widget has the keyboard focus only in an active window, so being exposed is not enough for
    // the check that follows.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // The link has the focus, so all of it is selected.
    QTRY_VERIFY(link->hasFocus());
    QCOMPARE(link->selectedText(), link->text());
    // Emptied first, so the text found afterwards can only come from the copy button.
    QGuiApplication::clipboard()->clear();
    click(link->copyButton());
    QCOMPARE(QGuiApplication::clipboard()->text(), link->text());
    QVERIFY(!saveScreenshot(&dialog, QStringLiteral("dlg_share_link")).isEmpty());
}

void TestShareDialogs::shareLinkLongNameElidedInsideTheQuotes()
{
    DlgShareLink dialog;
    // Shown before the name is set, so that the label already has its laid-out width when the text
    // is shortened to fit.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QString name = QStringLiteral("A very long folder name that never fits into the label of the dialog, "
                                        "not even half of it, report 2024");
    dialog.setFileName(name);
    auto* label = namedChild<QLabel>(*dialog.shareLinkContent(), "m_lblFileName");
    const QString shown = label->text();
    QVERIFY2(shown.startsWith(QStringLiteral("\"A very long")), qPrintable(shown));
    // The cut is made in the name and the quotes are put around the result, giving "A very long…"
    // with its closing quote. Shortening the quoted text as a whole would lose that quote.
    QVERIFY2(shown.endsWith(QStringLiteral("\u2026\"")), qPrintable(shown));
    // One pixel of tolerance for the measured width.
    QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= label->width() + 1);
    QVERIFY(label->geometry().right() <= dialog.shareLinkContent()->width());
    // The frame elides the title, the stored name is whole.
    QCOMPARE(dialog.fileName(), name);
    QVERIFY(dialog.titleText().startsWith(QStringLiteral("Share link to \"A very long")));
}

void TestShareDialogs::shareLinkResults_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::newRow("Send Email") << "m_btnSendEmail" << int(QDialog::Accepted);
    QTest::newRow("Close") << "m_btnClose" << int(QDialog::Rejected);
    // The frame's close button has the same object name as the one in the content. The suffix
    // "@frame" asks for the frame's.
    QTest::newRow("close button") << "m_btnClose@frame" << int(QDialog::Rejected);
}

void TestShareDialogs::shareLinkResults()
{
    QFETCH(QString, button);
    QFETCH(int, result);
    DlgShareLink dialog;
    dialog.setFileName(QStringLiteral("Docs"));
    // exec() does not return until the dialog is closed, so the steps are handed over beforehand
    // and run while it is modal.
    whenModal(&dialog, [&] {
        // Opens the panel first; otherwise the check after exec() that it is hidden would hold
        // without any work by the dialog.
        press(namedChild<OrvElidedButton>(*dialog.shareLinkContent(), "m_btnEditLink"));
        QVERIFY(dialog.infoContainer()->isVisible());
        QWidget* target = nullptr;
        if (button.endsWith(QLatin1String("@frame"))) {
            for (QPushButton* each : dialog.findChildren<QPushButton*>(QStringLiteral("m_btnClose"))) {
                // Tells the two buttons of the same name apart: the one that does not lie inside
                // the content belongs to the frame.
                if (!dialog.shareLinkContent()->isAncestorOf(each))
                    target = each;
            }
        } else {
            target = namedChild<OrvButton>(*dialog.shareLinkContent(), qPrintable(button));
        }
        QVERIFY(target);
        click(target);
    });
    QCOMPARE(dialog.exec(), result);
    QVERIFY(dialog.infoContainer()->isHidden());
}

void TestShareDialogs::shareLinkRemoveLinkAndSocialButtons()
{
    DlgShareLink dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    DlgShareLinkContent* content = dialog.shareLinkContent();
    // Removing the link is left to whoever listens to this signal. The dialog itself neither
    // closes nor finishes.
    QSignalSpy removed(content, &DlgShareLinkContent::btnRemoveLinkClicked);
    QSignalSpy finished(&dialog, &QDialog::finished);
    click(namedChild<OrvButton>(*content, "m_btnRemoveLink"));
    QCOMPARE(removed.count(), 1);
    QVERIFY(dialog.isVisible());
    QCOMPARE(finished.count(), 0);
    const QString clipboard = QStringLiteral("untouched");
    // A known text, so that any write to the clipboard by the buttons below would show.
    QGuiApplication::clipboard()->setText(clipboard);
    for (const char* button : {"m_btnFacebook", "m_btnTwitter", "m_btnGoogle", "m_btnReddit", "m_btnTumblr",
                               "m_btnLinkedin"})
        click(namedChild<QPushButton>(*content, button));
    // The first entry comes from the remove button clicked earlier. The rest must stand in the
    // order of the loop above.
    QCOMPARE(actions(*m_recorder, QStringLiteral("DlgShareLinkContent")),
             (QStringList{"Remove link button clicked", "Facebook button clicked", "Twitter button clicked",
                          "Google button clicked", "Reddit button clicked", "Tumblr button clicked",
                          "Linkedin button clicked"}));
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    QVERIFY(dialog.isVisible());
    QCOMPARE(finished.count(), 0);
}

void TestShareDialogs::shareLinkPanelPlacedFollowsAndHides()
{
    DlgShareLink dialog;
    dialog.setFileName(QStringLiteral("Reports"));
    // The panel opens on the left of the dialog and holds a widget 330 pixels wide, so x = 500
    // leaves room for it on the screen.
    dialog.move(500, 200);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    InfoContainer* panel = dialog.infoContainer();
    auto* edit = namedChild<OrvElidedButton>(*dialog.shareLinkContent(), "m_btnEditLink");
    const auto bodyTopLeft = [&] { return dialog.innerFrame()->mapToGlobal(QPoint(0, 0)); };
    const auto panelTopRight = [&] {
        QWidget* frame = panel->frameWidget();
        // x = width is one pixel past the frame's last column. When this point equals the body's
        // top left corner, the two touch without a gap or an overlap: a frame covering columns 0
        // to 329 gives 330, the body's first column.
        return frame->mapToGlobal(QPoint(frame->width(), 0));
    };
    press(edit);
    QVERIFY(panel->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    // Retried, because the place may be settled only after further events have been handled.
    QTRY_COMPARE(panelTopRight(), bodyTopLeft());
    QCOMPARE(panel->headerLabel()->text(), QStringLiteral("Edit link security"));
    QVERIFY(panel->contentWidget() == dialog.linkSecurityWidget());
    saveWithPanel(&dialog, panel, QStringLiteral("dlg_share_link_security"));

    // Pressed again: logged again, nothing else.
    const QPoint before = panel->pos();
    press(edit);
    QCOMPARE(panel->pos(), before);
    // Both presses count, although the second one found the panel open and did not move it.
    QCOMPARE(m_recorder->count(QStringLiteral("Edit link security button pressed")), 2);

    dialog.move(dialog.pos() + QPoint(40, 30));
    QTRY_COMPARE(panelTopRight(), bodyTopLeft());
    // The panel has to move by the same 40 and 30 pixels as the dialog, not merely end up near it.
    QCOMPARE(panel->pos(), before + QPoint(40, 30));

    // Collapsing hides the panel alone; the dialog stays open.
    click(panel->collapseWidget()->collapseButton());
    QVERIFY(panel->isHidden());
    QVERIFY(dialog.isVisible());

    // Opened again to show that collapsing is not final, and so that there is something to hide
    // when the dialog closes.
    press(edit);
    QVERIFY(panel->isVisible());
    dialog.close();
    QVERIFY(panel->isHidden());
}

void TestShareDialogs::collaborateModes()
{
    DlgCollaborate dialog;
    QCOMPARE(dialog.trackingName(), QStringLiteral("DlgCollaborate"));
    DlgCollaborateContent* content = dialog.collaborateContent();
    QCOMPARE(content->objectName(), QStringLiteral("DlgCollaborateContentClass"));
    QCOMPARE(dialog.mode(), int(DlgCollaborate::EditMode));
    QCOMPARE(content->height(), 320);
    QCOMPARE(content->width(), 470);
    auto* heading = namedChild<QLabel>(*content, "m_lblInvitations");
    QCOMPARE(heading->text(), QStringLiteral("Invite more people"));
    // Without a folder name the title shows empty quotes, unlike the share-link dialog, which then
    // has no title at all.
    QCOMPARE(dialog.titleText(), QStringLiteral("Edit collaborators on \"\""));
    // These two entries are there before anybody calls setCollaborators(); tests that need other
    // names have to set them.
    QCOMPARE(content->collaborators(), (QStringList{"user.one", "user.two"}));
    QCOMPARE(namedChild<OrvButton>(*content, "m_btnSendInvitation")->text(), QStringLiteral("Send Invitation"));
    QCOMPARE(namedChild<OrvElidedButton>(*content, "m_btnRemoveAll")->text(), QStringLiteral("Remove all"));
    dialog.setFolderName(QStringLiteral("Team <i>share</i>"));
    QCOMPARE(dialog.titleText(), QStringLiteral("Edit collaborators on \"Team <i>share</i>\""));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QWidget* list = namedChild<QWidget>(*content, "m_wCollaborators");
    QVERIFY(list->isVisible());
    QVERIFY(!saveScreenshot(&dialog, QStringLiteral("dlg_collaborate_edit")).isEmpty());
    // Taken after the dialog is shown, when its size is settled. It is the reference for both mode
    // changes below.
    const QSize editSize = dialog.size();

    auto* emails = namedChild<OrvLineEdit>(*content, "m_leEmails");
    auto* message = namedChild<QTextEdit>(*content, "m_teText");
    // Typed before the mode changes, to show that the entry widget keeps its contents in both
    // modes.
    QTest::keyClicks(emails, QStringLiteral("x@y.z"));
    QTest::keyClicks(message, QStringLiteral("Have a look"));

    dialog.setMode(DlgCollaborate::InviteMode);
    QCOMPARE(content->height(), 170);
    QCOMPARE(heading->text(), QStringLiteral("Send Invitation"));
    QVERIFY(!list->isVisible());
    QCOMPARE(dialog.titleText(), QStringLiteral("Invite people to collaborate on \"Team <i>share</i>\""));
    // The content shrinks from 320 to 170, so the dialog must lose exactly those 150 pixels and
    // keep its width for frame and header unchanged in height.
    QCOMPARE(dialog.height(), editSize.height() - 150);
    QCOMPARE(emails->text(), QStringLiteral("x@y.z"));
    QCOMPARE(message->toPlainText(), QStringLiteral("Have a look"));
    QVERIFY(!saveScreenshot(&dialog, QStringLiteral("dlg_collaborate_invite")).isEmpty());

    // The current mode again: no title update, no resize.
    dialog.setTitleText(QStringLiteral("marker"));
    const QSize inviteSize = dialog.size();
    // If the call did its work for an unchanged mode, it would build the title anew and the marker
    // would be gone.
    dialog.setMode(DlgCollaborate::InviteMode);
    QCOMPARE(dialog.titleText(), QStringLiteral("marker"));
    QCOMPARE(dialog.size(), inviteSize);

    dialog.setMode(DlgCollaborate::EditMode);
    QCOMPARE(content->height(), 320);
    // Going there and back must give the exact starting size, so no pixels are gained or lost on
    // the way.
    QCOMPARE(dialog.size(), editSize);
    QCOMPARE(emails->text(), QStringLiteral("x@y.z"));
}

void TestShareDialogs::collaborateResultsAndRemoveAll()
{
    DlgCollaborate dialog;
    DlgCollaborateContent* content = dialog.collaborateContent();
    auto* removeAll = namedChild<OrvElidedButton>(*content, "m_btnRemoveAll");
    whenModal(&dialog, [&] {
        press(removeAll);
        QVERIFY(content->collaborators().isEmpty());
        // Nothing left: nothing happens.
        press(removeAll);
        QCOMPARE(content->collaboratorsModel()->rowCount(), 0);
        // Sending is possible with an empty list and no address typed: the dialog checks neither
        // and is accepted.
        click(namedChild<OrvButton>(*content, "m_btnSendInvitation"));
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));

    // The same dialog is run a second time, now with an entry that must still be there after it is
    // rejected.
    content->setCollaborators({QStringLiteral("a.b")});
    whenModal(&dialog, [&] {
        QPushButton* close = nullptr;
        for (QPushButton* each : dialog.findChildren<QPushButton*>(QStringLiteral("m_btnClose")))
            close = each;
        QVERIFY(close);
        click(close);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(content->collaborators(), QStringList{QStringLiteral("a.b")});
}

void TestShareDialogs::delegateEvents_data()
{
    // Steps "p" press / "r" release, then the area ("remove" or "name") and the row.
    QTest::addColumn<QStringList>("steps");
    // The names that remain in the model after all the steps.
    QTest::addColumn<QStringList>("left");
    const QStringList all{"c.zero", "c.one", "c.two"};
    QTest::newRow("press and release on one remove") << QStringList{"p remove 1", "r remove 1"}
                                                      << QStringList{"c.zero", "c.two"};
    QTest::newRow("row 0 too") << QStringList{"p remove 0", "r remove 0"} << QStringList{"c.one", "c.two"};
    // No row is pressed at the start, which is kept as -1. A start value of 0 would make this
    // release look like the end of a click on row 0 and remove it.
    QTest::newRow("bare release on row 0") << QStringList{"r remove 0"} << all;
    QTest::newRow("press outside, release on row 0's remove") << QStringList{"p name 0", "r remove 0"} << all;
    QTest::newRow("press on the name of another row") << QStringList{"p name 2", "r remove 2"} << all;
    // A removal needs press and release on the action of the same row; sliding to another row
    // cancels it, and so does sliding to the name.
    QTest::newRow("press on one remove, release on another") << QStringList{"p remove 1", "r remove 2"} << all;
    QTest::newRow("press on remove, release on the name") << QStringList{"p remove 1", "r name 1"} << all;
    // After the removal c.one has moved up to row 0. The pressed row must be forgotten by then, or
    // the stray release would remove c.one as well.
    QTest::newRow("second bare release after a removal")
        << QStringList{"p remove 0", "r remove 0", "r remove 0"} << QStringList{"c.one", "c.two"};
    // Rows are counted anew after each removal: with c.zero gone, row 1 is c.two, which leaves
    // c.one.
    QTest::newRow("two removals") << QStringList{"p remove 0", "r remove 0", "p remove 1", "r remove 1"}
                                  << QStringList{"c.one"};
}

void TestShareDialogs::delegateEvents()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, left);
    QStringListModel model({QStringLiteral("c.zero"), QStringLiteral("c.one"), QStringLiteral("c.two")});
    CollaboratorsDelegate delegate;
    QCOMPARE(delegate.pressedRow(), -1);
    const int width = 400;
    // The delegate is driven without a view, so the test lays out the rows itself from the size
    // hint. With a height of 27, row 1 covers y = 27 to 53.
    const int rowHeight = delegate.sizeHint(QStyleOptionViewItem(), model.index(0, 0)).height();
    QCOMPARE(rowHeight, 27);
    for (const QString& step : steps) {
        const QStringList parts = step.split(QLatin1Char(' '));
        const int row = parts.at(2).toInt();
        QStyleOptionViewItem option;
        option.rect = QRect(0, row * rowHeight, width, rowHeight);
        const QRect remove = delegate.removeArea(option.rect);
        // The action must lie in the right half of the row. That keeps x = 40, used below as a
        // point on the name, clear of it.
        QVERIFY(remove.right() < width && remove.left() > width / 2);
        const QPoint pos = parts.at(1) == QLatin1String("remove") ? remove.center()
                                                                  : QPoint(40, option.rect.center().y());
        // A release names the left button as its cause but no longer lists it among the buttons
        // held down, as in a real event.
        QMouseEvent event(parts.at(0) == QLatin1String("p") ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease,
                          pos, Qt::LeftButton, parts.at(0) == QLatin1String("p") ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        // The delegate reports each of these events as handled, even those on the name that lead
        // to no removal.
        QVERIFY(delegate.editorEvent(&event, &model, option, model.index(row, 0)));
    }
    QCOMPARE(model.stringList(), left);
    // Every release ends the press.
    if (steps.last().startsWith(QLatin1Char('r')))
        QCOMPARE(delegate.pressedRow(), -1);
}

void TestShareDialogs::removeThroughTheView()
{
    DlgCollaborate dialog;
    DlgCollaborateContent* content = dialog.collaborateContent();
    // The last name is too long for its row. It may be shortened on screen, but the list read back
    // at the end must have it whole.
    content->setCollaborators({QStringLiteral("first.person"), QStringLiteral("second.person"),
                               QStringLiteral("a.collaborator.with.a.name.much.too.long.for.its.row.of.the.list")});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* view = namedChild<QListView>(*content, "m_lvCollaborators");
    // An item view receives its mouse events in the viewport, and visualRect() uses the viewport's
    // coordinates too.
    QWidget* viewport = view->viewport();
    CollaboratorsDelegate* delegate = content->collaboratorsDelegate();
    // Worked out at each call, since the rows below a removed one move up.
    const auto removeOf = [&](int row) {
        return delegate->removeArea(view->visualRect(content->collaboratorsModel()->index(row, 0))).center();
    };
    // Pressed on the name, released on the action: kept.
    const QRect row0 = view->visualRect(content->collaboratorsModel()->index(0, 0));
    // The same rule as in delegateEvents(), now with the positions and events that the real view
    // passes on.
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(row0.left() + 40, row0.center().y()));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, removeOf(0));
    QCOMPARE(content->collaboratorsModel()->rowCount(), 3);
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, removeOf(1));
    QCOMPARE(content->collaborators(),
             (QStringList{"first.person", "a.collaborator.with.a.name.much.too.long.for.its.row.of.the.list"}));
}

void TestShareDialogs::languageChange()
{
    // Both dialogs are built before the translator is installed, so translated texts can only come
    // from their reaction to the language change.
    DlgShareLink share;
    DlgCollaborate collaborate;
    collaborate.setFolderName(QStringLiteral("Team"));
    auto* emails = namedChild<OrvLineEdit>(*share.shareLinkContent(), "m_leEmails");
    auto* message = namedChild<QTextEdit>(*share.shareLinkContent(), "m_teText");
    auto* password = namedChild<OrvPasswordEdit>(*share.linkSecurityWidget(), "m_edtPassword");

    TestTranslator translator;
    // The titles are looked up in the context OrvDlgContainer. The translation has to keep %1,
    // where the folder name goes in.
    translator.add("OrvDlgContainer", "Edit collaborators on \"%1\"", QStringLiteral("Mitarbeiter an \"%1\""));
    translator.add("OrvDlgContainer", "Invite people to collaborate on \"%1\"", QStringLiteral("Einladen zu \"%1\""));
    translator.add("OrvLinkSecurityWidget", "Password", QStringLiteral("Passwort"));
    // The placeholder is put together from two separately translated pieces, which gives
    // "Nachricht (freiwillig)" below.
    translator.add("OrvAddEmails", "Email message", QStringLiteral("Nachricht"));
    translator.add("OrvAddEmails", "optional", QStringLiteral("freiwillig"));
    translator.add("DlgShareLinkContent", "Email link", QStringLiteral("Link senden"));
    translator.add("DlgShareLinkContent", "Close", QStringLiteral("Schließen"));
    translator.add("DlgCollaborateContent", "Invite more people", QStringLiteral("Mehr einladen"));
    translator.add("DlgCollaborateContent", "Send Invitation", QStringLiteral("Einladung"));
    translator.add("DlgShareLink", "Edit link security", QStringLiteral("Sicherheit"));
    translator.install();

    // The dialog has not been shown yet; a hidden one has to follow the change as well.
    QCOMPARE(collaborate.titleText(), QStringLiteral("Mitarbeiter an \"Team\""));
    // Switched while hidden: the title is elided to the header's width once shown.
    collaborate.setMode(DlgCollaborate::InviteMode);
    collaborate.show();
    QVERIFY(QTest::qWaitForWindowExposed(&collaborate));
    QCOMPARE(collaborate.titleText(), QStringLiteral("Einladen zu \"Team\""));
    // The heading now belongs to the invite mode, so it shows the translation of "Send Invitation"
    // and not that of "Invite more people".
    QCOMPARE(namedChild<QLabel>(*collaborate.collaborateContent(), "m_lblInvitations")->text(),
             QStringLiteral("Einladung"));
    QCOMPARE(password->placeholderText(), QStringLiteral("Passwort"));
    QCOMPARE(message->placeholderText(), QStringLiteral("Nachricht (freiwillig)"));
    // No translation was added for this text, so the source text stays.
    QCOMPARE(emails->placeholderText(), QStringLiteral("Enter one or more emails separated by comma..."));
    QCOMPARE(namedChild<QLabel>(*share.shareLinkContent(), "m_lblInvitations")->text(), QStringLiteral("Link senden"));
    QCOMPARE(namedChild<OrvButton>(*share.shareLinkContent(), "m_btnClose")->text(), QStringLiteral("Schließen"));
    QCOMPARE(share.infoContainer()->headerLabel()->text(), QStringLiteral("Sicherheit"));
    // Still no name: still no title.
    QVERIFY(share.titleText().isEmpty());

    // Takes the translator out again; the texts must return to the source language, with the mode
    // and folder name kept.
    translator.install(false);
    QCOMPARE(collaborate.titleText(), QStringLiteral("Invite people to collaborate on \"Team\""));
    QCOMPARE(password->placeholderText(), QStringLiteral("Password"));
}

ORV_GUI_TEST_MAIN(TestShareDialogs)
#include "tst_sharedialogs.moc"
