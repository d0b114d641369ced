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
};
