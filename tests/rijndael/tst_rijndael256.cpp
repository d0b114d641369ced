/*
 * Checks Rijndael256 and its lookup tables against published vectors, the slow reference cipher
 * and round trips. The local encrypt and decrypt helpers set up a new cipher for each call:
 * lengths first, then the key schedule for one direction, then the blocks. The reference is first
 * held to the published 128-bit block results and then vouches for the other block lengths. Random
 * inputs come from fixed seeds, so a failure repeats. The tables are globals shared by all tests
 * here, so a test that alters one must put it back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <random>
#include <string>
#include <vector>

#include "crypto/rijndael256.h"
#include "crypto/rijndaeltables.h"
#include "referencerijndael.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Takes two digits at a time: "0a1b" gives 0x0A, 0x1B. An odd last digit is dropped, and std::stoi
// throws if a pair does not start with a hex digit.
Bytes fromHex(const std::string& hex)
{
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

Bytes iota(int n)
{
    Bytes out(n);
    for (int i = 0; i < n; ++i)
        out[i] = static_cast<uint8_t>(i);
    return out;
}

// nb and nk count 32-bit words, while SetParameters takes bits, key length first. The block count
// is the input size divided by 4 * nb, so a trailing partial block would not be processed.
Bytes encrypt(int nb, int nk, const Bytes& key, const Bytes& in, Rijndael256::BlockMode mode = Rijndael256::ECB)
{
    Rijndael256 c;
    c.SetParameters(nk * 32, nb * 32);
    c.StartEncryption(key.data());
    Bytes out(in.size());
    c.Encrypt(in.data(), out.data(), static_cast<unsigned>(in.size() / (4 * nb)), mode);
    return out;
}

// Differs from encrypt in StartDecryption: the schedule is prepared for one direction, so it has
// to match the call that follows.
Bytes decrypt(int nb, int nk, const Bytes& key, const Bytes& in, Rijndael256::BlockMode mode = Rijndael256::ECB)
{
    Rijndael256 c;
    c.SetParameters(nk * 32, nb * 32);
    c.StartDecryption(key.data());
    Bytes out(in.size());
    c.Decrypt(in.data(), out.data(), static_cast<unsigned>(in.size() / (4 * nb)), mode);
    return out;
}

// Uses the low byte of each draw, so n bytes advance the generator n steps and the order of calls
// decides the data.
Bytes randomBytes(std::mt19937& rng, size_t n)
{
    Bytes out(n);
    for (auto& b : out)
        b = static_cast<uint8_t>(rng());
    return out;
}

} // namespace

// FIPS-197 appendix C: 128-bit block with 128, 192 and 256-bit keys.
struct FipsCase {
    int nk;
    const char* cipherHex;
};

class RijndaelFips : public ::testing::TestWithParam<FipsCase>
{
};

TEST_P(RijndaelFips, reproducesPublishedVector)
{
    const FipsCase& p = GetParam();
    // The published keys count up from 00, so iota yields them: 16, 24 or 32 bytes for nk 4, 6 or
    // 8.
    const Bytes key = iota(4 * p.nk);
    const Bytes plain = fromHex("00112233445566778899aabbccddeeff");
    const Bytes expected = fromHex(p.cipherHex);
    EXPECT_EQ(encrypt(4, p.nk, key, plain), expected);
    EXPECT_EQ(decrypt(4, p.nk, key, expected), plain);
    // The reference must agree too, or it proves nothing for the 256-bit block.
    EXPECT_EQ(reference::encrypt(4, p.nk, key, plain), expected);
}

INSTANTIATE_TEST_SUITE_P(Aes, RijndaelFips,
                         ::testing::Values(FipsCase{4, "69c4e0d86a7b0430d8cdb78070b4c55a"},
                                           FipsCase{6, "dda97ca4864cdfe06eaf70a0ec0d7191"},
                                           FipsCase{8, "8ea2b7ca516745bfeafc49904b496089"}));

struct Lengths {
    int nb;
    int nk;
};

class RijndaelReference : public ::testing::TestWithParam<Lengths>
{
};

TEST_P(RijndaelReference, randomBlocksMatchReferenceAndDecryptBack)
{
    const Lengths p = GetParam();
    // Each pair of lengths gets its own seed: 1278 for Nb 4, Nk 4 and 1322 for Nb 8, Nk 8.
    std::mt19937 rng(1234u + p.nb * 10u + p.nk);
    for (int i = 0; i < 16; ++i) {
        const Bytes key = randomBytes(rng, 4 * p.nk);
        const Bytes plain = randomBytes(rng, 4 * p.nb);
        const Bytes cipher = encrypt(p.nb, p.nk, key, plain);
        ASSERT_EQ(cipher, reference::encrypt(p.nb, p.nk, key, plain)) << "Nb " << p.nb << " Nk " << p.nk;
        ASSERT_EQ(decrypt(p.nb, p.nk, key, cipher), plain);
    }
}

INSTANTIATE_TEST_SUITE_P(AllLengths, RijndaelReference,
                         ::testing::Values(Lengths{4, 4}, Lengths{4, 6}, Lengths{4, 8}, Lengths{6, 4}, Lengths{6, 6},
                                           Lengths{6, 8}, Lengths{8, 4}, Lengths{8, 6}, Lengths{8, 8}));

TEST(Rijndael256, fixedVectorWith256BitBlockAndKey)
{
    // Recorded from the reference; pins the stored format of the log records.
    Bytes plain(32);
    // The cast wraps modulo 256: byte 14 is 243 and byte 15 is 260 - 256 = 4.
    for (int i = 0; i < 32; ++i)
        plain[i] = static_cast<uint8_t>(i * 17 + 5);
    const Bytes expected = fromHex("c00a78423464b7b9251e44dacb18637c8354ac4fb145094d6c0a63a5034439ed");
    EXPECT_EQ(encrypt(8, 8, iota(32), plain), expected);
    EXPECT_EQ(decrypt(8, 8, iota(32), expected), plain);
}

class RijndaelModes : public ::testing::TestWithParam<int>
{
};

TEST_P(RijndaelModes, roundTripsInBothModes)
{
    const int blocks = GetParam();
    std::mt19937 rng(99u + blocks);
    const Bytes key = randomBytes(rng, 32);
    Bytes plain = randomBytes(rng, 32 * blocks);
    std::memcpy(plain.data() + 32 * (blocks - 1), plain.data(), 32); // repeat block 0 at the end

    const Bytes ecb = encrypt(8, 8, key, plain, Rijndael256::ECB);
    const Bytes cbc = encrypt(8, 8, key, plain, Rijndael256::CBC);
    EXPECT_EQ(decrypt(8, 8, key, ecb, Rijndael256::ECB), plain);
    EXPECT_EQ(decrypt(8, 8, key, cbc, Rijndael256::CBC), plain);
    // The first block equals ECB (zero IV); with chaining a repeated block encrypts differently.
    EXPECT_TRUE(std::equal(ecb.begin(), ecb.begin() + 32, cbc.begin()));
    // With a single block the first and last are the same bytes, so the inequality could not hold;
    // there CBC must equal ECB throughout.
    if (blocks > 1)
        EXPECT_FALSE(std::equal(cbc.begin(), cbc.begin() + 32, cbc.end() - 32));
    else
        EXPECT_EQ(cbc, ecb);

    // In place.
    Bytes buffer = cbc;
    // CBC decryption needs the previous cipher block after its place has been overwritten with
    // plaintext. Passing one buffer as input and output checks that it is kept.
    Rijndael256 c;
    c.SetParameters(256, 256);
    c.StartDecryption(key.data());
    c.Decrypt(buffer.data(), buffer.data(), blocks, Rijndael256::CBC);
    EXPECT_EQ(buffer, plain);
}

INSTANTIATE_TEST_SUITE_P(Blocks, RijndaelModes, ::testing::Values(1, 2, 3, 4, 5));

// key and block are in bits, nb and nk in 32-bit words. nr is the larger of nb and nk plus 6, so a
// 128-bit key with a 256-bit block gives 8 + 6 = 14. Unsupported lengths expect three zeros.
struct ParamCase {
    int key;
    int block;
    int nb;
    int nk;
    int nr;
};

class RijndaelParameters : public ::testing::TestWithParam<ParamCase>
{
};

TEST_P(RijndaelParameters, setsLengthsAndRounds)
{
    const ParamCase p = GetParam();
    Rijndael256 c;
    // Valid lengths go in first, so the zeros expected for a refused pair must come from a reset
    // and not from the initial state.
    c.SetParameters(256, 256);
    c.SetParameters(p.key, p.block);
    EXPECT_EQ(c.Nb, p.nb);
    EXPECT_EQ(c.Nk, p.nk);
    EXPECT_EQ(c.Nr, p.nr);
}

INSTANTIATE_TEST_SUITE_P(Table, RijndaelParameters,
                         ::testing::Values(ParamCase{256, 256, 8, 8, 14}, ParamCase{128, 256, 8, 4, 14},
                                           ParamCase{128, 128, 4, 4, 10}, ParamCase{192, 128, 4, 6, 12},
                                           ParamCase{128, 192, 6, 4, 12}, ParamCase{100, 256, 0, 0, 0},
                                           ParamCase{256, 512, 0, 0, 0}));

TEST(Rijndael256, noBlocksOrUnknownModeLeaveOutputUntouched)
{
    Rijndael256 c;
    c.SetParameters(256, 256);
    c.StartEncryption(iota(32).data());
    const Bytes in = iota(64);
    // The input holds only 0 to 63, so even a plain copy of it would show against 0xAB.
    const Bytes untouched(64, 0xAB);
    Bytes out = untouched;
    c.Encrypt(in.data(), out.data(), 0, Rijndael256::ECB);
    EXPECT_EQ(out, untouched);
    c.Encrypt(in.data(), out.data(), 2, static_cast<Rijndael256::BlockMode>(7));
    EXPECT_EQ(out, untouched);
    c.Decrypt(in.data(), out.data(), 2, static_cast<Rijndael256::BlockMode>(7));
    EXPECT_EQ(out, untouched);

    // Refused lengths leave Nb at 0 and no key is started; Encrypt must still return without
    // writing.
    Rijndael256 unset;
    unset.SetParameters(100, 256);
    unset.Encrypt(in.data(), out.data(), 2, Rijndael256::ECB);
    EXPECT_EQ(out, untouched);
}

TEST(Rijndael256, finalizeWipesTheWholeSchedule)
{
    Rijndael256 c;
    c.SetParameters(256, 256);
    c.StartDecryption(iota(32).data());
    // The schedule has 8 * (14 + 1) = 120 words, so 119 is the last. It must be non-zero
    // beforehand, or the wipe would prove nothing.
    ASSERT_NE(c.W[119], 0u);
    EXPECT_EQ(c.finalize(), 0);
    for (unsigned int w : c.W)
        ASSERT_EQ(w, 0u);
}

TEST(Rijndael256, tablesHoldTheStandardValuesAndSelfCheck)
{
    Rijndael256 c; // builds the tables
    const unsigned int rcon[10] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x1B, 0x36};
    EXPECT_EQ(Rcon[0], 0u);
    // The table is shifted by one: entry 0 is unused by the sequence and holds 0, entry 1 holds
    // 0x01 and entry 10 holds 0x36.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Rcon[i + 1], rcon[i]) << i + 1;
    EXPECT_EQ(byte_sub[0], 0x63);
    EXPECT_EQ(inv_byte_sub[0x63], 0);
    for (int x = 0; x < 256; ++x)
        ASSERT_EQ(byte_sub[x], reference::sbox(static_cast<uint8_t>(x))) << x;
    EXPECT_EQ(SubByte(0x00010263u), 0x637C77FBu); // per byte, low byte first
    // BitSum is the parity of the set bits: 0x07 has three and gives 1, 0x81 has two and gives 0.
    EXPECT_EQ(BitSum(0x07), 1);
    EXPECT_EQ(BitSum(0x81), 0);

    EXPECT_TRUE(CreateAESTables(false, false));
    // Flips a single bit to show that the check notices it. The check between flip and restore is
    // an EXPECT, as a failed ASSERT would return and leave the shared table damaged.
    const unsigned int saved = I6[17];
    I6[17] ^= 0x100;
    EXPECT_FALSE(CheckLargeTables(false));
    I6[17] = saved;
    EXPECT_TRUE(CheckLargeTables(false));
}

TEST(Rijndael256, dumpWritesTheTablesAsHexText)
{
    // mkdtemp replaces the X characters in place, so this has to be a writable array.
    char folder[] = "/tmp/rijndael_dumpXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(folder), 0);
    // The dump goes to Tables.dat in the working directory, hence the move to a temporary folder.
    // The result is asserted only after the old directory is restored, because an early return
    // would leave later tests in the wrong place.
    const bool ok = CreateAESTables(true, true);
    std::ifstream in("Tables.dat");
    std::stringstream text;
    text << in.rdbuf();
    // rmdir removes only empty folders, so the file has to go first.
    std::remove("Tables.dat");
    EXPECT_EQ(chdir(previous), 0);
    rmdir(folder);

    ASSERT_TRUE(ok);
    const std::string dump = text.str();
    // rfind with position 0 matches only at the start of the text. The names searched for below
    // follow a blank line, which ties each to the head of its table.
    EXPECT_EQ(dump.rfind("gf2_8_inv\n0x00,0x01,0x8d,0xf6,", 0), 0u) << dump.substr(0, 40);
    EXPECT_NE(dump.find("\n\nbyte_sub\n0x63,0x7c,"), std::string::npos);
    EXPECT_NE(dump.find("\n\nRCon\n0x00000000,0x00000001,0x00000002,"), std::string::npos);
    // The first entry is built from byte_sub[0] = 0x63: doubled it is 0xC6 and tripled 0xA5,
    // around two plain 0x63 bytes.
    EXPECT_NE(dump.find("\n\nT0\n0xa56363c6,"), std::string::npos);
    EXPECT_NE(dump.find("\n\nI4\n"), std::string::npos);
    EXPECT_EQ(dump.find("T5"), std::string::npos);
}
