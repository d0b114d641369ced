#include "rdiff/orvrdiff.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <thread>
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

// librsync's delta of one file, in one go: the way for small files, and the fallback.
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
// do not depend on what comes before it (a copy names its place in the old file), so the deltas
// of consecutive stretches, joined without the inner magics and end commands, are the delta of
// the whole file. The stretches are made side by side: the delta of a large file takes about as
// long as one stretch.
constexpr qint64 MIN_PIECE_BYTES = 8 * 1024 * 1024;
constexpr int MAX_DELTA_THREADS = 6; // more gave little on a 15-core machine
// Each thread loads the old signature for itself (librsync's look-ups write into the set, so
// threads cannot share one); several copies only while they stay small.
constexpr qint64 SIGNATURE_COPIES_BUDGET = 48 * 1024 * 1024;
constexpr unsigned char DELTA_MAGIC[4] = {0x72, 0x73, 0x02, 0x36};
constexpr char END_COMMAND = 0;
constexpr int SIGNATURE_HEADER_LENGTH = 12; // magic, block length, strong sum length
constexpr qint64 MAX_BLOCK_LENGTH = 1024 * 1024;

// One stretch [begin, end) of the new file, read through a stream of its own for librsync.
struct PieceInput
{
    int fd = -1;
    qint64 position = 0;
    qint64 end = 0;

    static ssize_t read(void* cookie, char* data, size_t length)
    {
        auto* in = static_cast<PieceInput*>(cookie);
        const qint64 left = in->end - in->position;
        if (left <= 0)
            return 0;
        const ssize_t got = ::pread(in->fd, data, size_t(std::min<qint64>(left, qint64(length))), in->position);
        if (got > 0)
            in->position += got;
        return got;
    }
};

// Where a stretch's delta goes: the magic is checked and dropped unless it is the first stretch,
// and the end command is held back and checked unless it is the last.
struct PieceOutput
{
    FILE* target = nullptr;
    bool keepMagic = true;
    bool keepEnd = true;
    qint64 seen = 0;
    bool holding = false;
    char held = 0;
    bool wrongFormat = false;
    bool writeFailed = false;

    bool put(const char* data, size_t length)
    {
        return length == 0 || std::fwrite(data, 1, length, target) == length;
    }

    static ssize_t write(void* cookie, const char* data, size_t length)
    {
        auto* out = static_cast<PieceOutput*>(cookie);
        const size_t total = length;
        for (; length > 0 && out->seen < qint64(sizeof DELTA_MAGIC); ++data, --length, ++out->seen) {
            if (static_cast<unsigned char>(*data) != DELTA_MAGIC[out->seen])
                out->wrongFormat = true;
            if (out->keepMagic && !out->put(data, 1))
                out->writeFailed = true;
        }
        if (length > 0) {
            out->seen += qint64(length);
            if (out->keepEnd) {
                out->writeFailed = out->writeFailed || !out->put(data, length);
            } else {
                if (out->holding && !out->put(&out->held, 1))
                    out->writeFailed = true;
                out->writeFailed = out->writeFailed || !out->put(data, length - 1);
                out->held = data[length - 1];
                out->holding = true;
            }
        }
        return out->writeFailed ? -1 : ssize_t(total);
    }

    // True when what came was a delta (magic, and an end command where it was held back).
    bool wellFormed() const
    {
        return !wrongFormat && seen >= qint64(sizeof DELTA_MAGIC) && (keepEnd || (holding && held == END_COMMAND));
    }
};

enum class PieceResult { Done, Failed, WrongFormat };

PieceResult deltaPiece(int fd, qint64 begin, qint64 end, const QString& signatureFileName, PieceOutput& output)
{
    rs_signature_t* signature = loadSignature(signatureFileName);
    rs_result result = signature ? RS_DONE : RS_CORRUPT;
    if (signature) {
        PieceInput input{fd, begin, end};
        cookie_io_functions_t inIo{};
        inIo.read = &PieceInput::read;
        cookie_io_functions_t outIo{};
        outIo.write = &PieceOutput::write;
        FILE* in = fopencookie(&input, "r", inIo);
        FILE* out = fopencookie(&output, "w", outIo);
        if (in && out) {
            std::setvbuf(in, nullptr, _IOFBF, INPUT_BLOCK);
            result = rs_delta_file(signature, in, out, nullptr);
        } else {
            result = RS_IO_ERROR;
        }
        if (in)
            std::fclose(in);
        if (out && std::fclose(out) != 0)
            result = RS_IO_ERROR;
    }
    if (signature)
        rs_free_sumset(signature);
    if (result != RS_DONE || output.writeFailed)
        return PieceResult::Failed;
    return output.wellFormed() ? PieceResult::Done : PieceResult::WrongFormat;
}

// Block length of a signature file, 0 when it does not start like one.
qint64 signatureBlockLength(const QString& signatureFileName)
{
    QFile file(signatureFileName);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray header = file.read(SIGNATURE_HEADER_LENGTH);
    if (header.size() < SIGNATURE_HEADER_LENGTH || !header.startsWith(QByteArrayLiteral("rs\x01")))
        return 0;
    const auto byte = [&header](int i) { return quint32(static_cast<unsigned char>(header.at(i))); };
    const qint64 length = qint64(byte(4) << 24 | byte(5) << 16 | byte(6) << 8 | byte(7));
    return length <= MAX_BLOCK_LENGTH ? length : 0;
}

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

} // namespace

bool OrvRDiff::generateDelta(const QString& newFileName, const QString& signatureFileName,
                             const QString& deltaFileName)
{
    const qint64 size = QFileInfo(newFileName).size();
    const qint64 signatureSize = QFileInfo(signatureFileName).size();
    const qint64 blockLength = signatureBlockLength(signatureFileName);
    // No more stretches than threads to run them at once.
    const qint64 threads = std::clamp<qint64>(std::thread::hardware_concurrency(), 1, MAX_DELTA_THREADS);
    int pieces = int(std::min<qint64>(threads, size / MIN_PIECE_BYTES));
    if (signatureSize > 0)
        pieces = int(std::min<qint64>(pieces, SIGNATURE_COPIES_BUDGET / signatureSize));
    if (pieces < 2 || blockLength <= 0 || deltaFileName.isEmpty())
        return wholeDelta(newFileName, signatureFileName, deltaFileName);

    QFile newFile(newFileName);
    if (!newFile.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    // Stretches of whole signature blocks, so that a copy is not cut where nothing changed; the
    // last one reads to the end, should the file have grown since its size was taken.
    const qint64 stretch = (size / pieces + blockLength - 1) / blockLength * blockLength;
    std::vector<PieceOutput> outputs(static_cast<size_t>(pieces));
    std::vector<PieceResult> results(size_t(pieces), PieceResult::Failed);
    FILE* deltaFile = openFile(deltaFileName, "wb");
    bool ok = deltaFile != nullptr;
    for (int i = 0; ok && i < pieces; ++i) {
        PieceOutput& output = outputs[size_t(i)];
        output.keepMagic = i == 0;
        output.keepEnd = i == pieces - 1;
        // The first stretch goes straight into the delta, the others wait in files beside it.
        output.target = i == 0 ? deltaFile : openFile(deltaFileName + QStringLiteral(".%1").arg(i), "wb+");
        ok = output.target != nullptr;
    }
    if (ok) {
        const int fd = newFile.handle();
        parallelFor(pieces, pieces, [&](int i) {
            const qint64 begin = stretch * i;
            const qint64 end = i == pieces - 1 ? std::numeric_limits<qint64>::max() : begin + stretch;
            results[size_t(i)] = deltaPiece(fd, begin, end, signatureFileName, outputs[size_t(i)]);
        });
    }
    bool wrongFormat = false;
    for (int i = 0; i < pieces; ++i) {
        ok = ok && results[size_t(i)] == PieceResult::Done;
        wrongFormat = wrongFormat || results[size_t(i)] == PieceResult::WrongFormat;
    }
    for (int i = 1; i < pieces; ++i) {
        FILE* piece = outputs[size_t(i)].target;
        if (!piece)
            continue;
        ok = ok && appendFile(piece, deltaFile);
        std::fclose(piece);
        QFile::remove(deltaFileName + QStringLiteral(".%1").arg(i));
    }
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
