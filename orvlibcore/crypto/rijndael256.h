#pragma once

#include <iosfwd>

// Rijndael block cipher with block and key lengths of 128, 192 or 256 bits each; the programs use
// it with a 256-bit block and a 256-bit key (14 rounds). Output equals standard Rijndael: the log
// files are a stored format that any standard implementation must be able to decrypt.
//
// Use: construct, SetParameters, StartEncryption or StartDecryption, Encrypt/Decrypt any number
// of times, finalize. An object is meant for one thread; the shared tables are read-only after
// the first construction.
class Rijndael256
{
public:
    enum BlockMode { ECB = 0, CBC = 1 };

    // Builds the process-wide tables on first use; throws "Tables failed to initialize"
    // (a C string) when they cannot be built.
    Rijndael256();

    // Both lengths in bits, key first. Unsupported values leave Nb, Nk and Nr at 0.
    void SetParameters(int keylength, int blockLength);

    // key holds 4 * Nk bytes.
    void StartEncryption(const unsigned char* key);
    void StartDecryption(const unsigned char* key);

    // One block of 4 * Nb bytes; in may equal out.
    void EncryptBlock(const unsigned char* in, unsigned char* out);
    void DecryptBlock(const unsigned char* in, unsigned char* out);

    // numBlocks whole blocks; CBC uses an all-zero initialisation vector. Any other mode value,
    // numBlocks 0 or an object without parameters leaves out untouched.
    void Encrypt(const unsigned char* in, unsigned char* out, unsigned int numBlocks, BlockMode mode);
    void Decrypt(const unsigned char* in, unsigned char* out, unsigned int numBlocks, BlockMode mode);

    // Wipes the expanded key; 0 when the memory was cleared.
    int finalize();

    int Nb = 0;
    int Nk = 0;
    int Nr = 0;
    unsigned int W[120] = {};

private:
    void KeyExpansion(const unsigned char* key);
};

bool CreateAESTables(bool create, bool dump);
bool CheckInverses(bool create);
bool CheckByteSub(bool create);
bool CheckInvByteSub(bool create);
bool CheckRcon(bool create);
bool CheckLargeTables(bool create);
unsigned int SubByte(unsigned int w);
unsigned char BitSum(unsigned char b);

void DumpCharTable(std::ostream& out, const char* name, const unsigned char* table, int count);
void DumpLongTable(std::ostream& out, const char* name, const unsigned int* table, int count);
void DumpHex(const unsigned char* data, int count);
