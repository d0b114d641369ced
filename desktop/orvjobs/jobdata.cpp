#include "orvjobs/jobdata.h"

void registerJobDataMetaTypes()
{
    qRegisterMetaType<JobData>("JobData");
    qRegisterMetaType<QList<JobData>>("QList<JobData>");
}
