#pragma once

#include <memory>

#include <unistd.h>

#include "filestorage/fsjob.h"
#include "utils/utils.h"

// GET of a storage address into a local file (a previous signature or a restore version).
// The maker sets url, headers and fileName; or also makes that file itself, empty and open for
// writing, and hands its descriptor over in fd (a first attempt then writes to it as it is).
class FSDownloadJob : public FSJob
{
public:
    FSDownloadJob(quint8 type, const QString& id) : FSJob(type, id) {}
    ~FSDownloadJob() override { closeFile(); }
    FSDownloadJob(const FSDownloadJob&) = delete;
    FSDownloadJob& operator=(const FSDownloadJob&) = delete;

    void closeFile()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

    QString fileName;
    // The file the transfer writes to, owned by the job. A plain descriptor, not a file object:
    // wrapping one costs a stat and a seek per file, and nothing here needs more than write(2).
    int fd = -1;
    // The SHA-256 of the bytes written is reported with the result: a small file is then checked
    // without being read again.
    bool wantSha256 = false;
    std::unique_ptr<Utils::StreamDigest> sha256; // of this attempt's bytes so far
    quint64 written = 0;                          // by this attempt
    int ioErrno = 0;                              // of the open or write that failed
};
