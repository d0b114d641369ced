/*
 * Encrypts a single block with plain GF(2^8) arithmetic, for the tests to compare with
 * Rijndael256. encrypt expands the key into round words, loads the block into a four-row state and
 * runs the rounds; substitution and column mixing go through sbox and mul, and both end in xtime.
 * No state outlives a call. nb and nk count 4-byte words, and no size is checked, so key and in
 * must hold at least 4 * nk and 4 * nb bytes.
 */
#pragma once

#include <cstdint>
#include <vector>

// A slow, byte-wise Rijndael encryption written from the cipher's definition (state as rows and
// columns, SubBytes, ShiftRows, MixColumns, key schedule), independent of the table-driven code.
namespace reference {

// Doubling 0x80 gives 0x100; XOR with 0x1B and the cast to eight bits leave 0x1B.
inline uint8_t xtime(uint8_t a)
{
    return static_cast<uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1B : 0));
}

inline uint8_t mul(uint8_t a, uint8_t b)
{
    uint8_t p = 0;
    for (int i = 0; i < 8; ++i) {
        if (b & (1 << i))
            p ^= a;
        a = xtime(a);
    }
    return p;
}

// SubBytes from the definition: the inverse in GF(2^8), then the affine map bit by bit:
// b'_i = b_i ^ b_(i+4) ^ b_(i+5) ^ b_(i+6) ^ b_(i+7) ^ c_i with c = 0x63.
inline uint8_t sbox(uint8_t x)
{
    uint8_t inv = 0;
    // Zero has no inverse: the loop is skipped, inv stays 0 and the result is 0x63.
    for (int b = 1; b < 256 && x; ++b) {
        if (mul(x, static_cast<uint8_t>(b)) == 1) {
            inv = static_cast<uint8_t>(b);
            break;
        }
    }
    uint8_t out = 0;
    for (int i = 0; i < 8; ++i) {
        const int bit = ((inv >> i) ^ (inv >> ((i + 4) % 8)) ^ (inv >> ((i + 5) % 8)) ^ (inv >> ((i + 6) % 8))
                         ^ (inv >> ((i + 7) % 8)) ^ (0x63 >> i)) & 1;
        out = static_cast<uint8_t>(out | (bit << i));
    }
    return out;
}

inline std::vector<uint8_t> encrypt(int nb, int nk, const std::vector<uint8_t>& key, const std::vector<uint8_t>& in)
{
    const int nr = (nb > nk ? nb : nk) + 6;
    // Key schedule on 4-byte words.
    std::vector<std::vector<uint8_t>> w(nb * (nr + 1), std::vector<uint8_t>(4));
    for (int i = 0; i < nk; ++i)
        for (int r = 0; r < 4; ++r)
            w[i][r] = key[4 * i + r];
    uint8_t rcon = 1;
    for (int i = nk; i < nb * (nr + 1); ++i) {
        std::vector<uint8_t> temp = w[i - 1];
        if (i % nk == 0) {
            temp = {sbox(temp[1]), sbox(temp[2]), sbox(temp[3]), sbox(temp[0])};
            temp[0] ^= rcon;
            // With nb 8 and nk 4 this step runs 29 times, more than a ten-entry constant table
            // would cover.
            rcon = xtime(rcon);
        } else if (nk > 6 && i % nk == 4) {
            // Only 8-word keys get this extra substitution, halfway between two rcon steps and
            // without rotation.
            for (auto& b : temp)
                b = sbox(b);
        }
        for (int r = 0; r < 4; ++r)
            w[i][r] = w[i - nk][r] ^ temp[r];
    }

    std::vector<std::vector<uint8_t>> s(4, std::vector<uint8_t>(nb));
    for (int c = 0; c < nb; ++c)
        for (int r = 0; r < 4; ++r)
            s[r][c] = in[r + 4 * c];
    const auto addRoundKey = [&](int round) {
        for (int c = 0; c < nb; ++c)
            for (int r = 0; r < 4; ++r)
                s[r][c] ^= w[round * nb + c][r];
    };
    // Offsets of rows 1 to 3; row 0 stays. An 8-column state uses 1, 3, 4, the narrower ones 1, 2,
    // 3.
    const int shift[3] = {1, nb == 8 ? 3 : 2, nb == 8 ? 4 : 3};

    addRoundKey(0);
    for (int round = 1; round <= nr; ++round) {
        for (auto& row : s)
            for (auto& b : row)
                b = sbox(b);
        for (int r = 1; r < 4; ++r) {
            // Rotates into a new row, since writing into s[r] would destroy bytes still to be
            // read.
            std::vector<uint8_t> row(nb);
            for (int c = 0; c < nb; ++c)
                row[c] = s[r][(c + shift[r - 1]) % nb];
            s[r] = row;
        }
        if (round != nr) {
            for (int c = 0; c < nb; ++c) {
                const uint8_t a0 = s[0][c], a1 = s[1][c], a2 = s[2][c], a3 = s[3][c];
                s[0][c] = mul(a0, 2) ^ mul(a1, 3) ^ a2 ^ a3;
                s[1][c] = a0 ^ mul(a1, 2) ^ mul(a2, 3) ^ a3;
                s[2][c] = a0 ^ a1 ^ mul(a2, 2) ^ mul(a3, 3);
                s[3][c] = mul(a0, 3) ^ a1 ^ a2 ^ mul(a3, 2);
            }
        }
        addRoundKey(round);
    }
    std::vector<uint8_t> out(4 * nb);
    for (int c = 0; c < nb; ++c)
        for (int r = 0; r < 4; ++r)
            out[r + 4 * c] = s[r][c];
    return out;
}

} // namespace reference
