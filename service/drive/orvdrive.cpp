#include "drive/orvdrive.h"

namespace {

// With a separator at its end no event path would match the watcher's snapshot.
QString withoutTrailingSeparators(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace

OrvDrive::OrvDrive(const QString& drivePath)
    : QObject(nullptr)
    , m_worker(withoutTrailingSeparators(drivePath))
{
    m_thread.attach(&m_worker, SLOT(onThreadStart()), SLOT(onThreadFinish()));
    m_thread.start(QThread::InheritPriority);
}

OrvDrive::~OrvDrive()
{
    m_thread.stopAndWait();
}
