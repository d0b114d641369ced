#include <gtest/gtest.h>

#include <QByteArray>

#include "crypto/encryptionkeystorage.h"

// Runs with ORV_LOGS_KEY set (see CMakeLists.txt): the setting replaces the built-in key.
TEST(LogsKeySetting, configuredKeyIsUsed)
{
    const SecretBuffer key = EncryptionKeyStorage::getLogsKey();
    const QByteArray hex = QByteArray(reinterpret_cast<const char*>(key.data()), key.size()).toHex();
    EXPECT_EQ(hex, qgetenv("ORV_LOGS_KEY").toLower());
    EXPECT_EQ(hex, QByteArray(reinterpret_cast<const char*>(EncryptionKeyStorage::getLogsKey().data()), 32).toHex());
}
