// Cost of the drive page's tree model: one whole drive state of 50 000 records (1 000 folders
// of 50 entries, breadth first) applied in one reset, then 10 000 change notices for new files,
// beside a QStandardItemModel built to the same shape in the same run (names looked up by hash).
// Nothing is on disk: every look-up of a size or date misses, as for files already gone.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <cstdio>

#include "gui/views/drive/drivemodel.h"
#include "ipc/ipcrecordkeys.h"

namespace {

// Builds two record lists once, then feeds them to both models for kRounds rounds and prints the
// lowest time seen for each figure. driveModelOnce reaches DriveModel through its two notification
// slots, while standardOnce grows a QStandardItemModel by hand with a hash from folder name to
// item. Both take the state first and the notices second, as the notices add files to folders
// which the state has created. A new model is made for every call, so no round starts with rows
// from an earlier one.
constexpr int kFolders = 1000;
// With the folder's own record this makes 50 per folder, so 1000 * 50 = 50 000 records in the
// state.
constexpr int kFilesPerFolder = 49;
constexpr int kNotices = 10000;
constexpr int kRounds = 3;

// Pads to four digits, so 7 gives "folder0007" and names have equal length up to 9999.
QString folderName(int i)
{
    return QStringLiteral("folder%1").arg(i, 4, 10, QLatin1Char('0'));
}

DriveNotificationList wholeState()
{
    DriveNotificationList list;
    list.reserve(kFolders * (kFilesPerFolder + 1));
    // All folders go in before any file: standardOnce looks up a file's parent in its hash and
    // needs it to be there already.
    for (int f = 0; f < kFolders; ++f)
        list.append({{DriveNotificationKey::Path, folderName(f)}, {DriveNotificationKey::Status, 0}});
    for (int f = 0; f < kFolders; ++f) {
        for (int i = 0; i < kFilesPerFolder; ++i)
            list.append({{DriveNotificationKey::Path, folderName(f) + QStringLiteral("/file%1.txt").arg(i)},
                         {DriveNotificationKey::Status, 0}});
    }
    return list;
}

DriveNotificationList notices()
{
    DriveNotificationList list;
    list.reserve(kNotices);
    for (int n = 0; n < kNotices; ++n) {
        // The remainder deals notices out in turn: n = 1234 becomes "folder0234/new1234.txt". Each
        // folder gets 10 of them, and n in the name keeps every path different.
        const QString path = folderName(n % kFolders) + QStringLiteral("/new%1.txt").arg(n);
        // The path travels as UTF-8 bytes here but as a QString in wholeState(), so readers of the
        // two lists must decode it differently.
        list.append({{DriveNotificationKey::Flags, 9},
                     {DriveNotificationKey::Path, path.toUtf8()},
                     {DriveNotificationKey::Status, 1}});
    }
    return list;
}

struct Figures {
    // Starts above any real time, so the first qMin in main always takes the measured value.
    double state = 1e300;
    double notices = 1e300;
};

Figures driveModelOnce(const DriveNotificationList& state, const DriveNotificationList& changes)
{
    Figures out;
    DriveModel model;
    QElapsedTimer timer;
    timer.start();
    // The direct connection runs the slot in this thread before invokeMethod returns, so the timer
    // covers all of its work. The slot is found by its name at run time: a rename in DriveModel
    // would not fail the build here.
    QMetaObject::invokeMethod(&model, "onDriveCurrentState", Qt::DirectConnection,
                              Q_ARG(DriveNotificationList, state));
    out.state = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    QMetaObject::invokeMethod(&model, "onDriveNotifications", Qt::DirectConnection,
                              Q_ARG(DriveNotificationList, changes));
    out.notices = double(timer.nsecsElapsed()) / 1e6;
    // Every folder ends with the same count, 49 + 10000 / 1000 = 59, so it does not matter which
    // one the model puts first. The check comes after both timings and only prints; the run goes
    // on.
    const int rows = model.rowCount(model.index(0, 0));
    if (model.rowCount() != kFolders || rows != kFilesPerFolder + kNotices / kFolders)
        std::fprintf(stderr, "drive model lost rows: %d folders, %d in the first\n", model.rowCount(), rows);
    return out;
}

Figures standardOnce(const DriveNotificationList& state, const DriveNotificationList& changes)
{
    Figures out;
    QStandardItemModel model;
    model.setColumnCount(6);
    // Borrowed pointers: the items belong to the model once appended.
    QHash<QString, QStandardItem*> folders;
    auto fill = [](QStandardItem* item, const DriveNotification& n) {
        item->setData(n.value(DriveNotificationKey::Status).toUInt(), Qt::UserRole + 21);
        item->setData(QFileInfo(n.value(DriveNotificationKey::Path).toString()).size(), Qt::UserRole + 7);
    };
    QElapsedTimer timer;
    timer.start();
    for (const DriveNotification& n : state) {
        const QString path = n.value(DriveNotificationKey::Path).toString();
        // "folder0003/file7.txt" has its slash at 10, giving parent "folder0003" and name
        // "file7.txt". A folder record has no slash, gives -1 and becomes a top-level row.
        const int slash = path.indexOf(QLatin1Char('/'));
        auto* item = new QStandardItem(slash < 0 ? path : path.mid(slash + 1));
        fill(item, n);
        if (slash < 0) {
            folders.insert(path, item);
            model.appendRow(item);
        } else {
            // value() gives a null pointer for an unknown folder, so this relies on the folder's
            // record having come earlier in the list.
            folders.value(path.left(slash))->appendRow(item);
        }
    }
    out.state = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    for (const DriveNotification& n : changes) {
        const QString path = QString::fromUtf8(n.value(DriveNotificationKey::Path).toByteArray());
        const int slash = path.indexOf(QLatin1Char('/'));
        auto* item = new QStandardItem(path.mid(slash + 1));
        fill(item, n);
        folders.value(path.left(slash))->appendRow(item);
    }
    out.notices = double(timer.nsecsElapsed()) / 1e6;
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    // Must be set before QApplication is constructed, which is when the platform plugin is chosen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qRegisterMetaType<DriveNotificationList>("DriveNotificationList");
    // The model's root has no name before a connection: look-ups resolve here, where nothing is.
    QTemporaryDir empty;
    QDir::setCurrent(empty.path());
    const DriveNotificationList state = wholeState();
    const DriveNotificationList changes = notices();
    Figures drive;
    Figures standard;
    for (int round = 0; round < kRounds; ++round) {
        const Figures d = driveModelOnce(state, changes);
        const Figures s = standardOnce(state, changes);
        // Each figure keeps its own minimum, so the two times printed for one model may come from
        // different rounds.
        drive.state = qMin(drive.state, d.state);
        drive.notices = qMin(drive.notices, d.notices);
        standard.state = qMin(standard.state, s.state);
        standard.notices = qMin(standard.notices, s.notices);
    }
    std::printf("bench_drive_model: %d state records, %d notices (best of %d)\n", state.size(), changes.size(),
                kRounds);
    std::printf("  whole state: DriveModel %8.1f ms   QStandardItemModel %8.1f ms\n", drive.state, standard.state);
    std::printf("  notices:     DriveModel %8.1f ms   QStandardItemModel %8.1f ms\n", drive.notices,
                standard.notices);
    return 0;
}
