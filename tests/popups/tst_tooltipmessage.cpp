/*
 * Checks the message block shown inside tooltips: what its type does to style classes and icon,
 * how its two texts are laid out, and that a clicked link comes out as a signal. The tests set a
 * type and texts, then look at the inner labels, which they find by object name. The skin manager
 * is shared, and one test emits its skinChanged() signal by hand.
 */
#include <QLabel>
#include <QLayout>
#include <QSignalSpy>
#include <QTest>

#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"
#include "gui/tooltips/tooltipcontainer.h"
#include "gui/tooltips/tooltipmessage.h"
#include "guitestapp.h"
#include "guitestlook.h"

using namespace gui_test;

class TestTooltipMessage : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_look.installStandardLookWithSkin(); }
    void cleanup() { m_look.clear(); }

    void types_data();
    void types();
    void otherTypeKeepsIcon();
    void skinChangeReappliesStyle();
    void descriptionWrapsMessageDoesNot();
    void linkReachesSignal();

private:
    static QLabel* child(TooltipMessage& message, const char* name)
    {
        // findChild() returns null when no label has that object name, and the tests use the
        // result directly, so the names passed must match those in the message.
        return message.findChild<QLabel*>(QLatin1String(name));
    }
    GuiTestLook m_look;
};

void TestTooltipMessage::types_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("cssClass");
    QTest::addColumn<bool>("icon");
    QTest::newRow("plain") << 0 << "orv_text" << false;
    QTest::newRow("warning") << 1 << "orv_lighter_red" << true;
    QTest::newRow("success") << 2 << "orv_lighter_green" << true;
    // A type outside 0 to 2 still sets the class of the message text, but to an empty string.
    QTest::newRow("other") << 5 << "" << false;
}

void TestTooltipMessage::types()
{
    QFETCH(int, type);
    QFETCH(QString, cssClass);
    QFETCH(bool, icon);
    TooltipMessage message;
    // No style before a type is set.
    QVERIFY(!child(message, "m_lblMessage")->property("class").isValid());
    message.setType(type);
    QCOMPARE(message.type(), type);
    QCOMPARE(child(message, "m_lblMessage")->property("class").toString(), cssClass);
    QCOMPARE(child(message, "m_lblDesc")->property("class").toString(), QStringLiteral("orv_text"));
    // The message is new for each row, so a null pixmap means that this type set no icon. The
    // label keeps its 15 x 15 size even then, which holds the layout steady.
    const QPixmap pixmap = child(message, "m_lblIcon")->pixmap(Qt::ReturnByValue);
    QCOMPARE(!pixmap.isNull(), icon);
    if (icon)
        QCOMPARE(pixmap.size(), QSize(15, 15));
    QCOMPARE(child(message, "m_lblIcon")->size(), QSize(15, 15));
    QCOMPARE(message.width(), 145);
}

void TestTooltipMessage::otherTypeKeepsIcon()
{
    TooltipMessage message;
    message.setType(1);
    // cacheKey() identifies a pixmap's contents, so equal keys mean the icon was left in place.
    // Type 0 sets none of its own and must not clear the one from type 1, while type 2 replaces
    // it.
    const qint64 warning = child(message, "m_lblIcon")->pixmap(Qt::ReturnByValue).cacheKey();
    message.setType(0);
    QCOMPARE(child(message, "m_lblIcon")->pixmap(Qt::ReturnByValue).cacheKey(), warning);
    message.setType(2);
    QVERIFY(child(message, "m_lblIcon")->pixmap(Qt::ReturnByValue).cacheKey() != warning);
}

void TestTooltipMessage::skinChangeReappliesStyle()
{
    TooltipMessage message;
    message.setType(2);
    // Overwriting the classes first makes the signal's effect visible: the right values can only
    // return if the type's style is applied again.
    child(message, "m_lblMessage")->setProperty("class", QStringLiteral("stale"));
    child(message, "m_lblDesc")->setProperty("class", QStringLiteral("stale"));
    emit OrvDeskCore::instance()->getSkinManager()->skinChanged();
    QCOMPARE(child(message, "m_lblMessage")->property("class").toString(), QStringLiteral("orv_lighter_green"));
    QCOMPARE(child(message, "m_lblDesc")->property("class").toString(), QStringLiteral("orv_text"));
}

void TestTooltipMessage::descriptionWrapsMessageDoesNot()
{
    // Shown as the pages show it, inside a tooltip.
    TooltipContainer tip;
    auto* owned = new TooltipMessage;
    TooltipMessage& message = *owned;
    message.setType(1);
    const QString longText = QStringLiteral("This text is much longer than the narrow message block can hold");
    message.setErrorText(longText);
    message.setErrorDesc(longText);
    tip.setContentWidget(owned);
    tip.adjustSize();
    tip.showTooltip(QPoint(300, 300), -1);
    QVERIFY(QTest::qWaitForWindowExposed(&tip));
    QCOMPARE(message.width(), 145);
    QLabel* desc = child(message, "m_lblDesc");
    QVERIFY(desc->width() <= 145);
    // More than two lines of height proves wrapping within the 145 pixels, while the message with
    // the same text must stay under two lines.
    QVERIFY(desc->height() > 2 * desc->fontMetrics().height());
    QLabel* text = child(message, "m_lblMessage");
    QVERIFY(!text->wordWrap());
    QVERIFY(text->height() < 2 * text->fontMetrics().height());
    QCOMPARE(message.getErrorText(), longText);
    QCOMPARE(message.getErrorDesc(), longText);
}

void TestTooltipMessage::linkReachesSignal()
{
    TooltipMessage message;
    message.setType(0);
    message.setErrorText(QStringLiteral("Could not sign in"));
    message.setErrorDesc(QStringLiteral("<a href=\"help://sign-in\">Learn more about signing in</a>"));
    QSignalSpy links(&message, &TooltipMessage::linkActivated);
    message.show();
    QVERIFY(QTest::qWaitForWindowExposed(&message));
    QLabel* desc = child(message, "m_lblDesc");
    // The point is 10 pixels in and half a line down, so it falls on the first line of the
    // description, whose whole text is the link.
    const QPoint onLink(10, desc->fontMetrics().height() / 2);
    QTest::mouseClick(desc, Qt::LeftButton, Qt::NoModifier, onLink);
    QTRY_COMPARE(links.count(), 1);
    QCOMPARE(links.at(0).at(0).toString(), QStringLiteral("help://sign-in"));
}

ORV_GUI_TEST_MAIN(TestTooltipMessage)
#include "tst_tooltipmessage.moc"
