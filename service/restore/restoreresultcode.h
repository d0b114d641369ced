#pragma once

#include <QtGlobal>

// Result codes of a restored file (RestoreJob::error). Any other non-zero value is the
// application error code of a failed part-list request or the code of a failed storage download.
namespace RestoreResultCode {
inline constexpr quint32 Ok = 0;
inline constexpr quint32 IntegrityFailed = 2;      // unreadable, or SHA-256 differs
inline constexpr quint32 BasisNotRemoved = 444;    // patch step
inline constexpr quint32 PatchedNotMoved = 555;    // patch step
inline constexpr quint32 DeltaBeforeBase = 666;    // patch step
inline constexpr quint32 PatchFailed = 777;        // patch step
inline constexpr quint32 MoveFailed = 3001;        // the restored file could not be put in place
inline constexpr quint32 BadTarget = 3002;         // target path empty, relative or outside its folder
inline constexpr quint32 NoTempFolder = 3003;      // the private temporary folder is not usable
inline constexpr quint32 NothingToRestore = 3004;  // the request named no file (the whole restore)
inline constexpr quint32 NoVersions = 6767;        // ended without error and without any part
inline constexpr quint32 BadPartList = 8888;       // part list empty or of an unknown form
}
