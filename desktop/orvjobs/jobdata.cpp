#include "orvjobs/jobdata.h"

void registerJobDataMetaTypes()
{
    qRegisterMetaType<JobData>("JobData");
    qRegisterMetaType<QList<JobData>>("QList<JobData>");
}

uint recordTimeToSeconds(const QDateTime& time)
{
    return time.isValid() ? static_cast<uint>(time.toSecsSinceEpoch()) : 0;
}

QDateTime recordTimeFromValue(const QVariant& value)
{
    if (value.userType() == QMetaType::QDateTime)
        return value.toDateTime();
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(value.toUInt()));
}
