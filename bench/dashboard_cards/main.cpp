// Cost of the dashboard cards: time and resident-memory growth of constructing one card of every
// id, then milliseconds per frame of the backup card's 78-frame strip (400 x 400 frames) painted
// into a 173 x 173 image: through the card's animation widget, drawn scaled on every paint as the
// widget does, and beside it the same strip pre-scaled once to 173 px wide, in the same run.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPair>
#include <QPixmap>
#include <QProcess>
#include <QTimerEvent>

#include <cstdio>
#include <memory>
#include <vector>

#include "gui/orvwidgets/orvanimation.h"
#include "gui/states/dashboardstates/dashboardstatebackup.h"
#include "gui/states/dashboardstates/dashboardstatebackuperror.h"
#include "gui/states/dashboardstates/dashboardstatebackupindexing.h"
#include "gui/states/dashboardstates/dashboardstatebackuppaused.h"
#include "gui/states/dashboardstates/dashboardstateconnectionlost.h"
#include "gui/states/dashboardstates/dashboardstatedriveempty.h"
#include "gui/states/dashboardstates/dashboardstatedriveuptodate.h"
#include "gui/states/dashboardstates/dashboardstatemessage.h"
#include "gui/states/dashboardstates/dashboardstatenobackup.h"
#include "gui/states/dashboardstates/dashboardstatenospace.h"
#include "gui/states/dashboardstates/dashboardstaterestore.h"
#include "gui/states/dashboardstates/dashboardstaterestoreerror.h"
#include "gui/states/dashboardstates/dashboardstaterestoreindexing.h"
#include "gui/states/dashboardstates/dashboardstaterestorepaused.h"
#include "gui/states/dashboardstates/dashboardstatesync.h"
#include "gui/states/dashboardstates/dashboardstatesyncerror.h"
#include "gui/states/dashboardstates/dashboardstatesyncpaused.h"
#include "gui/states/dashboardstates/dashboardstatetaskscomplete.h"

namespace {

// Side in pixels of every target image, and the width of the pre-scaled strip, so that strip is
// drawn without further scaling.
constexpr int kSide = 173;
// Each timing is repeated this often and the smallest value kept, which drops rounds slowed by
// other load.
constexpr int kRounds = 5;

// Resident memory of this process in KB, or 0 if the figure can't be read. The second field of
// statm counts resident pages, taken as 4 KB each: 2000 pages give 8000.
long residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLong() * 4 : 0;
}

// Hands the cards over to the caller, who has to keep the vector alive until the memory is read.
// The count of 19 is written out again in the printed heading, so a card added here needs a change
// there too.
std::vector<std::unique_ptr<IOrvState>> makeAllCards()
{
    std::vector<std::unique_ptr<IOrvState>> cards;
    cards.emplace_back(new DashboardStateBackup);
    cards.emplace_back(new DashboardStateBackupIndexing);
    cards.emplace_back(new DashboardStateBackupPaused);
    cards.emplace_back(new DashboardStateBackupError);
    cards.emplace_back(new DashboardStateTasksComplete(5));
    cards.emplace_back(new DashboardStateRestore);
    cards.emplace_back(new DashboardStateRestoreIndexing);
    cards.emplace_back(new DashboardStateRestorePaused);
    cards.emplace_back(new DashboardStateRestoreError);
    cards.emplace_back(new DashboardStateTasksComplete(10));
    cards.emplace_back(new DashboardStateNoBackup);
    cards.emplace_back(new DashboardStateSync);
    cards.emplace_back(new DashboardStateSyncPaused);
    cards.emplace_back(new DashboardStateSyncError);
    cards.emplace_back(new DashboardStateDriveUpToDate);
    cards.emplace_back(new DashboardStateDriveEmpty);
    cards.emplace_back(new DashboardStateMessage);
    cards.emplace_back(new DashboardStateNoSpace);
    cards.emplace_back(new DashboardStateConnectionLost);
    return cards;
}

// Every frame of the strip drawn into the image, the source scaled to the target as painted.
double paintStrip(const QPixmap& strip, int frames, QImage& target)
{
    const int frameWidth = strip.width();
    // The frames are stacked vertically: a strip 31200 px high with 78 frames gives 400 px per
    // frame. The division drops a remainder, and frames must not be 0.
    const int frameHeight = strip.height() / frames;
    QElapsedTimer timer;
    timer.start();
    for (int frame = 0; frame < frames; ++frame) {
        // Cleared for each frame, as transparent parts of a frame would otherwise show the one
        // before. The cost counts towards the frame time, as it does in the widget loop in main.
        target.fill(Qt::transparent);
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Frame 2 of a strip with 400 px frames is read from y = 800. Scaling happens here
        // whenever the frame and the target differ in size.
        painter.drawPixmap(target.rect(), strip, QRect(0, frame * frameHeight, frameWidth, frameHeight));
    }
    return double(timer.nsecsElapsed()) / 1e6 / frames;
}

// The strips the 19 cards load, by path and count of cards.
const QList<QPair<QString, int>> kStrips{
    {QStringLiteral(":/sprites/backing_up_79f_173_173.png"), 2}, {QStringLiteral(":/sprites/restoring_80f_173_173.png"), 2},
    {QStringLiteral(":/sprites/backup_paused_19f_173_173.png"), 1},
    {QStringLiteral(":/sprites/restore_paused_30f_173_173.png"), 1},
    {QStringLiteral(":/sprites/backup_error_19f_173_173.png"), 1},
    {QStringLiteral(":/sprites/restore_error_19f_173_173.png"), 1},
    {QStringLiteral(":/sprites/up_to_date_19f_173_173.png"), 2},
    {QStringLiteral(":/sprites/not_backed_up_19f_173_173.png"), 1},
    {QStringLiteral(":/sprites/new_message_14f_200_200.png"), 1},
    {QStringLiteral(":/sprites/out_of_sapce_24f_200_200.png"), 1},
    {QStringLiteral(":/sprites/connection_lost_19f_200_200.png"), 1}};

// The same strips decoded and kept at full size, as a card that scales on every paint holds them.
std::vector<QPixmap> decodeAllStrips()
{
    // A strip counted twice gets two entries, so the list has one pixmap per card that uses a
    // strip, 14 in all.
    std::vector<QPixmap> strips;
    for (const auto& strip : kStrips)
        for (int i = 0; i < strip.second; ++i)
            strips.emplace_back(strip.first);
    return strips;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    // Memory in a child process of its own for each way, so one's freed pages do not hide the other's.
    if (argc == 2 && (qstrcmp(argv[1], "--cards") == 0 || qstrcmp(argv[1], "--decode") == 0)) {
        // In this mode the process is the child started by measure below: it does one job, prints
        // one line and exits before any of the painting.
        const bool cards = qstrcmp(argv[1], "--cards") == 0;
        // Read after QApplication is built, so the growth leaves out what Qt itself takes at
        // start-up.
        const long before = residentKb();
        QElapsedTimer timer;
        timer.start();
        // Just one of the two vectors is filled, depending on the mode. Both live until the
        // return, so the memory is read while the cards or pixmaps still exist.
        auto kept = cards ? makeAllCards() : std::vector<std::unique_ptr<IOrvState>>();
        auto strips = cards ? std::vector<QPixmap>() : decodeAllStrips();
        // The line holds two fields split by one space, time in ms and growth in KB, for example
        // 85.2 40960. The parser in measure expects exactly this form.
        std::printf("%.1f %ld\n", double(timer.nsecsElapsed()) / 1e6, residentKb() - before);
        return 0;
    }
    // Starts this same program again in the given mode and keeps the figures of the fastest round.
    // The memory figure belongs to that round, so it need not be the smallest growth seen.
    auto measure = [&](const char* mode, double* ms, long* kb) {
        *ms = 1e300;
        for (int round = 0; round < kRounds; ++round) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode)});
            // Blocks until the child ends, for at most two minutes, so the rounds run one after
            // another and don't compete.
            child.waitForFinished(120000);
            const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
            // A child that printed anything but two fields is skipped. If that happens in every
            // round, the time stays at 1e300 and the memory at the caller's 0.
            if (figures.size() == 2 && figures.at(0).toDouble() < *ms) {
                *ms = figures.at(0).toDouble();
                *kb = figures.at(1).toLong();
            }
        }
    };
    double buildMs = 0;
    long growthKb = 0;
    double decodeMs = 0;
    long decodeKb = 0;
    measure("--cards", &buildMs, &growthKb);
    measure("--decode", &decodeMs, &decodeKb);

    DashboardStateBackup card;
    OrvAnimation* animation = card.animation();
    // The frame count comes from the widget and is used for the strips below too, so all the
    // ms/frame figures divide by the same number.
    const int frames = animation->frameCount();
    QImage target(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    double widgetMs = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        animation->startAnimation();
        // The timer id is read after startAnimation and put into a hand-made event, so the widget
        // gets a tick carrying its own timer's id. No event loop runs here, so sendEvent sets the
        // pace and no timer interval is waited for.
        QTimerEvent tick(animation->timerId());
        QElapsedTimer timer;
        timer.start();
        for (int frame = 0; frame < frames; ++frame) {
            QApplication::sendEvent(animation, &tick);
            target.fill(Qt::transparent);
            // Paints the widget straight into the image, without it ever being shown on a screen.
            animation->render(&target);
        }
        widgetMs = qMin(widgetMs, double(timer.nsecsElapsed()) / 1e6 / frames);
        animation->stopAnimation();
    }

    const QPixmap strip(QStringLiteral(":/sprites/backing_up_79f_173_173.png"));
    QElapsedTimer scaleTimer;
    scaleTimer.start();
    // With 78 frames the result is 173 x 13494 px. The aspect ratio is ignored so that each frame
    // is exactly kSide high and paintStrip's division leaves no remainder.
    const QPixmap prescaled = strip.scaled(kSide, kSide * frames, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double prescaleMs = double(scaleTimer.nsecsElapsed()) / 1e6;
    double fullMs = 1e300;
    double smallMs = 1e300;
    // Each way paints into an image of its own, so that both last frames are still there for the
    // comparison after the rounds.
    QImage scaledLook(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    QImage prescaledLook(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    for (int round = 0; round < kRounds; ++round) {
        // The two ways take turns within a round, so a change in machine load touches both.
        fullMs = qMin(fullMs, paintStrip(strip, frames, scaledLook));
        smallMs = qMin(smallMs, paintStrip(prescaled, frames, prescaledLook));
    }
    // How far the two looks part on the last frame: mean absolute channel difference.
    double difference = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const QColor a = scaledLook.pixelColor(x, y);
            const QColor b = prescaledLook.pixelColor(x, y);
            difference += qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) +
                          qAbs(a.alpha() - b.alpha());
        }
    // Divides by the number of channel values, 173 x 173 x 4 = 119716, which leaves a mean between
    // 0 and 255.
    difference /= double(kSide) * kSide * 4;

    std::printf("bench_dashboard_cards: 19 cards, best of %d\n", kRounds);
    std::printf("  construct every card (strips scaled once): %8.1f ms, resident growth %7.1f MB\n", buildMs,
                growthKb / 1024.0);
    std::printf("  their strips decoded at full size only:    %8.1f ms, resident growth %7.1f MB\n", decodeMs,
                decodeKb / 1024.0);
    std::printf("  backup strip %dx%d, %d frames, into %dx%d:\n", strip.width(), strip.height(), frames, kSide, kSide);
    std::printf("    card's animation widget     %8.3f ms/frame\n", widgetMs);
    std::printf("    full strip, scaled per draw %8.3f ms/frame\n", fullMs);
    // The saving counts 4 bytes per pixel: 400 x 31200 px against 173 x 13494 px is about 38.7 MB.
    std::printf("    pre-scaled strip            %8.3f ms/frame (scaling once: %.1f ms, %.1f MB less pixels)\n",
                smallMs, prescaleMs,
                (double(strip.width()) * strip.height() - double(prescaled.width()) * prescaled.height()) * 4 /
                    (1024.0 * 1024.0));
    std::printf("    look difference             %8.3f of 255 per channel\n", difference);
    return 0;
}
