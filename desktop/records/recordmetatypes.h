#pragma once

// Registers the records that travel through queued signals under their own names:
// "FileTypeData", "FileTypeDataList", "SyncJobData", "SyncJobDataList", "FileVersionsDataList",
// "FileVersionsBatch", "CoInvitationData", "CoInvitationDataList" and "OrvFsItemSet". Safe to
// call more than once.
void registerRecordMetaTypes();
