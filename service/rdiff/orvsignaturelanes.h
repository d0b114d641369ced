#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

#include "utils/utils.h"

// The signature of a large file made on several threads from the blocks of the read that takes
// its digests: lane i signs every lanes-th block (each block on its own, as the signature of a
// block depends on nothing else), and the pieces go to the file in order. Same format as
// OrvSignatureStream. Logs nothing; the caller removes the file after a failure.
class OrvSignatureLanes
{
public:
    OrvSignatureLanes(const QString& signatureFileName, int lanes);
    ~OrvSignatureLanes();
    OrvSignatureLanes(const OrvSignatureLanes&) = delete;
    OrvSignatureLanes& operator=(const OrvSignatureLanes&) = delete;

    // One sink per lane, for Utils::calcFileMd5AndSha256: each gets every block of the file in
    // order, on a thread of its own or not. Blocks but the last must be whole signature blocks;
    // anything else fails the signature.
    std::vector<Utils::BlockSink> sinks();
    bool ok() const;
    // After the last block: true when the whole signature was written.
    bool finish();
    // After a finish() that succeeded: lower-case hex digests of the signature file, taken as
    // it was written.
    QByteArray md5() const { return m_md5Hex; }
    QByteArray sha256() const { return m_sha256Hex; }

private:
    void take(int lane, const char* data, qint64 length);
    void write(qint64 block, const QByteArray& piece); // under m_mutex, in block order

    FILE* m_output = nullptr;
    const int m_lanes;
    QByteArray m_header; // of the first piece; the others' are the same and dropped
    std::vector<qint64> m_seen; // blocks each lane was given
    std::vector<char> m_shortSeen; // a lane was given a block shorter than whole signature blocks
    mutable std::mutex m_mutex;
    std::map<qint64, QByteArray> m_pending; // pieces made before their turn, by block
    qint64 m_written = 0; // pieces through the file in order
    Utils::StreamDigest m_md5{QCryptographicHash::Md5};
    Utils::StreamDigest m_sha256{QCryptographicHash::Sha256};
    QByteArray m_md5Hex, m_sha256Hex;
    bool m_failed = false;
    bool m_finished = false;
};
