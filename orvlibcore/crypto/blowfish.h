#pragma once

#include <cstddef>

#include "crypto/sblock.h"

// The standard Blowfish block cipher (64-bit block, 16 rounds, key of 1 to 56 bytes) with ECB,
// CBC and CFB over whole 8-byte blocks of a buffer.
class BlowFish
{
public:
    enum Mode { ECB = 0, CBC = 1, CFB = 2 };

    // Bytes of the key beyond the 56th are ignored; keyLength must be at least 1.
    BlowFish(const unsigned char* key, size_t keyLength, const SBlock& chain = SBlock(0, 0));

    void Encrypt(SBlock& block) const;
    void Decrypt(SBlock& block) const;

    // Only the n / 8 whole blocks are processed; trailing bytes are left as they are in out.
    // Every call starts from the constructor's chain value.
    void Encrypt(const unsigned char* in, unsigned char* out, size_t n, int mode = ECB) const;
    void Decrypt(const unsigned char* in, unsigned char* out, size_t n, int mode = ECB) const;
    void Encrypt(unsigned char* buffer, size_t n, int mode = ECB) const;
    void Decrypt(unsigned char* buffer, size_t n, int mode = ECB) const;

private:
    quint32 F(quint32 x) const;
    void ecb(const unsigned char* in, unsigned char* out, size_t n, bool decrypt) const;

    SBlock m_initialChain;
    SBlock m_chain;
    quint32 m_auiP[18];
    quint32 m_auiS[4][256];

    static const quint32 scm_auiInitS[4][256];
};
