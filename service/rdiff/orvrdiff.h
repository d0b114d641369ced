#pragma once

#include <QString>

// The one place that calls librsync. Whole-file operations, streamed; they log nothing and
// remove no file but their own temporaries: an output opened before a failure stays as far as
// it was written, and the caller cleans up.
class OrvRDiff
{
public:
    OrvRDiff() = delete;

    static constexpr int SIGNATURE_BLOCK_LENGTH = 2048;

    // BLAKE2 signature, block 2048, librsync's default strong-sum length.
    static bool generateSignature(const QString& fileName, const QString& signatureFileName);
    // Delta that turns the file described by the signature into newFileName. With the signature
    // of newFileName as it was read (newSignatureFileName), blocks both signatures show unchanged
    // in place are not searched again. A large search is done in stretches side by side, which
    // need files beside deltaFileName for a moment.
    static bool generateDelta(const QString& newFileName, const QString& signatureFileName,
                              const QString& deltaFileName, const QString& newSignatureFileName = QString());
    static bool patchFile(const QString& baseFileName, const QString& deltaFileName,
                          const QString& outFileName);
};
