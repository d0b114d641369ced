/*
 * Supplies the update tests with a signing key, an opener script that logs its arguments, and a
 * host that plays dialogs and downloads from prepared answers. The host takes answers from the
 * front of its lists, and an empty list means failure or "Cancel".
 */
#include "updatetestkit.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <openssl/evp.h>

TestSigningKey::TestSigningKey()
{
    m_key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
}

TestSigningKey::~TestSigningKey()
{
    EVP_PKEY_free(static_cast<EVP_PKEY*>(m_key));
}

QByteArray TestSigningKey::publicKeyBase64() const
{
    // A raw Ed25519 public key has 32 bytes, which gives 44 characters of base64.
    QByteArray raw(32, '\0');
    size_t size = 32;
    EVP_PKEY_get_raw_public_key(static_cast<EVP_PKEY*>(m_key), reinterpret_cast<unsigned char*>(raw.data()), &size);
    return raw.toBase64();
}

QByteArray TestSigningKey::sign(const QByteArray& message) const
{
    QByteArray signature(64, '\0');
    size_t size = 64;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // The digest stays null because Ed25519 does its own hashing; OpenSSL signs the whole message
    // in one call.
    EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, static_cast<EVP_PKEY*>(m_key));
    EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(signature.data()), &size,
                   reinterpret_cast<const unsigned char*>(message.constData()), static_cast<size_t>(message.size()));
    EVP_MD_CTX_free(ctx);
    return signature;
}

QString writeRecordingOpener(const QString& folder, const QString& logPath)
{
    const QString path = QDir(folder).filePath(QStringLiteral("opener.sh"));
    QFile script(path);
    script.open(QIODevice::WriteOnly);
    // Written under another name and then moved, so a test that sees the log finds it complete.
    script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + logPath.toUtf8() + ".part\"\nmv \"" + logPath.toUtf8()
                 + ".part\" \"" + logPath.toUtf8() + "\"\n");
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

void ScriptedUpdateHost::requestReadyToUpdate()
{
    ++readyRequests;
    // Emitted inside the call, so the manager's slot runs before this returns.
    if (!holdJobs && jobs)
        emit jobs->readyToUpdate(true);
}

bool ScriptedUpdateHost::execUpdateOffer(QWidget*, const QString& version, const QString& changeLog)
{
    ++offers;
    offeredVersion = version;
    offeredChangeLog = changeLog;
    return offerAnswer;
}

bool ScriptedUpdateHost::execUpdateError()
{
    ++errors;
    return errorAnswers.isEmpty() ? false : errorAnswers.takeFirst();
}

void ScriptedUpdateHost::showDownload(const QUrl& url, const QString& filePath, QObject* receiver,
                                      const char* acceptedSlot, const char* rejectedSlot)
{
    downloadUrls << url;
    downloadPaths << filePath;
    const QByteArray bytes = downloads.isEmpty() ? QByteArray() : downloads.takeFirst();
    auto* dialog = new FakeDownload;
    QObject::connect(dialog, SIGNAL(accepted()), receiver, acceptedSlot);
    QObject::connect(dialog, SIGNAL(rejected()), receiver, rejectedSlot);
    // Like the real window: the outcome arrives later, from the event loop.
    QTimer::singleShot(0, dialog, [dialog, bytes, filePath] {
        // A null array fails the download; an empty but non-null one would succeed with an empty
        // file.
        bool ok = !bytes.isNull();
        if (ok) {
            // Closed at the end of this block, so the bytes are on disk before accepted() is
            // emitted.
            QFile file(filePath);
            ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
        }
        if (ok)
            emit dialog->accepted();
        else
            emit dialog->rejected();
        dialog->deleteLater();
    });
}
