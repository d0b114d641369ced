#pragma once

#include <QFile>

#include <memory>

#include "filestorage/fsjob.h"
#include "utils/utils.h"

// GET of a storage address into a local file (a previous signature or a restore version).
// The maker sets url, headers and fileName, and names file after fileName; or opens file itself
// for writing, empty, on the file fileName names (a first attempt then writes to it as it is).
class FSDownloadJob : public FSJob
{
public:
    FSDownloadJob(quint8 type, const QString& id) : FSJob(type, id) {}
    ~FSDownloadJob() override = default;

    QString fileName;
    QFile file;
    // The SHA-256 of the bytes written is reported with the result: a small file is then checked
    // without being read again.
    bool wantSha256 = false;
    std::unique_ptr<Utils::StreamDigest> sha256; // of this attempt's bytes so far
    quint64 written = 0;                          // by this attempt
};
