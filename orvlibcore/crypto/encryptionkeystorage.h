#pragma once

#include <QString>

#include "crypto/secretbuffer.h"

// Hands out the key of the event log. The key is kept only as a scrambled record; each call
// decodes it into a fresh SecretBuffer, so no plain copy outlives the buffer the caller holds.
class EncryptionKeyStorage
{
public:
    // Size of one scrambled key record.
    static constexpr int ENCODED_KEY_SIZE = 64;

    // The logs key, 32 bytes: the setting "logs/key" (64 hex digits, read once per process)
    // or, when that is absent or malformed, the built-in key.
    static SecretBuffer getLogsKey();

    // Parses 64 hexadecimal digits into key; false, key untouched, for anything else.
    static bool keyFromHex(const QString& text, SecretBuffer& key);

    // Decodes one record of ENCODED_KEY_SIZE bytes into a new 32-byte buffer.
    static SecretBuffer getKey(const unsigned char* encodedKey);
};
