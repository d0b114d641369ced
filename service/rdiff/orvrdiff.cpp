#include "rdiff/orvrdiff.h"

#include <cstdio>
#include <vector>

#include <librsync.h>

#include "rdiff/orvsignaturestream.h"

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

bool OrvRDiff::generateDelta(const QString& newFileName, const QString& signatureFileName,
                             const QString& deltaFileName)
{
    FILE* newFile = openFile(newFileName, "rb");
    if (!newFile)
        return false;
    FILE* signatureFile = openFile(signatureFileName, "rb");
    if (!signatureFile) {
        std::fclose(newFile);
        return false;
    }
    FILE* deltaFile = openFile(deltaFileName, "wb");
    if (!deltaFile) {
        std::fclose(signatureFile);
        std::fclose(newFile);
        return false;
    }

    rs_signature_t* signature = nullptr;
    rs_result result = rs_loadsig_file(signatureFile, &signature, nullptr);
    std::fclose(signatureFile);
    if (result == RS_DONE)
        result = rs_build_hash_table(signature);
    if (result == RS_DONE)
        result = rs_delta_file(signature, newFile, deltaFile, nullptr);
    // librsync allocates the set before it knows whether the input is a signature at all.
    if (signature)
        rs_free_sumset(signature);
    std::fclose(newFile);
    const bool closed = std::fclose(deltaFile) == 0;
    return result == RS_DONE && closed;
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
