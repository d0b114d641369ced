/*
 * Exercises pending collaboration invitations from the model up to the tray page. The delegate
 * turns mouse events over a row's two buttons into setData() calls on CoInvitationsModel, where a
 * button state repaints the row and an answer removes it. Panels share one model, installed in
 * initTestCase(), and building a panel refills it with three sample rows, so tests that need their
 * own rows set them after the panels exist or use a local model. Counts take another path:
 * InvitationManager hands the pending number to its main window bar and tray bar, which show, hide
 * and word themselves by it.
 */
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTextDocument>
#include <QtTest>

#include "dialogdriver.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "gui/collaborationinvitations/coinvitationsbar.h"
#include "gui/collaborationinvitations/coinvitationsdelegate.h"
#include "gui/collaborationinvitations/coinvitationswidget.h"
#include "gui/collaborationinvitations/coinvitationswindowtype.h"
#include "gui/collaborationinvitations/invitationmanager.h"
#include "gui/jobsview/pagedrivesync.h"
#include "gui/models/coinvitationsmodel.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/labels/orvelidedbutton.h"
#include "gui/tooltips/tooltipcontainer.h"
#include "screenshots.h"
#include "testtranslator.h"

namespace {

using Role = CoInvitationsModel::Role;

// Every answer and button state the delegate writes, in order.
class RecordingModel : public CoInvitationsModel
{
public:
    // Notes the value before passing the call on, so the base class still removes rows and stores
    // states as usual. Answers and states go to separate lists; the order between the two kinds is
    // not kept.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role == AnswerRole)
            answers << value.toString();
        else if (role == ButtonStateRole)
            states << value.toString();
        return CoInvitationsModel::setData(index, value, role);
    }
    QStringList answers;
    QStringList states;
};

// Gives every invitation the same folder, so the tests tell rows apart by inviter alone.
CoInvitationDataList invitations(const QStringList& inviters)
{
    CoInvitationDataList list;
    for (const QString& inviter : inviters)
        list << CoInvitationData(inviter, QStringLiteral("Team"));
    return list;
}

// Takes the names from the stored data instead of the row text, so checks on which rows are left
// do not depend on wording or translation.
QStringList inviters(const CoInvitationsModel& model)
{
    QStringList names;
    for (const CoInvitationData& invitation : model.invitations())
        names << invitation.getInviter();
    return names;
}

// Parses the HTML as a rich text view would: escaped characters come back as themselves, while
// markup that slipped through would vanish from the result.
QString plainText(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

// cacheKey() identifies the shared pixmap data, not its pixels, so this holds when the label was
// given that pixmap or a copy of it, and fails for an equal picture loaded separately. Null
// pixmaps are ruled out first, otherwise two empty ones would match.
bool pixmapIs(const QLabel* label, const QPixmap& pixmap)
{
    return !pixmap.isNull() && label->pixmap(Qt::ReturnByValue).cacheKey() == pixmap.cacheKey();
}

} // namespace

class TestCoInvitations : public QObject
{
    Q_OBJECT
    gui_test::GuiTestLook m_look;
    // The model that the panels pick up by themselves; null until initTestCase() has run.
    CoInvitationsModel* m_model = nullptr;

private slots:
    void initTestCase()
    {
        m_look.installStandardLookWithSkin();
        m_model = m_look.install(new CoInvitationsModel);
    }

    void removeRowsSkipsOutside_data();
    void removeRowsSkipsOutside();
    void setDataRoles();
    void rowTextIsEscaped();
    void rowTemplateRetranslates();
    void buttonGeometry_data();
    void buttonGeometry();
    void delegateEvents_data();
    void delegateEvents();
    void panelsShareTheModel();
    void clicksInTheList();
    void footerButtonsEmit();
    void barKinds();
    void countTexts();
    void languageChangeUsesManagerCount();
    void popupOpensAndCloses();
    void trayPageBorrowsTheBar();
};

void TestCoInvitations::removeRowsSkipsOutside_data()
{
    // The rows asked for are cut down to those that exist. Row -1 with count 2 means rows -1 and
    // 0, so "a" alone goes; row 2 with count 5 means 2 to 6, so "c" alone goes.
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("left");
    const QStringList abc{"a", "b", "c"};
    QTest::newRow("middle") << 1 << 1 << QStringList{"a", "c"};
    QTest::newRow("past the end") << 2 << 5 << QStringList{"a", "b"};
    QTest::newRow("before the start") << -1 << 2 << QStringList{"b", "c"};
    QTest::newRow("wholly outside") << 3 << 1 << abc;
    // 1 + INT_MAX does not fit in an int, so the end of the range must not be computed by plain
    // addition.
    QTest::newRow("huge count") << 1 << INT_MAX << QStringList{"a"};
    QTest::newRow("all") << 0 << 3 << QStringList();
}

void TestCoInvitations::removeRowsSkipsOutside()
{
    QFETCH(int, row);
    QFETCH(int, count);
    QFETCH(QStringList, left);
    CoInvitationsModel model;
    model.setModelData(invitations({"a", "b", "c"}));
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    // The call succeeds even if no row lies in the range.
    QVERIFY(model.removeRows(row, count));
    QCOMPARE(inviters(model), left);
    // The rows leave as one block with a single signal, and a call that removes nothing stays
    // silent.
    QCOMPARE(removed.count(), left.size() == 3 ? 0 : 1);
}

void TestCoInvitations::setDataRoles()
{
    CoInvitationsModel model;
    model.setModelData(invitations({"a", "b", "c", "d", "e"}));
    // The invalid index is refused for writing and reads as an invalid QVariant.
    QVERIFY(!model.setData(QModelIndex(), 0, Role::AnswerRole));
    QVERIFY(!model.data(QModelIndex(), Role::TextRole).isValid());
    // Any value answers the invitation.
    for (const QVariant& value : {QVariant(0), QVariant(1), QVariant(QStringLiteral("x")), QVariant()})
        QVERIFY(model.setData(model.index(0), value, Role::AnswerRole));
    // Four answers, each given to row 0, took away a to d one after the other, so the value, even
    // an invalid one, plays no part in the removal.
    QCOMPARE(inviters(model), QStringList{"e"});

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(model.setData(model.index(0), 2, Role::ButtonStateRole));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model.data(model.index(0), Role::ButtonStateRole).toInt(), 2);
    // Writing the state a row already has returns false and emits nothing, so repeated mouse moves
    // over a button cause no extra repaints.
    QVERIFY(!model.setData(model.index(0), 2, Role::ButtonStateRole));
    QCOMPARE(changed.count(), 1);
    QVERIFY(model.setData(model.index(0), 0, Role::ButtonStateRole));
    QCOMPARE(changed.count(), 2);
    // Other roles: accepted, nothing changes.
    QVERIFY(model.setData(model.index(0), QStringLiteral("z"), Qt::DisplayRole));
    QCOMPARE(inviters(model), QStringList{"e"});
    QVERIFY(!model.data(model.index(0), Qt::DisplayRole).isValid());
    // An index kept past its row's removal reads as nothing.
    const QModelIndex stale = model.index(0);
    // Answering the last row leaves the model empty while stale still says row 0. A plain
    // QModelIndex is not updated, so data() has to compare the row with the current count.
    model.setData(stale, 0, Role::AnswerRole);
    QVERIFY(!model.data(stale, Role::TextRole).isValid());
    QVERIFY(!model.data(stale, Role::ButtonStateRole).isValid());
}

void TestCoInvitations::rowTextIsEscaped()
{
    CoInvitationsModel model;
    // Both names carry markup, and the inviter also holds a place marker. The marker must survive
    // the filling of the sentence and not be replaced by the folder name.
    model.setModelData({CoInvitationData(QStringLiteral("<i>x</i> %2"), QStringLiteral("<img src=\"/etc/x\"> & co"))});
    const QString html = model.data(model.index(0), Role::TextRole).toString();
    // The bold tag comes from the template and stays markup, while the inviter's own tag is
    // escaped.
    QVERIFY(html.startsWith(QStringLiteral("<b>&lt;i&gt;")));
    QCOMPARE(plainText(html),
             QStringLiteral("<i>x</i> %2 invited you to collaborate on folder <img src=\"/etc/x\"> & co"));
}

void TestCoInvitations::rowTemplateRetranslates()
{
    CoInvitationsModel model;
    model.setModelData(invitations({"ann"}));
    TestTranslator translator;
    // The context is the base class name QAbstractListModel; under any other context the model
    // would not find the translation.
    translator.add("QAbstractListModel", "<b>%1</b> invited you to collaborate on folder <b>%2</b>",
                   QStringLiteral("%1 lädt Sie zu %2 ein"));
    translator.install();
    // Installing a translator does not reach the model by itself: it keeps the sentence it looked
    // up earlier until retranslate() is called.
    QCOMPARE(model.data(model.index(0), Role::TextRole).toString(),
             QStringLiteral("<b>ann</b> invited you to collaborate on folder <b>Team</b>"));
    model.retranslate();
    QCOMPARE(model.data(model.index(0), Role::TextRole).toString(), QStringLiteral("ann lädt Sie zu Team ein"));
    translator.install(false);
    model.retranslate();
}

void TestCoInvitations::buttonGeometry_data()
{
    QTest::addColumn<int>("windowType");
    QTest::addColumn<QRect>("row");
    QTest::addColumn<QRect>("accept");
    QTest::addColumn<QRect>("decline");
    QTest::addColumn<int>("footerRight");
    // -1: as built, setWindowType() never called.
    QTest::newRow("main window as built") << -1 << QRect(0, 0, 570, 50) << QRect(370, 13, 85, 25)
                                          << QRect(465, 13, 85, 25) << 25;
    QTest::newRow("second row") << -1 << QRect(0, 50, 570, 50) << QRect(370, 63, 85, 25) << QRect(465, 63, 85, 25)
                                << 25;
    // A height of 51 leaves 26 px around the 25 px button, so it starts 13 below the row's top, at
    // 10 + 13 = 23. A height of 50 leaves 25 and gives the same 13.
    QTest::newRow("odd height") << -1 << QRect(0, 10, 570, 51) << QRect(370, 23, 85, 25) << QRect(465, 23, 85, 25)
                                << 25;
    // The x positions follow from the row's width alone, so a row that starts at 30 has its
    // buttons in the same place.
    QTest::newRow("left edge ignored") << -1 << QRect(30, 0, 570, 50) << QRect(370, 13, 85, 25)
                                       << QRect(465, 13, 85, 25) << 25;
    QTest::newRow("main window") << int(co_invitations::MainWindowType) << QRect(0, 0, 570, 50)
                                 << QRect(370, 13, 85, 25) << QRect(465, 13, 85, 25) << 25;
    // The tray type has an inset of 40 instead of 20: 580 - 40 - 85 = 455. The footer margin is 5
    // more than the inset for both known types.
    QTest::newRow("tray window") << int(co_invitations::TrayWindow) << QRect(0, 0, 580, 50)
                                 << QRect(360, 13, 85, 25) << QRect(455, 13, 85, 25) << 45;
    // An unknown type has no inset, so Decline ends at the row's right edge: 485 + 85 = 570.
    QTest::newRow("unknown type") << 7 << QRect(0, 0, 570, 50) << QRect(390, 13, 85, 25) << QRect(485, 13, 85, 25)
                                  << 0;
}

void TestCoInvitations::buttonGeometry()
{
    QFETCH(int, windowType);
    QFETCH(QRect, row);
    QFETCH(QRect, accept);
    QFETCH(QRect, decline);
    QFETCH(int, footerRight);
    CoInvitationsWidget panel;
    if (windowType >= 0)
        panel.setWindowType(windowType);
    const CoInvitationsDelegate* delegate = panel.delegate();
    QCOMPARE(delegate->acceptButtonRect(row), accept);
    QCOMPARE(delegate->declineButtonRect(row), decline);
    // QRect::right() is the last pixel inside the rectangle, hence the - 1: 570 - 20 - 1 = 549 =
    // 465 + 85 - 1.
    QCOMPARE(decline.right(), row.width() - delegate->rightInset() - 1);
    QCOMPARE(panel.footerLayout()->contentsMargins(), QMargins(0, 4, footerRight, 4));
    // The text's area keeps the width computed with the first inset: 570 - 70 - 230.
    QCOMPARE(delegate->textWidth(QRect(0, 0, 570, 50)), 270);
}

void TestCoInvitations::delegateEvents_data()
{
    // Each word of a sequence is an action letter followed by a target letter. In the results,
    // answer 0 is accept and 1 is decline; state 1 is pressed, 2 hovered and 0 neither.
    QTest::addColumn<QString>("sequence");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("states");
    // p press, d double click, r release, m move, R right press; on a accept, x decline, o the text.
    QTest::newRow("accept") << "pa ra" << QStringList{"0"} << QStringList{"1", "0"};
    // An answer needs press and release on the same button. The release puts the state back to 0
    // either way, as the two crossed cases show.
    QTest::newRow("decline") << "px rx" << QStringList{"1"} << QStringList{"1", "0"};
    QTest::newRow("accept released on decline") << "pa rx" << QStringList() << QStringList{"1", "0"};
    QTest::newRow("decline released on accept") << "px ra" << QStringList() << QStringList{"1", "0"};
    QTest::newRow("press on the text") << "po ra" << QStringList() << QStringList{"0", "0"};
    QTest::newRow("release without press") << "ra" << QStringList() << QStringList{"0"};
    // Qt sends the second press of a quick pair as a double click, so that event has to arm the
    // button just like a press.
    QTest::newRow("double click") << "da ra" << QStringList{"0"} << QStringList{"1", "0"};
    QTest::newRow("hover a button") << "ma" << QStringList() << QStringList{"2"};
    QTest::newRow("hover the text") << "mo" << QStringList() << QStringList{"0"};
    // While a button is pressed, moves write no state at all; otherwise the 2 and 0 of hovering
    // would appear between press and release.
    QTest::newRow("moves while held") << "pa mx mo ra" << QStringList{"0"} << QStringList{"1", "0"};
    QTest::newRow("right button") << "Ra" << QStringList() << QStringList();
}

void TestCoInvitations::delegateEvents()
{
    QFETCH(QString, sequence);
    RecordingModel model;
    model.setModelData(invitations({"a", "b", "c"}));
    CoInvitationsDelegate delegate;
    QStyleOptionViewItem option;
    // The second row of a list, so a delegate that ignored the row's top would miss the buttons,
    // which start at y = 63.
    option.rect = QRect(0, 50, 570, 50);
    const QModelIndex index = model.index(1);
    // The hit points come from the delegate's own rectangles, so this test follows changes of the
    // layout; buttonGeometry() pins the numbers.
    const QHash<QChar, QPoint> at{{'a', delegate.acceptButtonRect(option.rect).center()},
                                  {'x', delegate.declineButtonRect(option.rect).center()},
                                  {'o', QPoint(100, 75)}};
    for (const QString& step : sequence.split(' ')) {
        const QPoint pos = at.value(step.at(1));
        QEvent::Type type = QEvent::MouseButtonPress;
        Qt::MouseButton button = Qt::LeftButton;
        // The letter p needs no case, because type and button already start as a left press.
        switch (step.at(0).toLatin1()) {
        case 'd': type = QEvent::MouseButtonDblClick; break;
        case 'r': type = QEvent::MouseButtonRelease; break;
        case 'm': type = QEvent::MouseMove; button = Qt::NoButton; break;
        case 'R': button = Qt::RightButton; break;
        default: break;
        }
        // Moves report no held button here even between press and release, so the delegate has to
        // remember the press itself.
        QMouseEvent event(type, pos, button, type == QEvent::MouseMove ? Qt::NoButton : button, Qt::NoModifier);
        delegate.editorEvent(&event, &model, option, index);
    }
    QTEST(model.answers, "answers");
    QTEST(model.states, "states");
    // Each recorded answer must really have removed a row, and nothing else may do so.
    QCOMPARE(model.rowCount(), 3 - model.answers.size());
    // After any release no button may stay marked as pressed. The letter r is case sensitive, so
    // the right press alone is not covered.
    QVERIFY(!sequence.contains('r') || delegate.pressedRect().isNull());
}

void TestCoInvitations::panelsShareTheModel()
{
    // Nothing has filled the model in this test; the three rows come from building the panel.
    CoInvitationsWidget first;
    QCOMPARE(m_model->rowCount(), 3);
    QCOMPARE(first.listView()->model(), m_model);
    const QString text = m_model->data(m_model->index(0), Role::TextRole).toString();
    QCOMPARE(plainText(text), QStringLiteral("someone@example.com invited you to collaborate on folder Shared Folder"));
    for (int row = 1; row < 3; ++row)
        QCOMPARE(m_model->data(m_model->index(row), Role::TextRole).toString(), text);
    // One row is left before the second panel is built, and the count is 3 afterwards, not 4: the
    // sample rows replace the old content.
    m_model->removeRows(0, 2);
    CoInvitationsWidget second;
    QCOMPARE(m_model->rowCount(), 3);
    QCOMPARE(second.listView()->model(), m_model);
}

void TestCoInvitations::clicksInTheList()
{
    CoInvitationsWidget first;
    CoInvitationsWidget second;
    for (CoInvitationsWidget* panel : {&first, &second}) {
        panel->setFixedSize(570, 189);
        panel->show();
        // The rows' rectangles are asked from the list below, so the panels have to be on screen
        // and laid out first.
        QVERIFY(QTest::qWaitForWindowExposed(panel));
    }
    // Has to come after both panels are built, since each construction puts the sample rows back
    // into the shared model.
    OrvDeskCore::instance()->setCoInvitationsModelData(invitations({"a", "b", "c"}));
    QListView* list = first.listView();
    QWidget* viewport = list->viewport();
    CoInvitationsDelegate* delegate = first.delegate();
    // The rectangle is computed anew at each call, because rows move up when one above them is
    // answered.
    const auto acceptOf = [&](int row) { return delegate->acceptButtonRect(list->visualRect(m_model->index(row))); };
    const auto declineOf = [&](int row) { return delegate->declineButtonRect(list->visualRect(m_model->index(row))); };
    // Builds events as Qt reports them while the left button is down: a move names no button of
    // its own but lists the left one as held, and a release no longer lists it.
    const auto held = [viewport](QEvent::Type type, const QPoint& pos) {
        gui_test::sendMouse(viewport, type, pos, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton);
    };

    // A press on Accept released on Decline answers nothing and clears the pressed look.
    held(QEvent::MouseButtonPress, acceptOf(0).center());
    QCOMPARE(m_model->data(m_model->index(0), Role::ButtonStateRole).toInt(), 1);
    held(QEvent::MouseMove, declineOf(0).center());
    held(QEvent::MouseButtonRelease, declineOf(0).center());
    QCOMPARE(inviters(*m_model), (QStringList{"a", "b", "c"}));
    QVERIFY(delegate->pressedRect().isNull());
    QCOMPARE(m_model->data(m_model->index(0), Role::ButtonStateRole).toInt(), 0);

    // The hovered button stays while a button is held.
    gui_test::sendMouse(viewport, QEvent::MouseMove, acceptOf(0).center(), Qt::NoButton, Qt::NoButton);
    // This move lists no held button, so it counts as hovering and gives the row state 2.
    QCOMPARE(delegate->hoverRect(), acceptOf(0));
    QCOMPARE(m_model->data(m_model->index(0), Role::ButtonStateRole).toInt(), 2);
    held(QEvent::MouseButtonPress, acceptOf(0).center());
    held(QEvent::MouseMove, declineOf(0).center());
    QCOMPARE(delegate->hoverRect(), acceptOf(0));
    // Released on another row: the list never tells the delegate, the panel ends the press.
    held(QEvent::MouseButtonRelease, acceptOf(2).center());
    QVERIFY(delegate->pressedRect().isNull());
    QCOMPARE(m_model->data(m_model->index(0), Role::ButtonStateRole).toInt(), 0);
    QCOMPARE(m_model->rowCount(), 3);

    // Accept on row 1 removes it from every panel; the rows below move up.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, acceptOf(1).center());
    QCOMPARE(inviters(*m_model), (QStringList{"a", "c"}));
    QCOMPARE(second.listView()->model()->rowCount(), 2);
    // Read through the second panel, which received no click: c has moved to row 1 there as well.
    QVERIFY(second.listView()->model()->index(1, 0).data(Role::TextRole).toString().contains("<b>c</b>"));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, declineOf(1).center());
    QCOMPARE(inviters(*m_model), QStringList{"a"});
    // A press released below the last row is ended as well.
    held(QEvent::MouseButtonPress, acceptOf(0).center());
    held(QEvent::MouseButtonRelease, QPoint(10, 150));
    QVERIFY(delegate->pressedRect().isNull());
    QCOMPARE(m_model->rowCount(), 1);

    // New rows under a resting pointer give the picture one row with a hovered button.
    OrvDeskCore::instance()->setCoInvitationsModelData(invitations({"ann@example.com", "bob@example.com"}));
    gui_test::sendMouse(viewport, QEvent::MouseMove, acceptOf(1).center(), Qt::NoButton, Qt::NoButton);
    QVERIFY(!gui_test::saveScreenshot(&first, QStringLiteral("co_invitations_list")).isEmpty());
}

void TestCoInvitations::footerButtonsEmit()
{
    CoInvitationsWidget panel;
    QSignalSpy acceptAll(&panel, &CoInvitationsWidget::acceptAllClicked);
    QSignalSpy declineAll(&panel, &CoInvitationsWidget::declineAllClicked);
    QCOMPARE(panel.acceptAllButton()->text(), QStringLiteral("Accept All"));
    QCOMPARE(panel.declineAllButton()->text(), QStringLiteral("Decline All"));
    // A press without a release is enough to emit the signal, unlike the buttons inside the rows.
    QTest::mousePress(panel.acceptAllButton(), Qt::LeftButton);
    QCOMPARE(acceptAll.count(), 1);
    QCOMPARE(declineAll.count(), 0);
    QTest::mousePress(panel.declineAllButton(), Qt::LeftButton);
    QCOMPARE(declineAll.count(), 1);
    // Answering everything is not built: the rows stay.
    QCOMPARE(m_model->rowCount(), 3);
}

void TestCoInvitations::barKinds()
{
    CoInvitationsBar tray(co_invitations::TrayWindow);
    CoInvitationsBar main(co_invitations::MainWindowType);
    for (CoInvitationsBar* bar : {&tray, &main}) {
        // A new bar stays hidden and without text until it is given a count.
        QVERIFY(bar->isHidden());
        QVERIFY(bar->isCheckable());
        QVERIFY(!bar->isChecked());
        QCOMPARE(bar->minimumHeight(), 35);
        QCOMPARE(bar->maximumHeight(), 35);
        QCOMPARE(bar->layout()->contentsMargins(), QMargins(10, 10, 20, 10));
        QCOMPARE(bar->textLabel()->text(), QString());
    }
    // The tray bar has neither a pop-up nor a panel of its own, so callers must expect null from
    // both getters.
    QVERIFY(!tray.popup());
    QVERIFY(!tray.invitationsWidget());
    QCOMPARE(tray.viewAllLabel()->text(), QString());
    QVERIFY(pixmapIs(tray.frontArrowLabel(), tray.collapsedArrow()));
    // Checking the bar is what turns the arrow. The tray bar draws it on the front label, the main
    // window bar on the back one.
    tray.setChecked(true);
    QVERIFY(pixmapIs(tray.frontArrowLabel(), tray.expandedArrow()));
    tray.setChecked(false);
    QVERIFY(pixmapIs(tray.frontArrowLabel(), tray.collapsedArrow()));

    QVERIFY(main.popup());
    // The arrow label is the pop-up's parent, so the pop-up is destroyed together with it.
    QCOMPARE(main.popup()->parentWidget(), main.backArrowLabel());
    QCOMPARE(main.popup()->contentWidget(), main.invitationsWidget());
    QCOMPARE(main.invitationsWidget()->size(), QSize(570, 189));
    QCOMPARE(main.viewAllLabel()->text(), QStringLiteral("View All"));
    QVERIFY(main.viewAllLabel()->font().bold());
    QVERIFY(pixmapIs(main.backArrowLabel(), main.collapsedArrow()));
    QVERIFY(main.frontArrowLabel()->pixmap(Qt::ReturnByValue).isNull());
}

void TestCoInvitations::countTexts()
{
    CoInvitationsBar bar(co_invitations::MainWindowType);
    // The count also picks the word: 1 gives Invite, 3 gives Invites. Any count above 0 here shows
    // the bar.
    bar.setCount(1);
    QVERIFY(!bar.isHidden());
    QCOMPARE(bar.textLabel()->text(), QStringLiteral("(1) Pending Invite for Collaboration"));
    bar.setCount(3);
    QCOMPARE(bar.textLabel()->text(), QStringLiteral("(3) Pending Invites for Collaboration"));
    // Zero hides the bar and leaves the old text in place, so the text alone does not tell the
    // current count.
    bar.setCount(0);
    QVERIFY(bar.isHidden());
    QCOMPARE(bar.textLabel()->text(), QStringLiteral("(3) Pending Invites for Collaboration"));
}

void TestCoInvitations::languageChangeUsesManagerCount()
{
    // The core has no main window here: the badge is skipped.
    InvitationManager* manager = m_look.install(new InvitationManager);
    // An unknown window type gives null, not a bar of some default kind.
    QVERIFY(!manager->getCoInvitationsBar(5));
    CoInvitationsBar* main = manager->getCoInvitationsBar(co_invitations::MainWindowType);
    CoInvitationsBar* tray = manager->getCoInvitationsBar(co_invitations::TrayWindow);
    QVERIFY(main && tray && main != tray);
    QVERIFY(main->isHidden() && tray->isHidden());
    // One call updates both bars, so main window and tray cannot show different counts.
    manager->setPendingCount(2);
    QCOMPARE(manager->pendingCount(), 2);
    QCOMPARE(tray->textLabel()->text(), QStringLiteral("(2) Pending Invites for Collaboration"));
    QVERIFY(!main->isHidden() && !tray->isHidden());
    // A negative count is stored as 0 and hides the bars.
    manager->setPendingCount(-4);
    QCOMPARE(manager->pendingCount(), 0);
    QVERIFY(main->isHidden() && tray->isHidden());
    // The singular is set before the translator goes in, so the translated plural form is tested
    // as well.
    manager->setPendingCount(1);

    TestTranslator translator;
    // The source text is the whole template with its plural part. With a count of 1 the translated
    // template yields "1 Einladung"; a larger one would pick Einladungen.
    translator.add("CoInvitationsBar", "(%1) Pending {/%1/Invites|Invite/} for Collaboration",
                   QStringLiteral("%1 {/%1/Einladungen|Einladung/}"));
    translator.add("CoInvitationsBar", "View All", QStringLiteral("Alle"));
    translator.install();
    for (CoInvitationsBar* bar : {main, tray}) {
        // No count is set after the translation, so each bar has to rebuild its text from the
        // number the manager holds.
        QCOMPARE(bar->textLabel()->text(), QStringLiteral("1 Einladung"));
        // The language change writes this label on the tray bar too, where it is empty at first,
        // as barKinds() shows.
        QCOMPARE(bar->viewAllLabel()->text(), QStringLiteral("Alle"));
    }
    translator.install(false);
    QCOMPARE(tray->textLabel()->text(), QStringLiteral("(1) Pending Invite for Collaboration"));
    QCOMPARE(tray->viewAllLabel()->text(), QStringLiteral("View All"));
}

void TestCoInvitations::popupOpensAndCloses()
{
    QWidget host;
    host.setGeometry(20, 20, 700, 320);
    auto* layout = new QHBoxLayout(&host);
    // Keeps the bar at the top of the window, which leaves the area around (650, 300) free for the
    // click outside.
    layout->setAlignment(Qt::AlignTop);
    auto* bar = new CoInvitationsBar(co_invitations::MainWindowType, &host);
    layout->addWidget(bar);
    bar->setCount(3);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QVERIFY(!gui_test::saveScreenshot(&host, QStringLiteral("co_invitations_bar")).isEmpty());
    TooltipContainer* popup = bar->popup();
    QLabel* arrow = bar->backArrowLabel();
    // Without a main window the kit has no bounds to keep the pop-up in.
    popup->setKeepInsideBounds(false);

    // A click checks the bar, and being checked is what opens the pop-up; setChecked(true) further
    // down does the same without a mouse.
    QTest::mouseClick(bar, Qt::LeftButton);
    QVERIFY(bar->isChecked());
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    QVERIFY(pixmapIs(arrow, bar->expandedArrow()));
    // Below the arrow label, touching it.
    QCOMPARE(popup->geometry().top(), arrow->mapToGlobal(QPoint(0, arrow->height())).y());
    QCOMPARE(bar->invitationsWidget()->size(), QSize(570, 189));

    QTest::keyClick(popup, Qt::Key_Escape);
    QTRY_VERIFY(!popup->isVisible());
    // Closing the pop-up from its own side must also uncheck the bar, or the next click would
    // uncheck it instead of opening the pop-up again.
    QVERIFY(!bar->isChecked());
    QVERIFY(pixmapIs(arrow, bar->collapsedArrow()));

    bar->setChecked(true);
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    // Confirms that Qt treats this window as the active pop-up before the press outside is sent.
    QCOMPARE(QApplication::activePopupWidget(), popup);
    // Through the window system, as a real click elsewhere in the window arrives.
    QTest::mousePress(host.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(650, 300));
    QTRY_VERIFY(!popup->isVisible());
    QVERIFY(!bar->isChecked());
    QVERIFY(pixmapIs(arrow, bar->collapsedArrow()));
    // Completes the press above, so no mouse button is left down for the next step.
    QTest::mouseRelease(host.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(650, 300));

    // A release outside the checked bar unchecks it.
    bar->setChecked(true);
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    // The position is 5 px past the bar's right edge but the event goes to the bar, as happens
    // when a press on it is released elsewhere.
    gui_test::sendMouse(bar, QEvent::MouseButtonRelease, QPoint(bar->width() + 5, 5), Qt::LeftButton, Qt::NoButton);
    QVERIFY(!bar->isChecked());
    QVERIFY(pixmapIs(arrow, bar->collapsedArrow()));
    popup->hide();
}

void TestCoInvitations::trayPageBorrowsTheBar()
{
    // A reference to the core's own pointer: assigning to it swaps the manager that the page
    // finds. The old value is kept and put back at the end.
    InvitationManager*& slot = OrvDeskCoreTestAccess::slotOf<InvitationManager>();
    InvitationManager* before = slot;
    auto* manager = new InvitationManager;
    slot = manager;
    CoInvitationsBar* bar = manager->getCoInvitationsBar(co_invitations::TrayWindow);
    {
        // The page lives in this inner block so that its destruction, with the bar inside, happens
        // while the manager still exists.
        PageDriveSync page;
        page.attachCoInvitationsBar();
        // Attaching makes the page the bar's parent, and with that its owner, and puts the bar
        // first in the layout.
        QCOMPARE(bar->parentWidget(), &page);
        QCOMPARE(page.layout()->indexOf(bar), 0);
        QSignalSpy clicked(&page, &PageDriveSync::coInvBarClicked);
        bar->setChecked(true);
        bar->setChecked(false);
        // Both changes are passed on, each with the new checked state as its argument.
        QCOMPARE(clicked.count(), 2);
        QCOMPARE(clicked.at(0).at(0).toBool(), true);
        QCOMPARE(clicked.at(1).at(0).toBool(), false);
    }
    // The page took the bar with it: the manager forgets it instead of deleting it again.
    QVERIFY(!manager->getCoInvitationsBar(co_invitations::TrayWindow));
    // With the tray bar gone, a new count must still reach the main window bar without touching
    // the deleted one.
    manager->setPendingCount(2);
    QVERIFY(!manager->getCoInvitationsBar(co_invitations::MainWindowType)->isHidden());
    // The slot is restored before the delete, so the core does not hold a pointer to a destroyed
    // manager.
    slot = before;
    delete manager;
}

ORV_GUI_TEST_MAIN(TestCoInvitations)
#include "tst_coinvitations.moc"
