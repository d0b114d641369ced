#pragma once

#include <QString>

// The service's private temporary folder, <TempLocation>/orvservice-<uid>. Signatures, deltas
// and downloaded signatures have predictable names; in the shared temporary folder another
// user could plant a link there and redirect our writes. The folder is made 0700 and, before
// every use, checked to be a real directory owned by us and closed to others.
class ServiceTempDir
{
public:
    ServiceTempDir() = delete;

    // Native path of the folder, created when missing; empty (and a warning logged) when the
    // path is taken by something that is not ours.
    static QString serviceTempDir();

    // The same check for a folder below the given base (tests point it elsewhere).
    static QString ensurePrivateDir(const QString& base, QString* error = nullptr);

    // For the service as it starts, before any of its managers: removes what an earlier run of
    // the service left in the folder (a run killed mid-backup or mid-restore leaves deltas and
    // signatures no later run looks for), but only when no other process uses the folder. Every
    // process that uses the folder holds a shared lock on its lock file (LOCK_FILE) for as long
    // as it runs; the clean-up needs the lock for itself alone. Returns the entries removed, -1
    // when the folder was left as it is.
    static int clearLeftovers();
    static int clearLeftovers(const QString& base);

    static constexpr const char* LOCK_FILE = ".lock";
};
