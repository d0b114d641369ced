#pragma once

#include <QByteArray>
#include <QString>

#include <future>
#include <memory>
#include <vector>

class OrvDoubleFileSupply;
class OrvDoubleWorkers;

// A part as its upload arrives: gathered in blocks, then written by a worker to a file of its own in
// the blob folder (and digested there when it is a whole file), so the upload is answered once
// its MD5 is known. Past HELD bytes (a part size larger than the default) blocks are written and
// digested as they fill, so memory stays bounded. The file bears a blob's name from the start, so a single part becomes its
// blob without a rename or link, and a part cut short or refused never shows under a part's name:
// nothing refers to the file until a version does. It goes with the last reference unless a
// version kept it.
class OrvDoublePartFile
{
public:
    struct Outcome
    {
        bool written = false;
        QByteArray sha256; // lower-case hex, when asked for
    };

    static constexpr qint64 HELD = 8 * 1024 * 1024;
    // Up to this size the write and digest run on the answering thread once the answer is out.
    static constexpr qint64 SMALL = 256 * 1024;
    struct Digest; // a whole file's SHA-256 as it is taken

    // Takes a ready file from supply; ok() is false when none could be made. withSha256: the part
    // is a whole file, its SHA-256 is taken too.
    OrvDoublePartFile(OrvDoubleFileSupply& supply, bool withSha256);
    ~OrvDoublePartFile();
    OrvDoublePartFile(const OrvDoublePartFile&) = delete;
    OrvDoublePartFile& operator=(const OrvDoublePartFile&) = delete;

    bool ok() const { return !m_path.isEmpty(); }
    // The length the body announced, before any of it came: a short body is gathered in a block
    // of its own size rather than a whole one.
    void expect(qint64 length);
    // Room in the block being gathered, to receive into; commit() what was put there.
    char* space(qint64& room);
    void commit(qint64 length);
    void write(const char* data, qint64 length);
    // Hands what was gathered to workers, which write it to the file and take the SHA-256 asked
    // for beside; the file may be read once the outcome is in. The writing task also has the supply
    // make up its stock (OrvDoubleFileSupply::refill). Called once.
    std::shared_future<Outcome> store(OrvDoubleWorkers& workers);

    const QString& blobId() const { return m_blobId; }
    const QString& path() const { return m_path; }
    // A version holds the file now: it stays.
    void keep() { m_kept = true; }

private:
    OrvDoubleFileSupply& m_supply;
    int m_fd = -1;
    QString m_blobId;
    QString m_path;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    qint64 m_size = 0;
    qint64 m_short = 0; // size of the first block when it is shorter than a whole one
    qint64 m_written = 0; // written and digested as the blocks filled
    const bool m_withSha256;
    std::unique_ptr<Digest> m_sha256; // made once needed: off the answer's path for a part held whole
    bool m_failed = false;
    bool m_kept = false;
};
