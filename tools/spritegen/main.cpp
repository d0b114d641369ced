// Draws the desktop's animation strips, wizard page pictures and the dialog and main-window logos with
// QPainter, in flat colours of the default skin, into a resources folder:
//     orvspritegen desktop/resources
// A strip holds its frames stacked top to bottom at twice the nominal frame size.

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QList>
#include <QPair>
#include <QTextStream>

#include <cmath>
#include <functional>

namespace {

// Colours shared by the painters below. The translucent lens fills in paintEstimating and
// paintScanning spell out the components of kBlue to add an alpha of 40, so a change here has to
// be repeated there.
const QColor kBlue(0x16, 0x7e, 0xe5);
const QColor kLightBlue(0xdc, 0xec, 0xff);
const QColor kPaleBlue(0xf5, 0xf9, 0xfe);
const QColor kBorder(0xcd, 0xd4, 0xdc);
const QColor kGrey(0x85, 0x85, 0x85);
const QColor kRed(0xe0, 0x57, 0x50);
const QColor kGreen(0x63, 0x97, 0x18);
const QColor kYellow(0xff, 0xd2, 0x45);
const double kPi = 3.14159265358979323846;

// One frame: the painter is in nominal units (frame width x height), t runs 0..1 over the strip.
using FramePainter = std::function<void(QPainter&, double t)>;

// Paints each frame through the same painter and saves the stack as one PNG. For 60 frames of 100
// x 60 the image is 200 x 7200 pixels and frame 1 starts at y 120. The result is false when the
// image cannot be saved.
bool writeStrip(const QString& path, int frames, int width, int height, const FramePainter& paint)
{
    QImage strip(width * 2, height * 2 * frames, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < frames; ++i) {
        // Painters leave their pen, brush, opacity and transform behind; save and restore give
        // each frame the same starting state.
        painter.save();
        // The shift comes before the scale because it is in real pixels. After scale(2, 2) the
        // same call would move twice as far and leave gaps between frames.
        painter.translate(0, i * height * 2);
        painter.scale(2, 2);
        // Set in nominal units, after the scale, so that a shape reaching over the frame's edge
        // does not show in the neighbouring frame.
        painter.setClipRect(0, 0, width, height);
        // t never reaches 1: the last of 60 frames gets 59/60. A looping painter thus does not
        // show its first position twice, and one that must come to rest has to get there earlier,
        // as those with min(1.0, t * factor) do. A single picture gets 0.
        paint(painter, frames > 1 ? double(i) / frames : 0.0);
        painter.restore();
    }
    painter.end();
    return strip.save(path, "PNG");
}

// Measures are fractions of r, so the page keeps its proportions at the different sizes used here.
// The pen and brush stay changed on return, and callers set their own before drawing on.
void drawDocument(QPainter& p, const QRectF& r, const QColor& fill, const QColor& lines)
{
    const double fold = r.width() * 0.28;
    QPainterPath page;
    page.moveTo(r.topLeft());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.bottomRight());
    page.lineTo(r.bottomLeft());
    page.closeSubpath();
    p.setPen(QPen(lines, 1.2));
    p.setBrush(fill);
    p.drawPath(page);
    p.setPen(QPen(lines, 1.2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 1; i <= 3; ++i) {
        // The lines sit at 0.47, 0.64 and 0.81 of the height, which for a page 50 high with its
        // top at 22 is y 45.5, 54 and 62.5.
        const double y = r.top() + r.height() * (0.3 + 0.17 * i);
        p.drawLine(QPointF(r.left() + r.width() * 0.2, y), QPointF(r.right() - r.width() * 0.2, y));
    }
}

// A magnifier passes over a row of files; the bar below fills.
void paintEstimating(QPainter& p, double t)
{
    const int count = 5;
    for (int i = 0; i < count; ++i)
        drawDocument(p, QRectF(70 + i * 60, 22, 38, 50), kPaleBlue, kBorder);
    // The cosine takes the lens from the centre of the first page to that of the last and back,
    // slowing at both ends: x is 89 at t 0, 329 at t 0.5 and 89 again at t 1.
    const double x = 70 + 19 + (count - 1) * 60 * (0.5 - 0.5 * std::cos(t * 2 * kPi));
    p.setPen(QPen(kBlue, 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(QColor(0x16, 0x7e, 0xe5, 40));
    p.drawEllipse(QPointF(x, 45), 20, 20);
    p.drawLine(QPointF(x + 14, 59), QPointF(x + 28, 73));
    p.setPen(Qt::NoPen);
    p.setBrush(kLightBlue);
    p.drawRoundedRect(QRectF(70, 100, 278, 6), 3, 3);
    p.setBrush(kBlue);
    // Starts at a tenth of the track, so a filled part shows from the first frame. In the last of
    // 30 frames t is 29/30 and the bar covers 97 percent.
    p.drawRoundedRect(QRectF(70, 100, 278 * (0.1 + 0.9 * t), 6), 3, 3);
}

// Three dots chasing round a ring; the last frame leads into the first.
void paintLoading(QPainter& p, double t)
{
    p.setPen(QPen(kLightBlue, 4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(50, 30), 20, 20);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        // Each dot trails the one before by 0.08 of a turn, about 29 degrees. With sin for x and
        // minus cos for y the angle starts at the top and runs clockwise, and a whole turn over t
        // makes the loop close.
        const double a = (t - i * 0.08) * 2 * kPi;
        QColor c = kBlue;
        // Opacity 1, 0.7 and 0.4 goes with radii 4.5, 3.5 and 2.5, so the trailing dots look
        // fainter and smaller.
        c.setAlphaF(1.0 - i * 0.3);
        p.setBrush(c);
        p.drawEllipse(QPointF(50 + 20 * std::sin(a), 30 - 20 * std::cos(a)), 4.5 - i, 4.5 - i);
    }
}

// Files drop one after another into a bin whose lid opens.
void paintDeleting(QPainter& p, double t)
{
    const QRectF bin(70, 62, 50, 62);
    // The lid is widest open, 30 degrees, at t of about 0.42 and shut from about 0.83 on. Without
    // the min the sine would turn negative and push the lid down into the bin.
    const double lid = std::sin(std::min(1.0, t * 1.2) * kPi) * 30;
    for (int i = 0; i < 3; ++i) {
        // Each file has a third of the strip to itself; file 1 falls while t goes from 1/3 to 2/3.
        const double local = t * 3 - i;
        if (local < 0 || local > 1)
            continue;
        const double y = 4 + local * 80;
        p.save();
        // Moves the origin to the middle of the page, so it turns about its own centre, from -20
        // to 20 degrees, while it falls.
        p.translate(95, y + 16);
        p.rotate(local * 40 - 20);
        drawDocument(p, QRectF(-12, -16, 24, 32), kPaleBlue, kBorder);
        p.restore();
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    QPainterPath body;
    body.moveTo(bin.left(), bin.top());
    body.lineTo(bin.right(), bin.top());
    body.lineTo(bin.right() - 5, bin.bottom());
    body.lineTo(bin.left() + 5, bin.bottom());
    body.closeSubpath();
    // Painted after the files so that it hides them: a file ends with its centre at y 100, well
    // below the rim at 62.
    p.drawPath(body);
    p.setPen(QPen(QColor(0xbf, 0x5d, 0x58), 3, Qt::SolidLine, Qt::RoundCap));
    for (int i = 1; i <= 3; ++i) {
        const double x = bin.left() + bin.width() * i / 4.0;
        p.drawLine(QPointF(x, bin.top() + 10), QPointF(x, bin.bottom() - 10));
    }
    p.save();
    // The origin becomes the hinge at the lid's left end, 3 units outside the bin. A negative
    // angle turns counter-clockwise in Qt, which lifts the right end.
    p.translate(bin.left() - 3, bin.top() - 4);
    p.rotate(-lid);
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawRoundedRect(QRectF(0, -6, bin.width() + 6, 6), 2, 2);
    // The handle runs from 20 to 36 along a lid 56 wide, which centres it.
    p.drawRect(QRectF(bin.width() / 2 - 5, -10, 16, 4));
    p.restore();
}

// The drive's introduction: files leave the computer on the left and float into the cloud on
// the right, which ticks once they have all arrived.
void paintDriveIntro(QPainter& p, double t)
{
    p.setPen(QPen(kBorder, 2));
    p.setBrush(kPaleBlue);
    p.drawRoundedRect(QRectF(60, 14, 80, 50), 4, 4);
    p.drawRect(QRectF(88, 64, 24, 8));
    p.drawRoundedRect(QRectF(76, 72, 48, 6), 2, 2);
    p.setPen(QPen(kBorder, 2, Qt::DashLine, Qt::RoundCap));
    p.drawLine(QPointF(160, 42), QPointF(455, 42));
    QPainterPath cloud;
    cloud.addEllipse(QRectF(470, 28, 40, 40));
    cloud.addEllipse(QRectF(492, 12, 50, 50));
    cloud.addEllipse(QRectF(525, 30, 36, 36));
    cloud.addRect(QRectF(490, 48, 52, 20));
    // The shapes overlap, and the default odd-even rule would leave holes where two of them cover
    // the same spot. The winding rule fills the union, and simplified() merges it into one
    // outline. The other clouds are built the same way.
    cloud.setFillRule(Qt::WindingFill);
    p.setPen(Qt::NoPen);
    p.setBrush(kLightBlue);
    p.drawPath(cloud.simplified());
    for (int i = 0; i < 3; ++i) {
        // A file sets off every 0.1875 of the strip and flies for 0.625 of it. On the way x goes
        // from 150 to 490, and the page is lifted by up to 12 units halfway.
        const double local = t * 1.6 - i * 0.3;
        if (local < 0 || local > 1)
            continue;
        const double x = 150 + local * 340;
        const double lift = std::sin(local * kPi) * 12;
        drawDocument(p, QRectF(x, 26 - lift, 22, 30), kPaleBlue, kBlue);
    }
    if (t > 0.85) {
        p.setPen(QPen(kGreen, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(504, 42), QPointF(513, 51), QPointF(531, 33)}));
    }
}

// The large disc spans x 70 to 470 and y 50 to 450, which is exactly kDrawnArea. inBox scales by
// that rectangle, so a larger or moved disc, or a bubble reaching outside it, needs kDrawnArea
// changed too.
void drawBackdrop(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kPaleBlue);
    p.drawEllipse(QPointF(270, 250), 200, 200);
    p.setBrush(kLightBlue);
    p.drawEllipse(QPointF(420, 110), 36, 36);
    p.drawEllipse(QPointF(110, 390), 24, 24);
}

// The dark case is painted 10 units larger than the screen on each side and the white screen laid
// over it. The stand begins at the case's lower edge and overlaps the foot by 2 units, so no seam
// shows.
void drawMonitor(QPainter& p, const QRectF& screen)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x55, 0x59, 0x5e));
    p.drawRoundedRect(screen.adjusted(-10, -10, 10, 10), 10, 10);
    p.setBrush(Qt::white);
    p.drawRect(screen);
    p.setBrush(QColor(0x55, 0x59, 0x5e));
    p.drawRect(QRectF(screen.center().x() - 15, screen.bottom() + 10, 30, 36));
    p.drawRoundedRect(QRectF(screen.center().x() - 60, screen.bottom() + 44, 120, 10), 5, 5);
}

// The unnamed parameter is there to fit FramePainter; a still picture has no use for t.
void paintLogin(QPainter& p, double)
{
    drawBackdrop(p);
    drawMonitor(p, QRectF(120, 120, 300, 190));
    p.setPen(QPen(kBlue, 10, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // drawArc counts in sixteenths of a degree, so this is the upper half of the ellipse. It ends
    // at the middle height, y 182, where the two straight legs go on down behind the lock's body.
    p.drawArc(QRectF(242, 150, 56, 64), 0, 180 * 16);
    p.drawLine(QPointF(242, 182), QPointF(242, 196));
    p.drawLine(QPointF(298, 182), QPointF(298, 196));
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(226, 192, 88, 72), 8, 8);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(270, 220), 8, 8);
    p.drawRect(QRectF(266, 222, 8, 22));
}

void paintRegister(QPainter& p, double)
{
    drawBackdrop(p);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(250, 170), 60, 60);
    QPainterPath shoulders;
    shoulders.moveTo(140, 400);
    // The control points at y 250 only pull the curve; it peaks at y 287.5, clear of the head,
    // whose lower edge is at 230.
    shoulders.cubicTo(140, 250, 360, 250, 360, 400);
    shoulders.closeSubpath();
    p.drawPath(shoulders);
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(360, 300), 46, 46);
    p.setPen(QPen(Qt::white, 10, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(360, 278), QPointF(360, 322));
    p.drawLine(QPointF(338, 300), QPointF(382, 300));
}

void paintConfirmation(QPainter& p, double)
{
    drawBackdrop(p);
    const QRectF letter(120, 160, 280, 180);
    p.setPen(QPen(kBorder, 3));
    p.setBrush(Qt::white);
    p.drawRect(letter);
    p.setPen(QPen(kBlue, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // The flap is a V from the two upper corners to a point 100 units below the top edge, with the
    // fill off so that the white letter stays visible.
    p.drawPolyline(QPolygonF({letter.topLeft(), QPointF(letter.center().x(), letter.top() + 100), letter.topRight()}));
    p.setPen(Qt::NoPen);
    p.setBrush(kYellow);
    p.drawEllipse(QPointF(390, 330), 44, 44);
    p.setPen(QPen(Qt::white, 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(370, 332), QPointF(386, 348), QPointF(412, 316)}));
}

// A white cloud with an arrow on a rounded tile, in a 20 x 20 box.
void drawCloudTile(QPainter& p, const QColor& tile)
{
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(0.5, 0.5, 19, 19), 4.5, 4.5);
    QPainterPath cloud;
    cloud.addEllipse(QPointF(8, 11), 3.6, 3.6);
    cloud.addEllipse(QPointF(11.5, 9.5), 4.2, 4.2);
    cloud.addRoundedRect(QRectF(4.6, 10.5, 11.6, 4.6), 2.3, 2.3);
    cloud.setFillRule(Qt::WindingFill);
    p.setBrush(Qt::white);
    p.drawPath(cloud.simplified());
    // The arrow takes the tile's colour, so it looks cut out of the white cloud whatever tile is
    // passed.
    p.setPen(QPen(tile, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(10.4, 8.6), QPointF(10.4, 13.2));
    p.drawPolyline(QPolygonF({QPointF(8.6, 11.6), QPointF(10.4, 13.4), QPointF(12.2, 11.6)}));
}

// The small logo of the dialog headers.
void paintDialogLogo(QPainter& p, double)
{
    drawCloudTile(p, kBlue);
}

// The main window's logo on its dark title bar: the cloud tile and the product name; the inactive
// window shows it in greys.
void paintHeaderLogo(QPainter& p, bool active)
{
    const QColor tile = active ? kBlue : QColor(0x6e, 0x6e, 0x6e);
    const QColor name = active ? QColor(Qt::white) : QColor(0x9a, 0x9a, 0x9a);
    const QColor accent = active ? QColor(0x6c, 0xb4, 0xff) : QColor(0x80, 0x80, 0x80);
    // The shift and scale apply to the tile alone. It fills a box of 42 units from (18, 14) to
    // (60, 56), and the lettering after the restore is placed in frame units again.
    p.save();
    p.translate(18, 14);
    p.scale(2.1, 2.1);
    drawCloudTile(p, tile);
    p.restore();
    QFont big(QStringLiteral("DejaVu Sans"));
    // Sizes in pixels do not depend on the resolution the platform reports, so the lettering keeps
    // its proportion to the tile. Where the family is not installed Qt picks another, and the text
    // may come out wider or narrower.
    big.setPixelSize(25);
    big.setBold(true);
    p.setFont(big);
    p.setPen(name);
    p.drawText(QPointF(70, 38), QStringLiteral("Orvane"));
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(13);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    p.setFont(small);
    p.setPen(accent);
    // The point given is the left end of the baseline; at y 56 the small word stands level with
    // the lower edge of the tile's box.
    p.drawText(QPointF(71, 56), QStringLiteral("BACKUP"));
}

// A ticket rises from a tray and flies off to the upper right while the next one comes up.
void paintSendingTicket(QPainter& p, double t)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kPaleBlue);
    p.drawEllipse(QPointF(64, 64), 60, 60);
    const double lift = std::sin(t * kPi);
    // The ticket moves 30 right and 28 up over the strip, with up to 6 more upwards in the middle:
    // at t 0.5 it is at (55, 20). It fades towards 0.3 on the way.
    const QRectF ticket(40 + 30 * t, 40 - 28 * t - 6 * lift, 44, 52);
    p.setOpacity(1.0 - 0.7 * t);
    drawDocument(p, ticket, Qt::white, kBlue);
    // Opacity would otherwise carry over to the tray, which is painted after the ticket so that it
    // stands in front.
    p.setOpacity(1.0);
    p.setPen(QPen(kBlue, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(30, 82), QPointF(38, 100), QPointF(90, 100), QPointF(98, 82)}));
    p.setPen(QPen(kLightBlue, 3, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) {
        // The three streaks run a third of a cycle apart. Each slides 14 units while fading to
        // nothing, so its jump back to the start when fmod wraps is not seen.
        const double phase = std::fmod(t + i / 3.0, 1.0);
        p.setOpacity(1.0 - phase);
        p.drawLine(QPointF(28 + 12 * i, 60 + 14 * phase), QPointF(28 + 12 * i, 52 + 14 * phase));
    }
    p.setOpacity(1.0);
}

// A magnifying glass sweeps to and fro over a row of documents on a disk, lighting up the one
// under its lens.
void paintScanning(QPainter& p, double t)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kPaleBlue);
    p.drawEllipse(QPointF(148, 86), 120, 78);
    p.setPen(QPen(kBorder, 2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(38, 112, 220, 30), 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(238, 127), 4, 4);
    const double sweep = 0.5 - 0.5 * std::cos(t * 2 * kPi);
    // Runs from 62 to 234 and back. The page centres lie at 61 to 221, 40 apart.
    const double lensX = 62 + sweep * 172;
    for (int i = 0; i < 5; ++i) {
        const double x = 50 + i * 40;
        // With centres 40 apart and a strict limit of 20, no two pages can be lit together. At
        // lensX 148 the page centred at 141 is lit and its neighbour at 181 is not.
        const bool lit = std::abs(x + 11 - lensX) < 20;
        drawDocument(p, QRectF(x, 70, 22, 30), lit ? kLightBlue : Qt::white, lit ? kBlue : kBorder);
    }
    p.setPen(QPen(kBlue, 5));
    p.setBrush(QColor(0x16, 0x7e, 0xe5, 40));
    p.drawEllipse(QPointF(lensX, 78), 22, 22);
    p.setPen(QPen(kBlue, 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(lensX + 17, 95), QPointF(lensX + 34, 114));
}

// The dashboard cards' pictures, 200 x 200: a round backdrop and a cloud carrying a sign.
const QColor kOrange(0xf5, 0x9b, 0x23);

// The ring's colour tells the kind of card: pale red where something failed or is missing, light
// blue for normal and paused states, pale yellow for a message.
void drawCardBackdrop(QPainter& p, const QColor& ring)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kPaleBlue);
    p.drawEllipse(QPointF(100, 100), 92, 92);
    p.setPen(QPen(ring, 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(100, 100), 92, 92);
}

// dy moves the cloud alone. Arrows, badges and ticks use fixed positions around (100, 100), so a
// cloud shifted far would leave them behind.
void drawCardCloud(QPainter& p, const QColor& fill, double dy = 0)
{
    QPainterPath cloud;
    cloud.addEllipse(QRectF(42, 82 + dy, 52, 52));
    cloud.addEllipse(QRectF(70, 56 + dy, 66, 66));
    cloud.addEllipse(QRectF(114, 84 + dy, 46, 46));
    cloud.addRoundedRect(QRectF(62, 104 + dy, 82, 30), 15, 15);
    cloud.setFillRule(Qt::WindingFill);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(cloud.simplified());
}

// An arrow on the cloud, up or down, its shaft offset by shift (0..1 of its travel).
void drawCardArrow(QPainter& p, bool up, double shift, double opacity = 1.0)
{
    p.save();
    p.setOpacity(opacity);
    // An upward arrow goes from y 111 at shift 0 to 89 at shift 1, a downward one the other way.
    // Shift 0.5 gives 100, the resting place used by the paused and failed cards.
    const double y = 100 + (up ? -1 : 1) * (shift - 0.5) * 22;
    p.setPen(QPen(Qt::white, 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(100, y - 16), QPointF(100, y + 16));
    const double tip = up ? y - 16 : y + 16;
    // The wings end 13 units behind the tip, which is below it for an upward arrow and above it
    // for a downward one.
    const double back = up ? 13 : -13;
    p.drawPolyline(QPolygonF({QPointF(86, tip + back), QPointF(100, tip), QPointF(114, tip + back)}));
    p.restore();
}

void drawCardBadge(QPainter& p, const QColor& fill, double grow)
{
    p.setPen(QPen(Qt::white, 4));
    p.setBrush(fill);
    p.drawEllipse(QPointF(146, 140), 26 * grow, 26 * grow);
}

void drawCardCross(QPainter& p, double t)
{
    // Full size is reached at t 0.625 and then held. In a strip of 19 frames that is frame 12,
    // counted from 0, which leaves the rest to show the finished sign.
    const double grow = std::min(1.0, t * 1.6);
    drawCardBadge(p, kRed, grow);
    p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
    const double d = 10 * grow;
    p.drawLine(QPointF(146 - d, 140 - d), QPointF(146 + d, 140 + d));
    p.drawLine(QPointF(146 - d, 140 + d), QPointF(146 + d, 140 - d));
}

void drawCardPause(QPainter& p, double t)
{
    const double grow = std::min(1.0, t * 1.6);
    drawCardBadge(p, kOrange, grow);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // At full size the bars cover x 136 to 143 and 149 to 156, evenly about the badge's centre at
    // 146.
    p.drawRoundedRect(QRectF(146 - 10 * grow, 140 - 11 * grow, 7 * grow, 22 * grow), 2, 2);
    p.drawRoundedRect(QRectF(146 + 3 * grow, 140 - 11 * grow, 7 * grow, 22 * grow), 2, 2);
}

// The cloud carries its arrow up (backup) or down (restore), three times over the strip.
void paintMoving(QPainter& p, double t, bool up)
{
    drawCardBackdrop(p, kLightBlue);
    drawCardCloud(p, kBlue, 2 * std::sin(t * 2 * kPi));
    // Takes the arrow through its travel three times. At t 0.5 the product is 1.5 and the phase
    // 0.5, so the arrow is at mid-travel with opacity 0.7; each pass fades from 1 towards 0.4.
    const double phase = std::fmod(t * 3, 1.0);
    drawCardArrow(p, up, phase, 1.0 - 0.6 * phase);
}

// A grey cloud whose arrow stopped; a pause sign grows on it.
void paintPaused(QPainter& p, double t, bool up)
{
    drawCardBackdrop(p, kLightBlue);
    drawCardCloud(p, kBorder);
    drawCardArrow(p, up, 0.5);
    drawCardPause(p, t);
}

// A dark cloud whose arrow failed; a red cross grows on it.
void paintFailed(QPainter& p, double t, bool up)
{
    drawCardBackdrop(p, QColor(0xf6, 0xd4, 0xd2));
    drawCardCloud(p, kGrey);
    drawCardArrow(p, up, 0.5);
    drawCardCross(p, t);
}

// The tick draws itself in.
void paintUpToDate(QPainter& p, double t)
{
    drawCardBackdrop(p, kLightBlue);
    drawCardCloud(p, kBlue);
    // The stroke is finished at t of about 0.71 and stays whole for the remaining frames.
    const double reach = std::min(1.0, t * 1.4);
    QPainterPath tick;
    tick.moveTo(80, 100);
    tick.lineTo(95, 115);
    tick.lineTo(124, 84);
    p.setPen(QPen(Qt::white, 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath part;
    const int steps = 24;
    part.moveTo(tick.pointAtPercent(0));
    // pointAtPercent goes by length, so the pen moves evenly over both strokes. The corner lies
    // 21.2 of 63.7 units along, practically at step 8 of 24, and stays sharp; another step count
    // could cut it off. At t 0.25 the reach is 0.35 and 8 steps are drawn, just to that corner.
    for (int i = 1; i <= steps * reach; ++i)
        part.lineTo(tick.pointAtPercent(double(i) / steps));
    p.drawPath(part);
}

// A folder with no cloud above it; a warning sign grows on it.
void paintNotBackedUp(QPainter& p, double t)
{
    drawCardBackdrop(p, QColor(0xf6, 0xd4, 0xd2));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf2, 0xb7, 0x3a));
    p.drawRoundedRect(QRectF(46, 62, 46, 22), 6, 6);
    p.setBrush(kYellow);
    p.drawRoundedRect(QRectF(46, 72, 108, 74), 8, 8);
    const double grow = std::min(1.0, t * 1.6);
    // At grow 0 the three points collapse into a vertical line from y 112 to 164. At 1 they are
    // (146, 82), (176, 166) and (116, 166).
    QPolygonF warning({QPointF(146, 112 - 30 * grow), QPointF(146 + 30 * grow, 166 - 2 * (1 - grow)),
                       QPointF(146 - 30 * grow, 166 - 2 * (1 - grow))});
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kRed);
    p.drawPolygon(warning);
    // Qt draws a pen of width 0 as a line one pixel wide; the added 0.1 keeps the width above zero
    // and the mark nearly invisible at the start.
    p.setPen(QPen(Qt::white, 5 * grow + 0.1, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(146, 132 + 8 * (1 - grow)), QPointF(146, 148));
    // The round cap turns a single point into the dot of the exclamation mark, as wide as the pen.
    p.drawPoint(QPointF(146, 158));
}

// An envelope drops in and its flap opens.
void paintNewMessage(QPainter& p, double t)
{
    drawCardBackdrop(p, QColor(0xfb, 0xe9, 0xb0));
    // The envelope starts 30 units high and lands at t 0.5, the moment from which open starts to
    // rise.
    const double drop = (1 - std::min(1.0, t * 2)) * -30;
    const QRectF letter(48, 76 + drop, 104, 70);
    const double open = std::max(0.0, t * 2 - 1);
    p.setPen(QPen(QColor(0xd9, 0xa8, 0x1c), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kYellow);
    p.drawRect(letter);
    p.setBrush(QColor(0xff, 0xe1, 0x7a));
    // The flap's point mirrors over the top edge: 38 below it when shut, level with it at open 0.5
    // (t 0.75), and above it after that. The blue dot appears once the flap is past level.
    const double flapY = letter.top() + 38 * (1 - 2 * open);
    p.drawPolygon(QPolygonF({letter.topLeft(), QPointF(letter.center().x(), flapY), letter.topRight()}));
    if (open > 0.5) {
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawEllipse(QPointF(letter.right(), letter.top()), 12, 12);
    }
}

// A drive fills up until its gauge runs red.
void paintOutOfSpace(QPainter& p, double t)
{
    drawCardBackdrop(p, QColor(0xf6, 0xd4, 0xd2));
    const QRectF drive(50, 66, 100, 68);
    p.setPen(QPen(kGrey, 3));
    p.setBrush(Qt::white);
    p.drawRoundedRect(drive, 10, 10);
    const QRectF gauge(62, 112, 76, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(kLightBlue);
    p.drawRoundedRect(gauge, 5, 5);
    // The gauge starts at 35 percent and is full at t of about 0.77. It turns red above 90
    // percent, from t of about 0.65.
    const double fill = 0.35 + 0.65 * std::min(1.0, t * 1.3);
    p.setBrush(fill > 0.9 ? kRed : kBlue);
    p.drawRoundedRect(QRectF(gauge.left(), gauge.top(), gauge.width() * fill, gauge.height()), 5, 5);
    p.setBrush(kGrey);
    p.drawEllipse(QPointF(132, 84), 5, 5);
}

// A cloud and its plug part; a red gap opens between them.
void paintConnectionLost(QPainter& p, double t)
{
    drawCardBackdrop(p, QColor(0xf6, 0xd4, 0xd2));
    // Raised by 14, the cloud ends at y 120, just above the cable that starts at 122.
    drawCardCloud(p, kGrey, -14);
    // The upper end of the cable withdraws from y 137 to 129 and the lower one from 153 to 161.
    // Both move half the gap, so the red stroke stays in the middle at 145.
    const double gap = 6 + 16 * std::min(1.0, t * 1.5);
    p.setPen(QPen(kGrey, 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(100, 122), QPointF(100, 140 - gap / 2));
    p.drawLine(QPointF(100, 150 + gap / 2), QPointF(100, 178));
    p.setPen(QPen(kRed, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(84, 145 - 8), QPointF(116, 145 + 8));
}

// The restore page's empty state, 138 x 90: an open box whose flaps swing up; a dashed page
// rises out of it and fades, since nothing is inside.
void paintNothingToRestore(QPainter& p, double t)
{
    const QRectF box(44, 46, 50, 36);
    // The first half of the strip opens the flaps and the second lets the page rise; the max holds
    // the page still until then.
    const double open = std::min(1.0, t * 2);
    const double rise = std::max(0.0, t * 2 - 1);
    p.save();
    p.setOpacity(1.0 - rise * 0.8);
    QPen dashed(kBorder, 1.5, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(dashed);
    p.setBrush(Qt::NoBrush);
    // The page is painted before the box, which hides its lower part at first. It rises from y 40
    // towards 10 while its opacity sinks from 1 towards 0.2.
    p.drawRoundedRect(QRectF(58, 40 - rise * 30, 22, 28), 2, 2);
    p.restore();
    p.setPen(QPen(kBlue, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kLightBlue);
    p.drawRect(box);
    const double angle = 20 + open * 100;
    for (int side = 0; side < 2; ++side) {
        p.save();
        p.translate(side == 0 ? box.left() : box.right(), box.top());
        // The left flap reaches left from its hinge and turns clockwise; the right one is its
        // mirror image with the angle negated. The angle runs from 20 to 120 degrees.
        p.rotate(side == 0 ? angle : -angle);
        p.drawRect(side == 0 ? QRectF(-18, -2, 18, 4) : QRectF(0, -2, 18, 4));
        p.restore();
    }
    p.setPen(QPen(kBlue, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(box.left() + 14, box.top() + 14), QPointF(box.right() - 14, box.top() + 14));
}

// The wizard pictures are drawn in a 500 x 467 design whose drawing lies within kDrawnArea; the
// pages show them behind their forms, so each one is shrunk into the part of the page left free.
const QRectF kDrawnArea(70, 50, 400, 400);

FramePainter inBox(const QRectF& box, const FramePainter& paint)
{
    // Box and painter are captured by value because the returned function is called after the
    // arguments given to inBox may be gone.
    return [box, paint](QPainter& p, double t) {
        // The smaller ratio keeps the whole drawing inside the box without distorting it. The
        // login box of 200 x 260 gives min(0.5, 0.65) = 0.5, so the drawing is 200 x 200 and sits
        // 30 units below the box's top.
        const double factor = qMin(box.width() / kDrawnArea.width(), box.height() / kDrawnArea.height());
        const QSizeF drawn = kDrawnArea.size() * factor;
        p.save();
        p.translate(box.left() + (box.width() - drawn.width()) / 2, box.top() + (box.height() - drawn.height()) / 2);
        p.scale(factor, factor);
        // Comes after the scale, so it is in design units and puts the corner of kDrawnArea at the
        // origin.
        p.translate(-kDrawnArea.topLeft());
        paint(p, t);
        p.restore();
    };
}

// Unlike writeStrip it paints at the size given, not doubled, and sets no clip; the painter is
// called once with t 0.
bool writePicture(const QString& path, int width, int height, const FramePainter& paint)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter, 0);
    painter.end();
    return image.save(path, "PNG");
}

} // namespace

int main(int argc, char** argv)
{
    // The logo's lettering needs fonts, so an application object, which needs no display here.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The constructor picks the platform plugin, so the variable has to be set before it. A value
    // the caller has already set is kept.
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    // Checked after the application object has taken Qt's own options, such as -platform, out of
    // argc and argv.
    if (argc != 2) {
        err << "usage: orvspritegen <resources folder>\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // mkpath also makes missing parent folders and succeeds for existing ones, so a second run
    // writes over the first one's pictures.
    if (!out.mkpath(QStringLiteral("wizards")) || !out.mkpath(QStringLiteral("sprites")) ||
        !out.mkpath(QStringLiteral("dialogs")) || !out.mkpath(QStringLiteral("mainwnd")) ||
        !out.mkpath(QStringLiteral("support"))) {
        err << "cannot create the output folders\n";
        return 1;
    }
    // &= evaluates its right side each time, so one picture that fails does not keep the later
    // ones from being written.
    bool ok = true;
    ok &= writeStrip(out.filePath(QStringLiteral("wizards/estimating_30f_415_125.png")), 30, 415, 125, paintEstimating);
    ok &= writeStrip(out.filePath(QStringLiteral("wizards/scanning_42f_296_171.png")), 42, 296, 171, paintScanning);
    ok &= writeStrip(out.filePath(QStringLiteral("sprites/loading_60f_100_60_loop.png")), 60, 100, 60, paintLoading);
    ok &= writeStrip(out.filePath(QStringLiteral("sprites/deleting_backup_85f_190_140.png")), 85, 190, 140, paintDeleting);
    ok &= writeStrip(out.filePath(QStringLiteral("support/sending_ticket_21f_128_128_loop.png")), 21, 128, 128,
                     paintSendingTicket);
    ok &= writeStrip(out.filePath(QStringLiteral("sprites/drive_intro_46f_615_84.png")), 46, 615, 84, paintDriveIntro);
    ok &= writeStrip(out.filePath(QStringLiteral("sprites/nothing_to_restore_24f_138_90.png")), 24, 138, 90,
                     paintNothingToRestore);
    // Login: right of the fields. Sign-up: the 155 x 215 box at the form's lower right, which shows
    // the picture's lower right corner. Confirmation: right of the "Don't see the email?" box.
    ok &= writePicture(out.filePath(QStringLiteral("wizards/login_500_467.png")), 500, 467,
                       inBox(QRectF(290, 130, 200, 260), paintLogin));
    ok &= writePicture(out.filePath(QStringLiteral("wizards/register_500_467.png")), 500, 467,
                       inBox(QRectF(350, 262, 145, 200), paintRegister));
    ok &= writePicture(out.filePath(QStringLiteral("wizards/confirmation_500_467.png")), 500, 467,
                       inBox(QRectF(325, 220, 170, 200), paintConfirmation));
    // One frame through writeStrip still comes out doubled, here 40 x 40 pixels.
    ok &= writeStrip(out.filePath(QStringLiteral("dialogs/dialog_logo_20_20.png")), 1, 20, 20, paintDialogLogo);
    // The lambda fixes the flag. paintHeaderLogo itself would also convert to a FramePainter, but
    // t would then become active, and t 0 would give the grey logo.
    ok &= writeStrip(out.filePath(QStringLiteral("mainwnd/header_logo_215_70.png")), 1, 215, 70,
                     [](QPainter& p, double) { paintHeaderLogo(p, true); });
    ok &= writeStrip(out.filePath(QStringLiteral("mainwnd/header_logo_bw_215_70.png")), 1, 215, 70,
                     [](QPainter& p, double) { paintHeaderLogo(p, false); });
    // Each entry holds a file name, the number of frames and the painter. The flag fixed in the
    // lambdas is the arrow's direction: true, up, for backup and false for restore.
    const QList<QPair<QString, QPair<int, FramePainter>>> cards{
        {QStringLiteral("new_message_14f_200_200.png"), {15, paintNewMessage}},
        {QStringLiteral("out_of_sapce_24f_200_200.png"), {24, paintOutOfSpace}},
        {QStringLiteral("not_backed_up_19f_173_173.png"), {19, paintNotBackedUp}},
        {QStringLiteral("connection_lost_19f_200_200.png"), {19, paintConnectionLost}},
        {QStringLiteral("backup_error_19f_173_173.png"), {19, [](QPainter& p, double t) { paintFailed(p, t, true); }}},
        {QStringLiteral("restore_error_19f_173_173.png"), {19, [](QPainter& p, double t) { paintFailed(p, t, false); }}},
        {QStringLiteral("up_to_date_19f_173_173.png"), {19, paintUpToDate}},
        {QStringLiteral("backing_up_79f_173_173.png"), {78, [](QPainter& p, double t) { paintMoving(p, t, true); }}},
        {QStringLiteral("backup_paused_19f_173_173.png"), {19, [](QPainter& p, double t) { paintPaused(p, t, true); }}},
        {QStringLiteral("restoring_80f_173_173.png"), {80, [](QPainter& p, double t) { paintMoving(p, t, false); }}},
        {QStringLiteral("restore_paused_30f_173_173.png"), {30, [](QPainter& p, double t) { paintPaused(p, t, false); }}},
    };
    // The dashboard cards' strips: 400 x 400 frames, whatever size their names give.
    for (const auto& card : cards)
        ok &= writeStrip(out.filePath(QStringLiteral("sprites/") + card.first), card.second.first, 200, 200,
                         card.second.second);
    if (!ok)
        err << "a picture could not be written\n";
    return ok ? 0 : 1;
}
