#include "rdiff/orvrdiff.h"

#include <cstdio>

#include <librsync.h>

namespace {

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
    FILE* output = openFile(signatureFileName, "wb");
    if (!output) {
        std::fclose(input);
        return false;
    }
    const rs_result result = rs_sig_file(input, output, SIGNATURE_BLOCK_LENGTH, 0, RS_BLAKE2_SIG_MAGIC, nullptr);
    std::fclose(input);
    // A failed close of the output (full disk) would leave a short signature behind a success.
    const bool closed = std::fclose(output) == 0;
    return result == RS_DONE && closed;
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
