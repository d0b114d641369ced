/*
 * Makes the record types known to Qt's meta-type system, which must happen before a queued signal
 * carries one of them.
 */
#include "records/recordmetatypes.h"

#include "filesystem/orvfsitem.h"
#include "records/coinvitationdata.h"
#include "records/filetypedata.h"
#include "records/fileversionsdata.h"
#include "records/syncjobdata.h"

void registerRecordMetaTypes()
{
    // The initializer of a function-local static runs once, even when several threads arrive
    // together.
    static const bool registered = [] {
        qRegisterMetaType<FileTypeData>("FileTypeData");
        qRegisterMetaType<FileTypeDataList>("FileTypeDataList");
        qRegisterMetaType<SyncJobData>("SyncJobData");
        qRegisterMetaType<SyncJobDataList>("SyncJobDataList");
        // Aliases need their own names because a queued connection looks a type up by its spelling
        // in the signal.
        qRegisterMetaType<FileVersionsDataList>("FileVersionsDataList");
        qRegisterMetaType<FileVersionsBatch>("FileVersionsBatch");
        qRegisterMetaType<CoInvitationData>("CoInvitationData");
        qRegisterMetaType<CoInvitationDataList>("CoInvitationDataList");
        qRegisterMetaType<OrvFsItemSet>("OrvFsItemSet");
        return true;
    }();
    Q_UNUSED(registered)
}
