#include "rdiff/orvrdiff.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <memory>
#include <cstdio>
#include <limits>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include <librsync.h>
#include <unistd.h>

#include "rdiff/orvsignaturestream.h"
#include "utils/parallelfor.h"

namespace {

constexpr size_t INPUT_BLOCK = 1024 * 1024;

FILE* openFile(const QString& name, const char* mode)
{
    if (name.isEmpty())
        return nullptr;
    return std::fopen(name.toUtf8().constData(), mode);
}

} // namespace

bool OrvRDiff::generateSignature(const QString& fileName, const QString& signatureFileName)
{
    FILE* input = openFile(fileName, "rb");
    if (!input)
        return false;
    OrvSignatureStream signature(signatureFileName);
    if (!signature.ok()) {
        std::fclose(input);
        return false;
    }
    std::vector<char> block(INPUT_BLOCK);
    size_t got = 0;
    while ((got = std::fread(block.data(), 1, block.size(), input)) > 0)
        signature.add(block.data(), qint64(got));
    const bool readOk = std::ferror(input) == 0;
    std::fclose(input);
    return signature.finish() && readOk;
}

namespace {

// A signature file loaded with its hash table; null when it is none.
rs_signature_t* loadSignature(const QString& signatureFileName)
{
    FILE* signatureFile = openFile(signatureFileName, "rb");
    if (!signatureFile)
        return nullptr;
    rs_signature_t* signature = nullptr;
    rs_result result = rs_loadsig_file(signatureFile, &signature, nullptr);
    std::fclose(signatureFile);
    if (result == RS_DONE)
        result = rs_build_hash_table(signature);
    // librsync allocates the set before it knows whether the input is a signature at all.
    if (result != RS_DONE && signature) {
        rs_free_sumset(signature);
        signature = nullptr;
    }
    return signature;
}

// librsync's delta of one file, in one go: the fallback.
bool wholeDelta(const QString& newFileName, const QString& signatureFileName, const QString& deltaFileName)
{
    FILE* newFile = openFile(newFileName, "rb");
    if (!newFile)
        return false;
    rs_signature_t* signature = loadSignature(signatureFileName);
    FILE* deltaFile = signature ? openFile(deltaFileName, "wb") : nullptr;
    const rs_result result = deltaFile ? rs_delta_file(signature, newFile, deltaFile, nullptr) : RS_IO_ERROR;
    if (signature)
        rs_free_sumset(signature);
    std::fclose(newFile);
    const bool closed = deltaFile && std::fclose(deltaFile) == 0;
    return result == RS_DONE && closed;
}

// A delta is its magic, commands and an end command. The commands of a stretch of the new file
// do not depend on what comes before it (a copy names its place in the old file), so the commands
// of consecutive stretches, joined between one magic and one end command, are the delta of the
// whole file. Where the signature of the new file (made when it was read for its digests) and the
// old one agree on a block at the same place, the block is unchanged and becomes a copy without
// librsync reading it. A lone changed block between such blocks is settled from the signatures
// too: librsync's search of it could only find the block whole, so it is a copy of an old block
// with the same sums, or else a literal. librsync searches only the rest, in stretches side by
// side when that is large. For blocks rewritten in place the delta is the tool's, byte for byte.
constexpr qint64 MIN_PIECE_BYTES = 512 * 1024;
constexpr int MAX_DELTA_THREADS = 10; // a search of a whole 256 MiB file: 6 threads 185 ms, 10 138 ms, 14 no better
// Each thread loads the old signature for itself (librsync's look-ups write into the set, so
// threads cannot share one); several copies only while they stay small.
constexpr qint64 SIGNATURE_COPIES_BUDGET = 48 * 1024 * 1024;
constexpr unsigned char DELTA_MAGIC[4] = {0x72, 0x73, 0x02, 0x36};
constexpr char END_COMMAND = 0;
constexpr unsigned char COPY_COMMAND = 0x45; // where and length of one byte each; wider ones follow
constexpr unsigned char LITERAL_COMMAND = 0x41; // length of one byte; wider ones follow
constexpr qint64 LITERAL_IN_COMMAND = 64; // literals up to this long have their length as the command
constexpr int MAX_LONE_BLOCKS = 65536; // settled from the signatures; more are searched
// A file whose changes alternate with unchanged blocks more often than this is searched whole: the
// segments (and their pieces) would otherwise grow with the file, ~80 bytes per alternation.
constexpr size_t MAX_SEGMENTS = 256 * 1024;
constexpr qint64 MAX_PIECE_MEMORY = 1024 * 1024; // a stretch's commands held in memory
constexpr int SIGNATURE_HEADER_LENGTH = 12; // magic, block length, strong sum length
constexpr qint64 MAX_BLOCK_LENGTH = 1024 * 1024;
constexpr qint64 MAX_STRONG_LENGTH = RS_MAX_STRONG_SUM_LENGTH;
constexpr int ENTRIES_PER_READ = 16384; // signature entries compared per read

bool appendFile(FILE* from, FILE* to)
{
    std::vector<char> block(INPUT_BLOCK);
    std::rewind(from);
    size_t got = 0;
    while ((got = std::fread(block.data(), 1, block.size(), from)) > 0) {
        if (std::fwrite(block.data(), 1, got, to) != got)
            return false;
    }
    return std::ferror(from) == 0;
}

// Where a stretch's commands go: the delta itself for the first stretch; memory for the others
// until they grow large, then a file beside the delta (the stretches of a wholly new file are as
// large as it). Closing and removing small files cost more than making the delta.
class PieceSink
{
public:
    explicit PieceSink(FILE* delta)
        : m_file(delta)
    {
    }
    explicit PieceSink(QString spillName)
        : m_spillName(std::move(spillName))
    {
    }
    ~PieceSink()
    {
        if (!m_spilled)
            return;
        std::fclose(m_file);
        QFile::remove(m_spillName);
    }
    PieceSink(const PieceSink&) = delete;
    PieceSink& operator=(const PieceSink&) = delete;

    bool write(const void* data, size_t length)
    {
        if (length == 0)
            return true;
        if (!m_file) {
            if (m_memory.size() + length <= size_t(MAX_PIECE_MEMORY)) {
                const char* bytes = static_cast<const char*>(data);
                m_memory.insert(m_memory.end(), bytes, bytes + length);
                return true;
            }
            m_file = openFile(m_spillName, "wb+");
            if (!m_file)
                return false;
            m_spilled = true;
            if (std::fwrite(m_memory.data(), 1, m_memory.size(), m_file) != m_memory.size())
                return false;
            std::vector<char>().swap(m_memory);
        }
        return std::fwrite(data, 1, length, m_file) == length;
    }

    bool appendTo(FILE* to)
    {
        if (m_spilled)
            return appendFile(m_file, to);
        return m_memory.empty() || std::fwrite(m_memory.data(), 1, m_memory.size(), to) == m_memory.size();
    }

private:
    FILE* m_file = nullptr;
    std::vector<char> m_memory;
    QString m_spillName;
    bool m_spilled = false;
};

// Commands of one librsync job, written on without the job's magic and end command, which are
// checked on the way.
struct CommandsOutput
{
    PieceSink* target = nullptr;
    qint64 seen = 0;
    bool holding = false;
    char held = 0;
    bool wrongFormat = false;
    bool writeFailed = false;

    bool put(const char* data, size_t length)
    {
        return target->write(data, length);
    }

    void take(const char* data, size_t length)
    {
        for (; length > 0 && seen < qint64(sizeof DELTA_MAGIC); ++data, --length, ++seen) {
            if (static_cast<unsigned char>(*data) != DELTA_MAGIC[seen])
                wrongFormat = true;
        }
        if (length == 0)
            return;
        seen += qint64(length);
        if (holding && !put(&held, 1))
            writeFailed = true;
        writeFailed = writeFailed || !put(data, length - 1);
        held = data[length - 1];
        holding = true;
    }

    // True when what came was a delta: its magic, and an end command last.
    bool wellFormed() const { return !wrongFormat && holding && held == END_COMMAND; }
};

enum class PieceResult { Done, Failed, WrongFormat };

// [begin, end) of the new file: a copy of the old file from where, a literal, or to be searched
// by librsync. The last stretch searched reads on to the end, should the file have grown since its
// size was taken.
struct Segment
{
    enum Kind { Copy, Literal, Search };
    qint64 begin = 0;
    qint64 end = 0;
    Kind kind = Search;
    qint64 where = 0;
    bool toEnd = false;
};

// Output room for more than a read's worth of commands: librsync takes in whatever input it is
// given and keeps, in memory of its own, what it could not write out yet.
struct Buffers
{
    std::vector<char> in = std::vector<char>(256 * 1024);
    std::vector<char> out = std::vector<char>(1024 * 1024);
};

// Commands as librsync writes them: the narrowest of 1, 2, 4 or 8 big-endian bytes per number.
class Command
{
public:
    static Command copy(quint64 where, quint64 length)
    {
        Command command;
        const int whereIndex = widthIndex(where);
        const int lengthIndex = widthIndex(length);
        command.m_bytes[0] = static_cast<unsigned char>(COPY_COMMAND + 4 * whereIndex + lengthIndex);
        command.put(where, whereIndex);
        command.put(length, lengthIndex);
        return command;
    }

    static Command literal(quint64 length)
    {
        Command command;
        if (length <= quint64(LITERAL_IN_COMMAND)) {
            command.m_bytes[0] = static_cast<unsigned char>(length);
        } else {
            const int lengthIndex = widthIndex(length);
            command.m_bytes[0] = static_cast<unsigned char>(LITERAL_COMMAND + lengthIndex);
            command.put(length, lengthIndex);
        }
        return command;
    }

    bool write(PieceSink& target) const { return target.write(m_bytes, m_size); }

private:
    static int widthIndex(quint64 value)
    {
        return value <= 0xffu ? 0 : value <= 0xffffu ? 1 : value <= 0xffffffffu ? 2 : 3;
    }

    void put(quint64 value, int index)
    {
        for (int byte = (1 << index) - 1; byte >= 0; --byte)
            m_bytes[m_size++] = static_cast<unsigned char>(value >> (8 * byte));
    }

    unsigned char m_bytes[17] = {};
    size_t m_size = 1;
};

bool writeLiteral(int fd, qint64 begin, qint64 length, PieceSink& target, Buffers& buffers)
{
    if (!Command::literal(quint64(length)).write(target))
        return false;
    while (length > 0) {
        const ssize_t got = ::pread(fd, buffers.in.data(), size_t(std::min<qint64>(length, qint64(buffers.in.size()))), begin);
        if (got <= 0 || !target.write(buffers.in.data(), size_t(got)))
            return false;
        begin += got;
        length -= got;
    }
    return true;
}

// librsync's commands for [begin, end) of the file.
PieceResult deltaRegion(rs_signature_t* signature, int fd, qint64 begin, qint64 end, PieceSink& target,
                        Buffers& buffers)
{
    rs_job_t* job = rs_delta_begin(signature);
    if (!job)
        return PieceResult::Failed;
    CommandsOutput output{&target};
    rs_buffers_t io{};
    qint64 position = begin;
    bool readFailed = false;
    rs_result result = RS_BLOCKED;
    while (result == RS_BLOCKED && !output.writeFailed) {
        if (io.avail_in == 0 && !io.eof_in) {
            const qint64 want = std::min<qint64>(end - position, qint64(buffers.in.size()));
            const ssize_t got = want > 0 ? ::pread(fd, buffers.in.data(), size_t(want), position) : 0;
            if (got < 0) {
                readFailed = true;
                break;
            }
            position += got;
            io.next_in = buffers.in.data();
            io.avail_in = size_t(got);
            io.eof_in = got == 0 || position >= end;
        }
        io.next_out = buffers.out.data();
        io.avail_out = buffers.out.size();
        result = rs_job_iter(job, &io);
        output.take(buffers.out.data(), buffers.out.size() - io.avail_out);
    }
    rs_job_free(job);
    if (readFailed || result != RS_DONE || output.writeFailed)
        return PieceResult::Failed;
    return output.wellFormed() ? PieceResult::Done : PieceResult::WrongFormat;
}

// The commands of one thread's segments, in order; the old signature is loaded only when
// something is to be searched.
PieceResult deltaPiece(int fd, const std::vector<Segment>& segments, const QString& signatureFileName,
                       PieceSink& target)
{
    rs_signature_t* signature = nullptr;
    std::unique_ptr<Buffers> buffers;
    PieceResult result = PieceResult::Done;
    for (const Segment& segment : segments) {
        if (segment.kind != Segment::Copy && !buffers)
            buffers = std::make_unique<Buffers>();
        if (segment.kind == Segment::Copy) {
            if (!Command::copy(quint64(segment.where), quint64(segment.end - segment.begin)).write(target))
                result = PieceResult::Failed;
        } else if (segment.kind == Segment::Literal) {
            if (!writeLiteral(fd, segment.begin, segment.end - segment.begin, target, *buffers))
                result = PieceResult::Failed;
        } else {
            if (!signature)
                signature = loadSignature(signatureFileName);
            const qint64 end = segment.toEnd ? std::numeric_limits<qint64>::max() : segment.end;
            result = signature ? deltaRegion(signature, fd, segment.begin, end, target, *buffers) : PieceResult::Failed;
        }
        if (result != PieceResult::Done)
            break;
    }
    if (signature)
        rs_free_sumset(signature);
    return result;
}

QByteArray signatureHeader(QFile& file)
{
    const QByteArray header = file.read(SIGNATURE_HEADER_LENGTH);
    if (header.size() < SIGNATURE_HEADER_LENGTH || !header.startsWith(QByteArrayLiteral("rs\x01")))
        return QByteArray();
    return header;
}

quint32 bigEndian(const QByteArray& data, int at)
{
    const auto byte = [&data, at](int i) { return quint32(static_cast<unsigned char>(data.at(at + i))); };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

// Block length of a signature file, 0 when it does not start like one.
qint64 signatureBlockLength(const QString& signatureFileName)
{
    QFile file(signatureFileName);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray header = signatureHeader(file);
    const qint64 length = header.isEmpty() ? 0 : qint64(bigEndian(header, 4));
    return length <= MAX_BLOCK_LENGTH ? length : 0;
}

// Searches of one whole block between blocks unchanged in place (or the file's start) become a
// copy of an old block with the same sums as the new one, or a literal: all that librsync's search
// of the block could find, short of the old file's last block, which only the file's own last
// block is left to match. The new blocks' sums come from the comparison; the old signature is
// read once more, in order.
void settleLoneBlocks(std::vector<Segment>& segments, const std::unordered_map<qint64, QByteArray>& newSums,
                      QFile& oldFile, qint64 entry, qint64 blockLength, qint64 size)
{
    std::unordered_map<quint32, std::vector<size_t>> byWeakSum; // lone blocks' segments
    std::vector<QByteArray> strongSums(segments.size());
    int lone = 0;
    for (size_t i = 0; i < segments.size(); ++i) {
        Segment& segment = segments[i];
        if (segment.kind != Segment::Search || segment.end - segment.begin != blockLength || segment.end >= size)
            continue;
        const auto sums = newSums.find(segment.begin / blockLength);
        if (sums == newSums.end())
            continue;
        byWeakSum[bigEndian(sums->second, 0)].push_back(i);
        strongSums[i] = sums->second.mid(4);
        segment.kind = Segment::Literal; // unless an old block has its sums
        ++lone;
    }
    if (lone == 0 || !oldFile.seek(SIGNATURE_HEADER_LENGTH))
        return;
    const qint64 oldCount = (oldFile.size() - SIGNATURE_HEADER_LENGTH) / entry;
    for (qint64 first = 0; first < oldCount && !byWeakSum.empty(); first += ENTRIES_PER_READ) {
        const qint64 count = std::min<qint64>(ENTRIES_PER_READ, oldCount - first);
        const QByteArray entries = oldFile.read(count * entry);
        if (entries.size() != count * entry)
            break;
        for (qint64 k = 0; k < count && !byWeakSum.empty(); ++k) {
            const auto found = byWeakSum.find(bigEndian(entries, int(k * entry)));
            if (found == byWeakSum.end())
                continue;
            std::vector<size_t>& waiting = found->second;
            const char* strong = entries.constData() + k * entry + 4;
            for (auto it = waiting.begin(); it != waiting.end();) {
                if (std::memcmp(strongSums[*it].constData(), strong, size_t(entry - 4)) == 0) {
                    segments[*it].kind = Segment::Copy;
                    segments[*it].where = (first + k) * blockLength;
                    it = waiting.erase(it);
                } else {
                    ++it;
                }
            }
            if (waiting.empty())
                byWeakSum.erase(found);
        }
    }
    // Copies that go on where the one before ended are one, as librsync makes them.
    std::vector<Segment> merged;
    for (const Segment& segment : segments) {
        Segment* last = merged.empty() ? nullptr : &merged.back();
        if (last && last->kind == Segment::Copy && segment.kind == Segment::Copy
            && last->where + (last->end - last->begin) == segment.where)
            last->end = segment.end;
        else
            merged.push_back(segment);
    }
    segments.swap(merged);
}

// True when the file's last block [begin, size), as it reads now, has the sums `entry` of the
// signature with that header. An entry does not say how long its block was: a file grown within
// its last block since it was signed would otherwise copy past the end of the old file.
bool lastBlockAsSigned(const QString& fileName, qint64 begin, qint64 size, const QByteArray& header,
                       const QByteArray& entry)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(begin))
        return false;
    const QByteArray block = file.read(size - begin);
    if (block.size() != size - begin)
        return false;
    QByteArray signature;
    OrvSignatureStream stream(&signature);
    stream.add(block.constData(), block.size());
    return stream.finish() && signature == header + entry;
}

// The new file as copies of the blocks both signatures agree on at the same place (equal rolling
// and strong sums: the same test librsync trusts for a match) and stretches to search between
// them. Without a usable signature of the new file, or one that does not fit the file's size,
// the whole file is searched.
std::vector<Segment> segmentsOf(const QString& fileName, const QString& signatureFileName,
                                const QString& newSignatureFileName, qint64 size)
{
    const std::vector<Segment> whole{Segment{0, size, Segment::Search, 0, true}};
    if (newSignatureFileName.isEmpty())
        return whole;
    QFile oldFile(signatureFileName);
    QFile newFile(newSignatureFileName);
    if (!oldFile.open(QIODevice::ReadOnly) || !newFile.open(QIODevice::ReadOnly))
        return whole;
    const QByteArray header = signatureHeader(oldFile);
    if (header.isEmpty() || signatureHeader(newFile) != header)
        return whole;
    const qint64 blockLength = bigEndian(header, 4);
    const qint64 strongLength = bigEndian(header, 8);
    if (blockLength <= 0 || blockLength > MAX_BLOCK_LENGTH || strongLength <= 0 || strongLength > MAX_STRONG_LENGTH)
        return whole;
    const qint64 entry = 4 + strongLength;
    const qint64 oldBody = oldFile.size() - SIGNATURE_HEADER_LENGTH;
    const qint64 newCount = (size + blockLength - 1) / blockLength;
    if (oldBody % entry != 0 || newFile.size() != SIGNATURE_HEADER_LENGTH + newCount * entry)
        return whole;
    const qint64 compared = std::min(oldBody / entry, newCount);

    std::vector<Segment> segments;
    const auto add = [&segments](qint64 begin, qint64 end, bool copy) {
        if (begin >= end)
            return;
        if (!segments.empty() && (segments.back().kind == Segment::Copy) == copy)
            segments.back().end = end;
        else
            segments.push_back(Segment{begin, end, copy ? Segment::Copy : Segment::Search, begin, false});
    };
    QByteArray oldEntries;
    QByteArray newEntries;
    std::unordered_map<qint64, QByteArray> loneSums; // changed blocks after unchanged ones (or the start)
    bool previousSame = true;
    for (qint64 first = 0; first < compared; first += ENTRIES_PER_READ) {
        const qint64 count = std::min<qint64>(ENTRIES_PER_READ, compared - first);
        oldEntries = oldFile.read(count * entry);
        newEntries = newFile.read(count * entry);
        if (oldEntries.size() != count * entry || newEntries.size() != count * entry)
            return whole;
        for (qint64 i = 0; i < count; ++i) {
            const qint64 block = first + i;
            bool same = std::memcmp(oldEntries.constData() + i * entry, newEntries.constData() + i * entry,
                                    size_t(entry)) == 0;
            if (same && block == newCount - 1)
                same = lastBlockAsSigned(fileName, block * blockLength, size, header,
                                         newEntries.mid(int(i * entry), int(entry)));
            add(block * blockLength, std::min(size, (block + 1) * blockLength), same);
            if (segments.size() > MAX_SEGMENTS)
                return whole;
            if (!same && !previousSame)
                loneSums.erase(block - 1);
            else if (!same && loneSums.size() < size_t(MAX_LONE_BLOCKS))
                loneSums.emplace(block, newEntries.mid(int(i * entry), int(entry)));
            previousSame = same;
        }
    }
    add(compared * blockLength, size, false);
    if (segments.empty())
        return whole; // an empty file
    settleLoneBlocks(segments, loneSums, oldFile, entry, blockLength, size);
    if (segments.back().kind == Segment::Search)
        segments.back().toEnd = true;
    return segments;
}

// The segments cut into pieces with about the same bytes to search, at block borders.
std::vector<std::vector<Segment>> piecesOf(const std::vector<Segment>& segments, int pieces, qint64 searched,
                                           qint64 blockLength)
{
    std::vector<std::vector<Segment>> result(static_cast<size_t>(pieces));
    const qint64 share = (searched + pieces - 1) / pieces;
    qint64 room = share;
    size_t piece = 0;
    for (Segment segment : segments) {
        if (segment.kind != Segment::Search) {
            result[piece].push_back(segment);
            continue;
        }
        while (piece + 1 < result.size() && segment.end - segment.begin > room) {
            const qint64 cut = (segment.begin + room + blockLength - 1) / blockLength * blockLength;
            if (cut >= segment.end)
                break;
            result[piece].push_back(Segment{segment.begin, cut, Segment::Search, 0, false});
            segment.begin = cut;
            ++piece;
            room = share;
        }
        result[piece].push_back(segment);
        room -= segment.end - segment.begin;
        if (room <= 0 && piece + 1 < result.size()) {
            ++piece;
            room = share;
        }
    }
    while (!result.empty() && result.back().empty())
        result.pop_back();
    return result;
}

} // namespace

bool OrvRDiff::generateDelta(const QString& newFileName, const QString& signatureFileName,
                             const QString& deltaFileName, const QString& newSignatureFileName)
{
    const qint64 size = QFileInfo(newFileName).size();
    const qint64 blockLength = signatureBlockLength(signatureFileName);
    if (blockLength <= 0 || deltaFileName.isEmpty())
        return wholeDelta(newFileName, signatureFileName, deltaFileName);

    const std::vector<Segment> segments = segmentsOf(newFileName, signatureFileName, newSignatureFileName, size);
    qint64 searched = 0;
    for (const Segment& segment : segments)
        searched += segment.kind == Segment::Search ? segment.end - segment.begin : 0;
    // No more stretches than threads to run them at once, nor signature copies than the budget.
    const qint64 threads = std::clamp<qint64>(std::thread::hardware_concurrency(), 1, MAX_DELTA_THREADS);
    const qint64 signatureSize = QFileInfo(signatureFileName).size();
    qint64 pieceCount = std::min<qint64>(threads, searched / MIN_PIECE_BYTES);
    if (signatureSize > 0)
        pieceCount = std::min<qint64>(pieceCount, SIGNATURE_COPIES_BUDGET / signatureSize);
    // Where content moved, a stretch finds its first match up to a block late: borders may add
    // at most 1 % of the signature's bytes (a signature much like the one sent with the delta).
    pieceCount = std::min<qint64>(pieceCount, signatureSize / 100 / blockLength + 1);
    const std::vector<std::vector<Segment>> pieces =
        piecesOf(segments, int(std::max<qint64>(pieceCount, 1)), searched, blockLength);

    QFile newFile(newFileName);
    if (!newFile.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    const int count = int(pieces.size());
    FILE* deltaFile = openFile(deltaFileName, "wb");
    bool ok = deltaFile != nullptr && std::fwrite(DELTA_MAGIC, 1, sizeof DELTA_MAGIC, deltaFile) == sizeof DELTA_MAGIC;
    std::vector<std::unique_ptr<PieceSink>> sinks;
    for (int i = 0; ok && i < count; ++i) {
        sinks.push_back(i == 0 ? std::make_unique<PieceSink>(deltaFile)
                               : std::make_unique<PieceSink>(deltaFileName + QStringLiteral(".%1").arg(i)));
    }
    std::vector<PieceResult> results(size_t(count), PieceResult::Failed);
    if (ok) {
        const int fd = newFile.handle();
        parallelFor(count, count, [&](int i) {
            results[size_t(i)] = deltaPiece(fd, pieces[size_t(i)], signatureFileName, *sinks[size_t(i)]);
        });
    }
    bool wrongFormat = false;
    for (int i = 0; i < count; ++i) {
        ok = ok && results[size_t(i)] == PieceResult::Done;
        wrongFormat = wrongFormat || results[size_t(i)] == PieceResult::WrongFormat;
    }
    for (size_t i = 1; ok && i < sinks.size(); ++i)
        ok = sinks[i]->appendTo(deltaFile);
    sinks.clear(); // files of stretches removed
    ok = ok && std::fputc(END_COMMAND, deltaFile) != EOF;
    if (deltaFile && std::fclose(deltaFile) != 0)
        ok = false;
    // Not the format joined here: made in one go instead.
    if (wrongFormat)
        return wholeDelta(newFileName, signatureFileName, deltaFileName);
    return ok;
}

bool OrvRDiff::patchFile(const QString& baseFileName, const QString& deltaFileName, const QString& outFileName)
{
    FILE* base = openFile(baseFileName, "rb");
    if (!base)
        return false;
    FILE* delta = openFile(deltaFileName, "rb");
    if (!delta) {
        std::fclose(base);
        return false;
    }
    FILE* output = openFile(outFileName, "wb");
    if (!output) {
        std::fclose(delta);
        std::fclose(base);
        return false;
    }
    const rs_result result = rs_patch_file(base, delta, output, nullptr);
    std::fclose(delta);
    std::fclose(base);
    const bool closed = std::fclose(output) == 0;
    return result == RS_DONE && closed;
}
