/*
 * Encrypts and decrypts blocks through lookup tables that are computed at run time and shared by
 * the whole process. The first construction builds them: field inverses, S-box, inverse S-box,
 * round constants, then the combined round tables. SetParameters fixes the sizes, StartEncryption
 * or StartDecryption expands the key into W, and Encrypt or Decrypt sends each block through a
 * template instance picked by Nb. W serves one direction at a time, because StartDecryption
 * reorders and transforms it. The Check functions fill a table when create is true and otherwise
 * compare the existing one with freshly computed values.
 */
#include "crypto/rijndael256.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <mutex>

#include "crypto/rijndaeltables.h"
#include "crypto/securewipe.h"

unsigned char gf2_8_inv[256];
unsigned char byte_sub[256];
unsigned char inv_byte_sub[256];
unsigned int Rcon[60];
unsigned int T0[256], T1[256], T2[256], T3[256];
unsigned int T4[256], T5[256], T6[256], T7[256];
unsigned int I0[256], I1[256], I2[256], I3[256];
unsigned int I4[256], I5[256], I6[256], I7[256];
std::atomic<bool> tablesInitialized{false};

namespace {

// Rounds by (Nk - 4) / 2 + 3 * (Nb - 4) / 2.
const int kRounds[9] = {10, 12, 14, 12, 12, 14, 14, 14, 14};

// Held only while a constructor that found tablesInitialized false builds the tables or waits for
// them.
std::mutex g_tablesMutex;

// Multiplication in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
unsigned char gmul(unsigned char a, unsigned char b)
{
    // Adds a doubled copy of a for each set bit of b, folding an overflowing bit back in with
    // 0x1B. gmul(0x80, 3) takes 0x80, doubles it to 0x1B and returns 0x80 ^ 0x1B = 0x9B.
    unsigned char p = 0;
    while (b) {
        if (b & 1)
            p ^= a;
        const bool carry = a & 0x80;
        a = static_cast<unsigned char>(a << 1);
        if (carry)
            a ^= 0x1B;
        b >>= 1;
    }
    return p;
}

unsigned char rotl8(unsigned char b, int n)
{
    return static_cast<unsigned char>((b << n) | (b >> (8 - n)));
}

// n must be 1 to 31; with 0 the right shift would be by 32, which is undefined.
unsigned int rotl32(unsigned int w, int n)
{
    return (w << n) | (w >> (32 - n));
}

// Row 0 goes into the lowest byte whatever the host's byte order, so column(1, 2, 3, 4) is
// 0x04030201. State, round keys and tables all depend on this layout.
unsigned int column(unsigned char r0, unsigned char r1, unsigned char r2, unsigned char r3)
{
    return unsigned(r0) | (unsigned(r1) << 8) | (unsigned(r2) << 16) | (unsigned(r3) << 24);
}

unsigned int loadWord(const unsigned char* p)
{
    return column(p[0], p[1], p[2], p[3]);
}

void storeWord(unsigned int w, unsigned char* p)
{
    p[0] = static_cast<unsigned char>(w);
    p[1] = static_cast<unsigned char>(w >> 8);
    p[2] = static_cast<unsigned char>(w >> 16);
    p[3] = static_cast<unsigned char>(w >> 24);
}

// Fills or checks one table entry; false on a difference in check mode.
template <typename V>
bool fillOrCheck(V& entry, V value, bool create)
{
    if (create) {
        entry = value;
        return true;
    }
    return entry == value;
}

bool invByteSubStep(bool create)
{
    for (int v = 0; v < 256; ++v) {
        int x = 0;
        while (x < 256 && byte_sub[x] != v)
            ++x;
        // A value that byte_sub never yields means it is not a permutation and has no inverse.
        if (x == 256)
            return false;
        if (!fillOrCheck(inv_byte_sub[v], static_cast<unsigned char>(x), create))
            return false;
    }
    return true;
}

unsigned int invMixColumn(unsigned int w)
{
    // The inverse tables include InvSubBytes; undo it with the S-box first.
    return I0[byte_sub[w & 0xFF]] ^ I1[byte_sub[(w >> 8) & 0xFF]] ^ I2[byte_sub[(w >> 16) & 0xFF]]
        ^ I3[byte_sub[w >> 24]];
}

// Row offsets of ShiftRows: (1, 2, 3) for 4 and 6 columns, (1, 3, 4) for 8.
template <int NB>
struct Shifts {
    static constexpr int C1 = 1;
    static constexpr int C2 = NB == 8 ? 3 : 2;
    static constexpr int C3 = NB == 8 ? 4 : 3;
};

// Each new column takes row k from the column Ck places further on, so four lookups and a key word
// make a whole round. With NB 8, column 6 reads rows 1 to 3 from columns 7, 1 and 2.
template <int NB>
void encryptBlockT(const unsigned int* W, int Nr, const unsigned char* in, unsigned char* out)
{
    constexpr int C1 = Shifts<NB>::C1, C2 = Shifts<NB>::C2, C3 = Shifts<NB>::C3;
    unsigned int s[NB];
    unsigned int t[NB];
    for (int j = 0; j < NB; ++j)
        s[j] = loadWord(in + 4 * j) ^ W[j];
    const unsigned int* rk = W + NB;
    for (int r = 1; r < Nr; ++r, rk += NB) {
        // The results go to t because later columns of the same round still read the old s.
        for (int j = 0; j < NB; ++j) {
            t[j] = T0[s[j] & 0xFF] ^ T1[(s[(j + C1) % NB] >> 8) & 0xFF] ^ T2[(s[(j + C2) % NB] >> 16) & 0xFF]
                ^ T3[s[(j + C3) % NB] >> 24] ^ rk[j];
        }
        std::memcpy(s, t, sizeof s);
    }
    for (int j = 0; j < NB; ++j) {
        t[j] = T4[s[j] & 0xFF] ^ T5[(s[(j + C1) % NB] >> 8) & 0xFF] ^ T6[(s[(j + C2) % NB] >> 16) & 0xFF]
            ^ T7[s[(j + C3) % NB] >> 24] ^ rk[j];
    }
    // Written only after the whole input was loaded into s, which is why in may equal out.
    for (int j = 0; j < NB; ++j)
        storeWord(t[j], out + 4 * j);
}

// Runs the same loop as encryptBlockT, which is correct only with the round keys prepared by
// StartDecryption. Subtracting the offsets from NB reverses ShiftRows: for NB 8, 1, 3 and 4 become
// 7, 5 and 4.
template <int NB>
void decryptBlockT(const unsigned int* W, int Nr, const unsigned char* in, unsigned char* out)
{
    constexpr int C1 = NB - Shifts<NB>::C1, C2 = NB - Shifts<NB>::C2, C3 = NB - Shifts<NB>::C3;
    unsigned int s[NB];
    unsigned int t[NB];
    for (int j = 0; j < NB; ++j)
        s[j] = loadWord(in + 4 * j) ^ W[j];
    const unsigned int* rk = W + NB;
    for (int r = 1; r < Nr; ++r, rk += NB) {
        for (int j = 0; j < NB; ++j) {
            t[j] = I0[s[j] & 0xFF] ^ I1[(s[(j + C1) % NB] >> 8) & 0xFF] ^ I2[(s[(j + C2) % NB] >> 16) & 0xFF]
                ^ I3[s[(j + C3) % NB] >> 24] ^ rk[j];
        }
        std::memcpy(s, t, sizeof s);
    }
    for (int j = 0; j < NB; ++j) {
        t[j] = I4[s[j] & 0xFF] ^ I5[(s[(j + C1) % NB] >> 8) & 0xFF] ^ I6[(s[(j + C2) % NB] >> 16) & 0xFF]
            ^ I7[s[(j + C3) % NB] >> 24] ^ rk[j];
    }
    for (int j = 0; j < NB; ++j)
        storeWord(t[j], out + 4 * j);
}

void dumpTables(const char* fileName)
{
    std::ofstream out(fileName, std::ios::out | std::ios::trunc);
    DumpCharTable(out, "gf2_8_inv", gf2_8_inv, 256);
    out << "\n\n";
    DumpCharTable(out, "byte_sub", byte_sub, 256);
    out << "\n\n";
    DumpCharTable(out, "inv_byte_sub", inv_byte_sub, 256);
    out << "\n\n";
    DumpLongTable(out, "RCon", Rcon, 60);
    // T5 to T7 and I5 to I7 are not listed, being T4 and I4 shifted by whole bytes.
    const unsigned int* const tables[] = {T0, T1, T2, T3, T4, I0, I1, I2, I3, I4};
    const char* const names[] = {"T0", "T1", "T2", "T3", "T4", "I0", "I1", "I2", "I3", "I4"};
    for (int i = 0; i < 10; ++i) {
        out << "\n\n";
        DumpLongTable(out, names[i], tables[i], 256);
    }
}

} // namespace

// Zero has no inverse and maps to 0. The others are found by trial: for a = 2 the search stops at
// b = 0x8D, since the product 0x11A reduces to 1.
bool CheckInverses(bool create)
{
    if (!fillOrCheck(gf2_8_inv[0], static_cast<unsigned char>(0), create))
        return false;
    for (int a = 1; a < 256; ++a) {
        int b = 1;
        while (b < 256 && gmul(static_cast<unsigned char>(a), static_cast<unsigned char>(b)) != 1)
            ++b;
        if (b == 256 || !fillOrCheck(gf2_8_inv[a], static_cast<unsigned char>(b), create))
            return false;
    }
    return true;
}

bool CheckByteSub(bool create)
{
    if (!CheckInverses(create))
        return false;
    for (int x = 0; x < 256; ++x) {
        const unsigned char b = gf2_8_inv[x];
        // For x = 1 the inverse is 1; it and its four rotations combine to 0x1F, and 0x1F ^ 0x63
        // gives 0x7C.
        const unsigned char s = b ^ rotl8(b, 1) ^ rotl8(b, 2) ^ rotl8(b, 3) ^ rotl8(b, 4) ^ 0x63;
        if (!fillOrCheck(byte_sub[x], s, create))
            return false;
    }
    return true;
}

bool CheckInvByteSub(bool create)
{
    return CheckByteSub(create) && invByteSubStep(create);
}

bool CheckRcon(bool create)
{
    if (!fillOrCheck(Rcon[0], 0u, create))
        return false;
    unsigned char x = 1;
    // Successive powers of 2 in the field: entries 8, 9 and 10 are 0x80, 0x1B and 0x36.
    // KeyExpansion reads no further than entry 29, reached with a 128-bit key and a 256-bit block.
    for (int i = 1; i <= 58; ++i) {
        if (!fillOrCheck(Rcon[i], static_cast<unsigned int>(x), create))
            return false;
        x = gmul(x, 2);
    }
    if (create)
        Rcon[59] = 0;
    return true;
}

// Both S-boxes must be ready. For x = 0, s is 0x63, its double 0xC6 and its triple 0xA5, so T0[0]
// is 0xA56363C6 and T1[0] is 0x6363C6A5.
bool CheckLargeTables(bool create)
{
    for (int x = 0; x < 256; ++x) {
        const unsigned char s = byte_sub[x];
        const unsigned int t = column(gmul(s, 2), s, s, gmul(s, 3));
        const unsigned char v = inv_byte_sub[x];
        const unsigned int i = column(gmul(v, 14), gmul(v, 9), gmul(v, 13), gmul(v, 11));
        // The left-to-right order matters when creating: each rotated entry is derived from the
        // one written just before it.
        const bool ok = fillOrCheck(T0[x], t, create) && fillOrCheck(T1[x], rotl32(T0[x], 8), create)
            && fillOrCheck(T2[x], rotl32(T1[x], 8), create) && fillOrCheck(T3[x], rotl32(T2[x], 8), create)
            && fillOrCheck(T4[x], unsigned(s), create) && fillOrCheck(T5[x], unsigned(s) << 8, create)
            && fillOrCheck(T6[x], unsigned(s) << 16, create) && fillOrCheck(T7[x], unsigned(s) << 24, create)
            && fillOrCheck(I0[x], i, create) && fillOrCheck(I1[x], rotl32(I0[x], 8), create)
            && fillOrCheck(I2[x], rotl32(I1[x], 8), create) && fillOrCheck(I3[x], rotl32(I2[x], 8), create)
            && fillOrCheck(I4[x], unsigned(v), create) && fillOrCheck(I5[x], unsigned(v) << 8, create)
            && fillOrCheck(I6[x], unsigned(v) << 16, create) && fillOrCheck(I7[x], unsigned(v) << 24, create);
        if (!ok)
            return false;
    }
    return true;
}

// The S-boxes come before the large tables, which read them, and the first failure skips all later
// steps, the dump included.
bool CreateAESTables(bool create, bool dump)
{
    bool ok = CheckInverses(create);
    ok = ok && CheckByteSub(create);
    ok = ok && invByteSubStep(create);
    ok = ok && CheckRcon(create);
    ok = ok && CheckLargeTables(create);
    if (ok && dump)
        dumpTables("Tables.dat");
    return ok;
}

unsigned int SubByte(unsigned int w)
{
    return column(byte_sub[w & 0xFF], byte_sub[(w >> 8) & 0xFF], byte_sub[(w >> 16) & 0xFF], byte_sub[w >> 24]);
}

// Parity of b: the folds gather the XOR of all eight bits in bit 0, so 0x07, with three bits set,
// gives 1.
unsigned char BitSum(unsigned char b)
{
    b ^= b >> 4;
    b ^= b >> 2;
    b ^= b >> 1;
    return b & 1;
}

void DumpCharTable(std::ostream& out, const char* name, const unsigned char* table, int count)
{
    char buf[8];
    out << name << "\n";
    for (int i = 0; i < count; ++i) {
        std::snprintf(buf, sizeof buf, "0x%02x,", table[i]);
        out << buf;
        if ((i + 1) % 16 == 0)
            out << "\n";
    }
}

void DumpLongTable(std::ostream& out, const char* name, const unsigned int* table, int count)
{
    char buf[16];
    out << name << "\n";
    for (int i = 0; i < count; ++i) {
        std::snprintf(buf, sizeof buf, "0x%08x,", table[i]);
        out << buf;
        if ((i + 1) % 8 == 0)
            out << "\n";
    }
}

void DumpHex(const unsigned char* data, int count)
{
    // Two digits, a space and the terminator fill buf exactly.
    char buf[4];
    for (int i = 0; i < count; ++i) {
        std::snprintf(buf, sizeof buf, "%02x ", data[i]);
        std::cerr << buf;
        if ((i + 1) % 16 == 0)
            std::cerr << "\n";
    }
}

Rijndael256::Rijndael256()
{
    // Double-checked: the tables are built once, later constructions only read the flag.
    if (tablesInitialized.load(std::memory_order_acquire))
        return;
    std::lock_guard<std::mutex> lock(g_tablesMutex);
    // Relaxed loads are enough under the mutex. The release store pairs with the acquire load
    // above, so a thread that sees true also sees the finished tables.
    if (!tablesInitialized.load(std::memory_order_relaxed))
        tablesInitialized.store(CreateAESTables(true, false), std::memory_order_release);
    // A failed build leaves the flag false, so the next construction tries again.
    if (!tablesInitialized.load(std::memory_order_relaxed))
        throw "Tables failed to initialize";
}

void Rijndael256::SetParameters(int keylength, int blockLength)
{
    // Cleared first, because Nb 0 is what makes the other methods do nothing after unsupported
    // lengths.
    Nb = Nk = Nr = 0;
    const auto supported = [](int bits) { return bits == 128 || bits == 192 || bits == 256; };
    if (!supported(keylength) || !supported(blockLength))
        return;
    Nk = keylength / 32;
    Nb = blockLength / 32;
    // A 256-bit key and block give index 2 + 3 * 2 = 8 and 14 rounds; a 128-bit key with a 192-bit
    // block gives index 3 and 12 rounds.
    Nr = kRounds[(Nk - 4) / 2 + 3 * ((Nb - 4) / 2)];
}

void Rijndael256::KeyExpansion(const unsigned char* key)
{
    for (int i = 0; i < Nk; ++i)
        W[i] = loadWord(key + 4 * i);
    // One round key of Nb words before the first round and one per round; the largest case, 8 * 15
    // = 120 words, fills W exactly.
    const int total = Nb * (Nr + 1);
    // With Nk 8, word 8 is rotated by a byte, substituted and combined with Rcon[1], word 12 is
    // only substituted, and word 13 uses its predecessor unchanged.
    for (int i = Nk; i < total; ++i) {
        unsigned int temp = W[i - 1];
        if (i % Nk == 0)
            temp = SubByte((temp >> 8) | (temp << 24)) ^ Rcon[i / Nk];
        else if (Nk > 6 && i % Nk == 4)
            temp = SubByte(temp);
        W[i] = W[i - Nk] ^ temp;
    }
}

void Rijndael256::StartEncryption(const unsigned char* key)
{
    if (Nb == 0)
        return;
    KeyExpansion(key);
}

void Rijndael256::StartDecryption(const unsigned char* key)
{
    if (Nb == 0)
        return;
    KeyExpansion(key);
    // Only the inner round keys are transformed; the first and last are applied where no
    // MixColumns takes part.
    for (int i = Nb; i < Nb * Nr; ++i)
        W[i] = invMixColumn(W[i]);
    // Reverses the round keys so that decryptBlockT can walk W forwards. Nr is always even here:
    // with 14 rounds, keys 0 to 6 trade places with 14 to 8 and key 7 stays.
    for (int r = 0; r < Nr / 2; ++r) {
        for (int j = 0; j < Nb; ++j) {
            const unsigned int tmp = W[r * Nb + j];
            W[r * Nb + j] = W[(Nr - r) * Nb + j];
            W[(Nr - r) * Nb + j] = tmp;
        }
    }
}

void Rijndael256::EncryptBlock(const unsigned char* in, unsigned char* out)
{
    // The template argument makes the column count a compile-time constant; Nb 0 writes nothing.
    switch (Nb) {
    case 4: encryptBlockT<4>(W, Nr, in, out); break;
    case 6: encryptBlockT<6>(W, Nr, in, out); break;
    case 8: encryptBlockT<8>(W, Nr, in, out); break;
    default: break;
    }
}

void Rijndael256::DecryptBlock(const unsigned char* in, unsigned char* out)
{
    switch (Nb) {
    case 4: decryptBlockT<4>(W, Nr, in, out); break;
    case 6: decryptBlockT<6>(W, Nr, in, out); break;
    case 8: decryptBlockT<8>(W, Nr, in, out); break;
    default: break;
    }
}

void Rijndael256::Encrypt(const unsigned char* in, unsigned char* out, unsigned int numBlocks, BlockMode mode)
{
    if (Nb == 0 || numBlocks == 0)
        return;
    const int bytes = 4 * Nb;
    if (mode == ECB) {
        for (unsigned int i = 0; i < numBlocks; ++i)
            EncryptBlock(in + i * bytes, out + i * bytes);
    } else if (mode == CBC) {
        // Holds the previous ciphertext block, sized for the largest block. It starts from zero in
        // each call, so a CBC payload has to be passed whole: a second call would restart the
        // chain.
        unsigned char chain[32] = {};
        for (unsigned int i = 0; i < numBlocks; ++i) {
            for (int k = 0; k < bytes; ++k)
                chain[k] ^= in[i * bytes + k];
            EncryptBlock(chain, out + i * bytes);
            std::memcpy(chain, out + i * bytes, bytes);
        }
    }
}

// Needs the schedule left by StartDecryption; the one from StartEncryption has the wrong key
// order.
void Rijndael256::Decrypt(const unsigned char* in, unsigned char* out, unsigned int numBlocks, BlockMode mode)
{
    if (Nb == 0 || numBlocks == 0)
        return;
    const int bytes = 4 * Nb;
    if (mode == ECB) {
        for (unsigned int i = 0; i < numBlocks; ++i)
            DecryptBlock(in + i * bytes, out + i * bytes);
    } else if (mode == CBC) {
        // The previous ciphertext block is kept aside, so decrypting in place works too.
        unsigned char previous[32] = {};
        unsigned char current[32];
        for (unsigned int i = 0; i < numBlocks; ++i) {
            std::memcpy(current, in + i * bytes, bytes);
            DecryptBlock(current, out + i * bytes);
            for (int k = 0; k < bytes; ++k)
                out[i * bytes + k] ^= previous[k];
            std::memcpy(previous, current, bytes);
        }
    }
}

// Nb, Nk and Nr survive, so another StartEncryption or StartDecryption is enough to use the object
// again.
int Rijndael256::finalize()
{
    return secureWipe(W, sizeof W);
}
