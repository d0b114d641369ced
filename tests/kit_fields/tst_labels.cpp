/*
 * Checks how the label widgets shorten, dim, paint and measure their content. The elided label and
 * button are given widths that are too narrow or wide enough, and the shown text is compared with
 * the full one. Hovering and pressing are played by sending events straight to the button, whose
 * opacity and pressed signal are then read. Painting is judged by rendering a widget onto a
 * transparent image and looking for pixels that changed.
 */
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "gui/guiutils.h"
#include "gui/orvwidgets/labels/orvelidedbutton.h"
#include "gui/orvwidgets/labels/orvelidedlabel.h"
#include "gui/orvwidgets/labels/orvwordwraplabel.h"
#include "guitestapp.h"
#include "guitestlook.h"

using namespace gui_test;

namespace {
// Too long for the 120 and 160 pixels given below, but short enough for 900. The ".pdf" at the end
// is what eliding on the left has to keep.
const QString kLong = QStringLiteral("Quarterly statements of the year before last, final version.pdf");
// A single character, so cutting one character off an elided text leaves just the part taken from
// the original.
const QString kEllipsis = QString(QChar(0x2026));

// Delivers the event directly, so the result does not depend on where the real mouse pointer is.
void sendEnter(QWidget* widget)
{
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), widget->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(widget, &enter);
}

void sendLeave(QWidget* widget)
{
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leave);
}

// What the widget paints over a transparent image, without its background.
QImage paintedOn(QWidget* widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels; without this fill, untouched areas could look painted.
    image.fill(Qt::transparent);
    // Empty flags override the default ones, which would draw the window background and the child
    // widgets too.
    widget->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

bool isBlank(const QImage& image)
{
    QImage blank(image.size(), image.format());
    blank.fill(Qt::transparent);
    return image == blank;
}
} // namespace

class TestLabels : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_look.installStandardLookWithSkin(); }
    void cleanup() { m_look.clear(); }

    void elidedLabel_data();
    void elidedLabel();
    void elidedButtonText();
    void elidedButtonOpacity_data();
    void elidedButtonOpacity();
    void elidedButtonIconPaint();
    void wordWrapMinimumSize();

private:
    GuiTestLook m_look;
};

// "whole" marks text that fits the label and must be shown unchanged. The mode is passed as an int
// and cast back in the test.
void TestLabels::elidedLabel_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("whole");

    QTest::newRow("long, right") << kLong << int(Qt::ElideRight) << false;
    QTest::newRow("long, left") << kLong << int(Qt::ElideLeft) << false;
    QTest::newRow("short") << QStringLiteral("Music") << int(Qt::ElideRight) << true;
}

void TestLabels::elidedLabel()
{
    QFETCH(QString, text);
    QFETCH(int, mode);
    QFETCH(bool, whole);
    OrvElidedLabel label;
    QCOMPARE(label.elideMode(), Qt::ElideRight);
    label.setElideMode(Qt::TextElideMode(mode));
    label.setText(text);
    label.resize(120, 40);
    const QString shown = label.elidedText();
    // Text that fits has no ellipsis, so the checks below do not apply to it.
    if (whole) {
        QCOMPARE(shown, text);
        return;
    }
    // The ellipsis counts towards the width: the shortened text has to fit together with it.
    QVERIFY(label.fontMetrics().horizontalAdvance(shown) <= label.width());
    QVERIFY(!shown.contains(QLatin1Char('\n')));
    if (mode == Qt::ElideRight) {
        QVERIFY(shown.endsWith(kEllipsis));
        // Without its last character, the ellipsis, the shown text must be an unchanged beginning
        // of the full one; eliding on the left mirrors this with the end.
        QVERIFY(text.startsWith(shown.chopped(1)));
    } else {
        QVERIFY(shown.startsWith(kEllipsis));
        QVERIFY(text.endsWith(shown.mid(1)));
        QVERIFY(shown.endsWith(QStringLiteral(".pdf")));
    }
    QVERIFY(!paintedOn(&label).isNull());
}

void TestLabels::elidedButtonText()
{
    // Placed by hand in a row narrower than its text, as lists and headers place it.
    QWidget row;
    row.resize(400, 30);
    auto* button = new OrvElidedButton(&row);
    button->setText(kLong);
    button->setGeometry(0, 0, 160, 30);
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    const QString shown = button->elidedText();
    QVERIFY(shown.endsWith(kEllipsis));
    QVERIFY(kLong.startsWith(shown.chopped(1)));
    // The row has no layout, so the button may be made wider than its 400 pixels. At 900 the whole
    // text fits and has to come back.
    button->setGeometry(0, 0, 900, 30);
    QTRY_COMPARE(button->elidedText(), kLong);
}

// The opacity is 1.0 at rest, 0.8 under the mouse and 0.3 when disabled. A left press ends the
// hover look and brings back 1.0, while a right press changes nothing.
void TestLabels::elidedButtonOpacity_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<double>("opacity");
    QTest::addColumn<int>("presses");

    QTest::newRow("outside") << true << QStringList{} << 1.0 << 0;
    QTest::newRow("over") << true << QStringList{"enter"} << 0.8 << 0;
    QTest::newRow("over, then out") << true << QStringList{"enter", "leave"} << 1.0 << 0;
    QTest::newRow("over, left press") << true << QStringList{"enter", "left"} << 1.0 << 1;
    QTest::newRow("over, right press") << true << QStringList{"enter", "right"} << 0.8 << 0;
    QTest::newRow("disabled") << false << QStringList{} << 0.3 << 0;
    QTest::newRow("disabled, over") << false << QStringList{"enter"} << 0.3 << 0;
    // Leaving must not lift a disabled button back to 1.0, and the left press must not emit the
    // signal.
    QTest::newRow("disabled, left press") << false << QStringList{"enter", "left", "leave"} << 0.3 << 0;
}

void TestLabels::elidedButtonOpacity()
{
    QFETCH(bool, enabled);
    QFETCH(QStringList, steps);
    QFETCH(double, opacity);
    QFETCH(int, presses);
    OrvElidedButton button;
    button.setText(QStringLiteral("Show older versions"));
    // This is not QWidget::setEnabled(): the widget keeps receiving events, so the button itself
    // has to ignore the hover and the press.
    button.setButtonEnabled(enabled);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QSignalSpy pressed(&button, &OrvElidedButton::pressed);
    // Anything but "enter" and "leave" is a mouse press without a release, so the signal is
    // expected on the press itself.
    for (const QString& step : steps) {
        if (step == QLatin1String("enter"))
            sendEnter(&button);
        else if (step == QLatin1String("leave"))
            sendLeave(&button);
        else
            QTest::mousePress(&button, step == QLatin1String("left") ? Qt::LeftButton : Qt::RightButton);
    }
    QCOMPARE(button.opacity(), opacity);
    QCOMPARE(pressed.count(), presses);
    // "Disabled" is only a look.
    QVERIFY(button.isEnabled());
}

void TestLabels::elidedButtonIconPaint()
{
    OrvElidedButton button;
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QLabel* icon = button.findChild<QLabel*>(QStringLiteral("m_lblIcon"));
    // Needed for the next check to mean something: with an empty size there would be no pixels to
    // compare, and the image would pass as blank.
    QVERIFY(icon->width() > 0 && icon->height() > 0);
    QVERIFY(isBlank(paintedOn(icon)));
    button.setIcon(QStringLiteral(":/common/calendar_15_15.svg"));
    // The label takes the size of the icon it was given.
    QCOMPARE(icon->size(), QSize(15, 15));
    QVERIFY(!isBlank(paintedOn(icon)));
    QLabel* text = button.findChild<QLabel*>(QStringLiteral("m_lblText"));
    QCOMPARE(text->font().pixelSize(), 12);
    QCOMPARE(text->property("class").toString(), QStringLiteral("orv_lighter_text"));
}

void TestLabels::wordWrapMinimumSize()
{
    const QString plain = QStringLiteral("Your files are protected by the latest backup.");
    OrvWordWrapLabel label;
    QVERIFY(label.wordWrap());
    label.setText(plain);
    label.resize(100, 37);
    // For plain text the minimum width is that of the text on one line, and the height is the
    // current one, the 37 set above.
    QCOMPARE(label.minimumSizeHint(), QSize(GuiUtils::textWidth(plain, label.font()), 37));

    const QString rich = QStringLiteral("Your files are <b>protected</b> by the latest backup.");
    label.setText(rich);
    // A plain QLabel with the same wrapping, font and text gives the expected size: for rich text
    // the label falls back to the hint of its base class.
    QLabel reference;
    reference.setWordWrap(true);
    reference.setFont(label.font());
    reference.setText(rich);
    QCOMPARE(label.minimumSizeHint(), reference.minimumSizeHint());
    QVERIFY(label.minimumSizeHint().width() < GuiUtils::textWidth(plain, label.font()));

    // Padding from the style sheet counts: given its minimum width, the text stays on one line.
    QWidget row;
    row.setStyleSheet(QStringLiteral("QLabel { padding-left: 15px; }"));
    auto* layout = new QHBoxLayout(&row);
    auto* padded = new OrvWordWrapLabel(&row);
    padded->setText(plain);
    layout->addWidget(padded);
    // The stretch takes the spare width of the row, so the label settles at its minimum width.
    layout->addStretch();
    row.resize(1000, 100);
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    QTRY_COMPARE(padded->width(), padded->minimumSizeHint().width());
    QCOMPARE(padded->width() - padded->contentsRect().width(), 15);
    // At 1000 pixels the text surely fits on one line, so an equal height at the label's own width
    // means that it does not wrap there either.
    QCOMPARE(padded->heightForWidth(padded->width()), padded->heightForWidth(1000));
}

ORV_GUI_TEST_MAIN(TestLabels)
#include "tst_labels.moc"
