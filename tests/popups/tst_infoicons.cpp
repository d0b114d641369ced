/*
 * Checks tooltip icons and some widgets used with them: the standalone InfoIcon, the TooltipLabel
 * that turns {info-icon} markers in its text into hoverable icons, the stacked widget sized by its
 * current page, and the text edit with a character limit. Tooltip cases send synthetic enter,
 * leave and mouse events or call showTooltip, then read the popup's visibility, position and
 * content. The look is installed before each case and cleared after it, so the widgets are built
 * inside the cases.
 */
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/idlgcontent.h"
#include "gui/orvwidgets/maxchartextedit.h"
#include "gui/orvwidgets/orvdlgcontainer.h"
#include "gui/orvwidgets/resizablestackedwidget.h"
#include "gui/skin/skinmanager.h"
#include "gui/tooltips/infoicon.h"
#include "gui/tooltips/infoicontextobject.h"
#include "gui/tooltips/tooltipcontainer.h"
#include "gui/tooltips/tooltiplabel.h"
#include "dialogdriver.h"
#include "guitestapp.h"
#include "guitestlook.h"

using namespace gui_test;

namespace {

// Delivered straight to the widget, so hovering does not depend on where the real pointer is.
// sendEvent is synchronous: the popup can be checked as soon as this returns.
void sendEnter(QWidget* widget)
{
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(widget, &enter);
}

void sendLeave(QWidget* widget)
{
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget, &leave);
}

QLabel* explanation()
{
    auto* label = new QLabel(QStringLiteral("Explains the field."));
    // A fixed size keeps the popup's content independent of the font.
    label->setFixedSize(120, 30);
    return label;
}

// The ids of the icon characters of the document, in order.
QList<int> iconIds(const QTextDocument* document)
{
    QList<int> ids;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // An icon is one character whose format has the object type UserObject; ordinary text
            // is passed over.
            if (fragment.charFormat().objectType() != QTextFormat::UserObject)
                continue;
            // Neighbouring characters with equal formats form one fragment. Two icons with id 3
            // side by side would be a single fragment of length 2, so the id is added once per
            // character.
            for (int i = 0; i < fragment.length(); ++i)
                ids << fragment.charFormat().property(QTextFormat::UserProperty).toInt();
        }
    }
    return ids;
}

class IconContent : public IDlgContent
{
public:
    explicit IconContent(QWidget* parent = nullptr) : IDlgContent(parent)
    {
        setFixedSize(300, 120);
        icon = new InfoIcon(this);
        // The icon is 15 wide, so at x 285 it touches the right edge of the 300 wide content. A
        // popup centred on it would stick out, which boundsExcludeDialogShadow relies on.
        icon->move(285, 5);
    }
    void retranslateUi() override {}
    InfoIcon* icon = nullptr;
};

class IconDialog : public OrvDlgContainer
{
public:
    // The initialiser of body has already run when the constructor's own code starts, so the
    // pointer is valid here.
    IconDialog() { setContent(body); }
    QString trackingName() const override { return QStringLiteral("IconDialog"); }
    IconContent* body = new IconContent(this);
};

// A page with a size hint of its own and half of it as minimum.
class HintWidget : public QWidget
{
public:
    explicit HintWidget(const QSize& hint) : m_hint(hint) {}
    QSize sizeHint() const override { return m_hint; }
    QSize minimumSizeHint() const override { return m_hint / 2; }

private:
    QSize m_hint;
};

// A label with an icon without id and one with id 2, in a window at a known place.
struct LabelWindow
{
    LabelWindow()
    {
        window.setGeometry(100, 100, 400, 200);
        label = new TooltipLabel(&window);
        label->setGeometry(10, 10, 380, 40);
        label->setText(QStringLiteral("a {info-icon} b {info-icon=2} c"));
    }
    // Painting stores the icons' places.
    bool showAndPaint()
    {
        window.show();
        const bool exposed = QTest::qWaitForWindowExposed(&window);
        // grab paints the label at once into a pixmap, so the places are stored even if the
        // window's own paint event is still to come.
        label->grab();
        return exposed;
    }
    // Owns the label as its child, so the pointer below needs no delete.
    QWidget window;
    TooltipLabel* label = nullptr;
};

// A shown and active window with an icon at (50, 50) that already has tooltip content, ready for
// hovering or showTooltip.
struct IconWindow
{
    IconWindow()
    {
        window.setGeometry(100, 100, 400, 300);
        icon = new InfoIcon(&window);
        icon->move(50, 50);
        icon->setTooltipWidget(explanation());
        window.show();
        // showTooltip does nothing while another window is active.
        QApplication::setActiveWindow(&window);
    }
    QWidget window;
    InfoIcon* icon = nullptr;
};

} // namespace

class TestInfoIcons : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_look.installStandardLookWithSkin(); }
    void cleanup() { m_look.clear(); }

    void iconHoverShowsAndHides();
    void disabledIconShowsNothing();
    void showTooltipNeedsActiveWindow();
    void popupFollowsWindowOnlyWhileShown();
    void boundsExcludeDialogShadow();
    void markers_data();
    void markers();
    void infoIconTags();
    void iconSizeAndMargins();
    void sizeForWidth();
    void hoverShowsContentOfIconId();
    void hoverFallsBackToDefaultContent();
    void stackFollowsCurrentPage();
    void pasteIsCutToFit();
    void pasteInsertsPlainTextOnly();
    void keysStopAtLimit();

private:
    GuiTestLook m_look;
};

void TestInfoIcons::iconHoverShowsAndHides()
{
    IconWindow w;
    QSignalSpy entered(w.icon, &InfoIcon::mouseEntered);
    QSignalSpy left(w.icon, &InfoIcon::mouseLeft);
    QCOMPARE(w.icon->sizeHint(), QSize(15, 15));
    sendEnter(w.icon);
    QVERIFY(w.icon->popup()->isVisible());
    QCOMPARE(entered.count(), 1);
    // Below the icon with a gap of 5, arrow over the icon's centre.
    const QRect iconGlobal(w.icon->mapToGlobal(QPoint(0, 0)), w.icon->size());
    // QRect::bottom is the last row inside the rectangle, so 1 is added to get below it. An icon
    // at y 150 with height 15 has its bottom at 164, and the popup starts at 170.
    QCOMPARE(w.icon->popup()->pos().y(), iconGlobal.bottom() + 1 + 5);
    // The arrow position counts from the popup's left edge, so the sum is the arrow's place on the
    // screen. For an icon spanning 150 to 164 that is 157.
    QCOMPARE(w.icon->popup()->pos().x() + w.icon->popup()->arrowPosition(), iconGlobal.center().x());
    sendLeave(w.icon);
    QVERIFY(!w.icon->popup()->isVisible());
    QCOMPARE(left.count(), 1);
}

// Tries both ways to open the popup, hovering and the direct call, on a disabled icon, and then
// the direct call on an enabled but hidden one.
void TestInfoIcons::disabledIconShowsNothing()
{
    IconWindow w;
    w.icon->setEnabled(false);
    QCOMPARE(w.icon->currentMode(), QIcon::Disabled);
    sendEnter(w.icon);
    QVERIFY(!w.icon->popup()->isVisible());
    w.icon->showTooltip();
    QVERIFY(!w.icon->popup()->isVisible());
    // Enabled again, so that being hidden is the only thing left to keep the popup away.
    w.icon->setEnabled(true);
    w.icon->hide();
    w.icon->showTooltip();
    QVERIFY(!w.icon->popup()->isVisible());
}

void TestInfoIcons::showTooltipNeedsActiveWindow()
{
    IconWindow w;
    QWidget other;
    other.setGeometry(600, 100, 100, 100);
    other.show();
    // The icon's own window stays visible and only loses activation, so activation alone decides
    // the result.
    QApplication::setActiveWindow(&other);
    w.icon->showTooltip();
    QVERIFY(!w.icon->popup()->isVisible());
    QApplication::setActiveWindow(&w.window);
    w.icon->showTooltip();
    QVERIFY(w.icon->popup()->isVisible());
}

void TestInfoIcons::popupFollowsWindowOnlyWhileShown()
{
    IconWindow w;
    w.icon->showTooltip();
    QVERIFY(w.icon->popup()->isVisible());
    const QPoint before = w.icon->popup()->pos();
    const QPoint iconBefore = w.icon->mapToGlobal(QPoint(0, 0));
    w.window.move(150, 120);
    // The window manager may apply the move late or put the window elsewhere than asked. The popup
    // is therefore compared with the shift that the icon really made, not with the requested 50
    // and 20.
    QTRY_VERIFY(w.icon->mapToGlobal(QPoint(0, 0)) != iconBefore);
    QTRY_COMPARE(w.icon->popup()->pos(), before + (w.icon->mapToGlobal(QPoint(0, 0)) - iconBefore));
    w.icon->hideTooltip();
    const QPoint hidden = w.icon->popup()->pos();
    w.window.move(200, 200);
    QTRY_COMPARE(w.window.pos(), QPoint(200, 200));
    // Lets a late move event reach the icon, so that a hidden popup that still followed would be
    // caught.
    QCoreApplication::processEvents();
    QVERIFY(!w.icon->popup()->isVisible());
    QCOMPARE(w.icon->popup()->pos(), hidden);
}

// The dialog's geometry includes a transparent border for its shadow. The popup has to stay inside
// the frame the user sees, which is that geometry without the shadow margins.
void TestInfoIcons::boundsExcludeDialogShadow()
{
    IconDialog dialog;
    dialog.move(100, 100);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QApplication::setActiveWindow(&dialog);
    dialog.body->icon->setTooltipWidget(explanation());
    dialog.body->icon->showTooltip();
    TooltipContainer* popup = dialog.body->icon->popup();
    QVERIFY(popup->isVisible());
    const QRect visibleFrame = dialog.geometry().marginsRemoved(dialog.shadowMargins());
    // With empty margins the frame and the window would share their right edge, and the comparison
    // below could not tell them apart.
    QVERIFY(!dialog.shadowMargins().isNull());
    // Slid left to the frame's visible edge, not to the transparent border's.
    QCOMPARE(QRect(popup->pos(), popup->size()).right(), visibleFrame.right());
}

// Each row gives the text, the ids expected in order and the plain text left over. An icon without
// id counts as -1, and each icon shows up in the plain text as one object replacement character.
void TestInfoIcons::markers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QString>("plain");
    const QString icon(QChar::ObjectReplacementCharacter);
    QTest::newRow("no id") << "a {info-icon} b" << QList<int>{-1} << "a " + icon + " b";
    QTest::newRow("id") << "a {info-icon=12} b" << QList<int>{12} << "a " + icon + " b";
    QTest::newRow("both") << "a {info-icon} b {info-icon=2}" << QList<int>{-1, 2} << "a " + icon + " b " + icon;
    // A repeated id still gives one icon per marker.
    QTest::newRow("same twice") << "{info-icon=3} x {info-icon=3}" << QList<int>{3, 3} << icon + " x " + icon;
    // Digits have to follow the equals sign. Otherwise the text is no marker and stays as it was
    // written.
    QTest::newRow("= without digits") << "a {info-icon=} b" << QList<int>{} << "a {info-icon=} b";
    QTest::newRow("letters") << "a {info-icon=x1} b" << QList<int>{} << "a {info-icon=x1} b";
    // A marker in an attribute belongs to the tag, so it makes no icon and leaves the link text
    // intact.
    QTest::newRow("inside a tag") << "<a href=\"{info-icon}\">link</a> b" << QList<int>{} << "link b";
    QTest::newRow("rich text around") << "<b>bold</b> {info-icon=4}" << QList<int>{4} << "bold " + icon;
}

void TestInfoIcons::markers()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, ids);
    QFETCH(QString, plain);
    TooltipLabel label;
    label.setText(text);
    QCOMPARE(iconIds(label.document()), ids);
    QCOMPARE(label.document()->toPlainText(), plain);
}

// The opposite direction of the marker parsing: any negative id gives the marker without a number,
// while 0 is an id like the positive ones and is written out.
void TestInfoIcons::infoIconTags()
{
    QCOMPARE(TooltipLabel::infoIconTag(-1), QStringLiteral("{info-icon}"));
    QCOMPARE(TooltipLabel::infoIconTag(-5), QStringLiteral("{info-icon}"));
    QCOMPARE(TooltipLabel::infoIconTag(0), QStringLiteral("{info-icon=0}"));
    QCOMPARE(TooltipLabel::infoIconTag(7), QStringLiteral("{info-icon=7}"));
}

// Sizes and margins are kept per id, and all negative ids stand for one shared default. What is
// set under -3 is therefore read back under -1.
void TestInfoIcons::iconSizeAndMargins()
{
    InfoIconTextObject object;
    // Ids that were never set answer with the default size of 11 by 11.
    QCOMPARE(object.iconRect(-1), QRect(0, 0, 11, 11));
    QCOMPARE(object.iconRect(5), QRect(0, 0, 11, 11));
    QCOMPARE(object.iconMargins(-7), QMargins(2, 0, 0, 0));
    object.setIcon(QIcon(), QSize(20, 8), 5);
    object.setIconMargins(QMargins(1, 2, 3, 4), -3);
    QCOMPARE(object.iconRect(5).size(), QSize(20, 8));
    QCOMPARE(object.iconMargins(-1), QMargins(1, 2, 3, 4));
    QTextCharFormat format;
    format.setObjectType(QTextFormat::UserObject);
    format.setProperty(QTextFormat::UserProperty, 5);
    // Id 5 has its own size but no margins of its own, so it takes the defaults set under -3. That
    // makes 1 + 20 + 3 = 24 wide and 2 + 8 + 4 = 14 high.
    QCOMPARE(object.intrinsicSize(nullptr, 0, format), QSizeF(24, 14));
    // A negative size keeps the rectangle.
    object.setIcon(QIcon(), QSize(-1, 4), 5);
    QCOMPARE(object.iconRect(5).size(), QSize(20, 8));
}

void TestInfoIcons::sizeForWidth()
{
    TooltipLabel label;
    label.setText(QStringLiteral("A sentence long enough to need several lines at two hundred pixels {info-icon} "
                                 "and then some more words to be sure it wraps."));
    // A width of -1 sets no limit and gives the size the label asks for by itself.
    const QSize natural = label.sizeForWidth(-1);
    const QSize narrow = label.sizeForWidth(200);
    QCOMPARE(label.sizeHint(), natural);
    QVERIFY(!natural.isEmpty());
    QVERIFY(narrow.width() <= 200);
    // At 2000 pixels the text needs fewer lines than at 200, so the greater height proves that it
    // wrapped.
    QVERIFY(narrow.height() > label.sizeForWidth(2000).height());
    QCOMPARE(label.heightForWidth(200), narrow.height());
    label.setMinimumWidth(300);
    // The minimum width of 300 wins over the requested 200. The text is then laid out wider and
    // needs less height, as the next line checks.
    QVERIFY(label.sizeForWidth(200).width() >= 300);
    QVERIFY(label.sizeForWidth(200).height() < narrow.height());
    // Measuring leaves the document's own width as it was.
    QCOMPARE(label.document()->textWidth(), qreal(label.width()));
}

void TestInfoIcons::hoverShowsContentOfIconId()
{
    LabelWindow w;
    TooltipLabel* label = w.label;
    QLabel* general = explanation();
    QLabel* second = explanation();
    label->setTooltipWidget(general, -1);
    label->setTooltipWidget(second, 2);
    // Has to come before iconRect is read: until painting stores an icon's place, the rectangle
    // holds a size at the origin, and the mouse would be sent to the wrong spot.
    QVERIFY(w.showAndPaint());
    const QRect rect = label->textObject()->iconRect(2);
    QVERIFY(!rect.isNull());
    sendMouse(label, QEvent::MouseMove, rect.center(), Qt::NoButton, Qt::NoButton);
    QVERIFY(label->isIconHovered());
    QVERIFY(label->popup()->isVisible());
    QCOMPARE(label->popup()->contentWidget(), second);
    // Below the icon, arrow at its centre.
    const QRect anchor(label->mapToGlobal(rect.topLeft()), rect.size());
    QCOMPARE(label->popup()->pos().x() + label->popup()->arrowPosition(), anchor.center().x());
    // The popup starts in the first row under the icon, without the gap of 5 that InfoIcon leaves.
    QCOMPARE(label->popup()->pos().y(), anchor.bottom() + 1);
    // Off the icon, onto the plain text.
    sendMouse(label, QEvent::MouseMove, QPoint(2, rect.center().y()), Qt::NoButton, Qt::NoButton);
    QVERIFY(!label->isIconHovered());
    QVERIFY(!label->popup()->isVisible());
}

void TestInfoIcons::hoverFallsBackToDefaultContent()
{
    LabelWindow w;
    TooltipLabel* label = w.label;
    QLabel* general = explanation();
    // Registered under a negative id, this content is the default. Icon 2 has none of its own and
    // falls back to it.
    label->setTooltipWidget(general, -4);
    QVERIFY(w.showAndPaint());
    sendMouse(label, QEvent::MouseMove, label->textObject()->iconRect(2).center(), Qt::NoButton, Qt::NoButton);
    QVERIFY(label->popup()->isVisible());
    QCOMPARE(label->popup()->contentWidget(), general);
    // Leaving the label hides it.
    sendLeave(label);
    QVERIFY(!label->popup()->isVisible());
    QVERIFY(!label->isIconHovered());
}

void TestInfoIcons::stackFollowsCurrentPage()
{
    ResizableStackedWidget stack;
    // An empty stack has no page to ask and answers like a plain frame. The qualified call gets
    // past the overrides to reach that value.
    QCOMPARE(stack.sizeHint(), stack.QFrame::sizeHint());
    auto* small = new HintWidget(QSize(100, 50));
    auto* tall = new HintWidget(QSize(100, 120));
    stack.addWidget(small);
    stack.addWidget(tall);
    // The first page added becomes the current one. A QStackedWidget would take the larger height
    // of its pages, 120, but here the hidden page does not count.
    QCOMPARE(stack.sizeHint(), QSize(100, 50));
    stack.setCurrentWidget(tall);
    QCOMPARE(stack.sizeHint(), QSize(100, 120));
    QCOMPARE(stack.minimumSizeHint(), QSize(50, 60));

    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* hosted = new ResizableStackedWidget;
    hosted->addWidget(new HintWidget(QSize(80, 40)));
    hosted->addWidget(new HintWidget(QSize(80, 90)));
    layout->addWidget(hosted);
    host.show();
    QCOMPARE(layout->sizeHint().height(), 40);
    hosted->setCurrentIndex(1);
    // A layout caches its size hint, so the page change has to invalidate it. Otherwise the height
    // would stay at 40.
    QCOMPARE(layout->sizeHint().height(), 90);
}

void TestInfoIcons::pasteIsCutToFit()
{
    MaxCharTextEdit edit;
    QCOMPARE(edit.maxChars(), 2500);
    edit.setPlainText(QString(2450, QLatin1Char('a')));
    edit.moveCursor(QTextCursor::End);
    auto* mime = new QMimeData;
    // Of these 100 characters only 50 fit after the 2450 present. The two halves differ, so the
    // result shows that the front part is the one kept.
    mime->setText(QString(50, QLatin1Char('b')) + QString(50, QLatin1Char('c')));
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(mime);
    edit.paste();
    QCOMPARE(edit.toPlainText(), QString(2450, QLatin1Char('a')) + QString(50, QLatin1Char('b')));
    // Full: a second paste inserts nothing; a selection makes room for its own length.
    edit.paste();
    QCOMPARE(edit.toPlainText().length(), 2500);
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(0);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
    // Replacing the 3 selected characters frees 3 places, so the first 3 of the clipboard text go
    // in: 2500 - 3 + 3 = 2500.
    edit.paste();
    QCOMPARE(edit.toPlainText().left(4), QStringLiteral("bbba"));
    QCOMPARE(edit.toPlainText().length(), 2500);
}

void TestInfoIcons::pasteInsertsPlainTextOnly()
{
    MaxCharTextEdit edit;
    auto* mime = new QMimeData;
    // The clipboard offers the same word as rich and as plain text. The words read alike, so only
    // the font weight shows which one was inserted.
    mime->setHtml(QStringLiteral("<b>bold</b>"));
    mime->setText(QStringLiteral("bold"));
    QApplication::clipboard()->setMimeData(mime);
    edit.paste();
    QCOMPARE(edit.toPlainText(), QStringLiteral("bold"));
    QTextCursor cursor(edit.document());
    // charFormat describes the character before the cursor, so position 2 looks at a letter inside
    // the pasted word.
    cursor.setPosition(2);
    QVERIFY(cursor.charFormat().fontWeight() != QFont::Bold);
}

void TestInfoIcons::keysStopAtLimit()
{
    MaxCharTextEdit edit;
    // One place is left, so the first key still goes in and reaches the limit exactly.
    edit.setPlainText(QString(2499, QLatin1Char('a')));
    edit.moveCursor(QTextCursor::End);
    QTest::keyClick(&edit, Qt::Key_X);
    QCOMPARE(edit.toPlainText().length(), 2500);
    QVERIFY(edit.toPlainText().endsWith(QLatin1Char('x')));
    // Full: a key in the middle leaves the text as it was.
    const QString full = edit.toPlainText();
    QTextCursor cursor = edit.textCursor();
    // In the middle, inserting the key and cutting the excess off the end would also keep the
    // length at 2500. That is why the whole text is compared.
    cursor.setPosition(10);
    edit.setTextCursor(cursor);
    QTest::keyClick(&edit, Qt::Key_Y);
    QCOMPARE(edit.toPlainText(), full);
}

ORV_GUI_TEST_MAIN(TestInfoIcons)
#include "tst_infoicons.moc"
