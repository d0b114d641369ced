#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "update/iupdatehost.h"

// Ed25519 key pair made for one test run.
class TestSigningKey
{
public:
    TestSigningKey();
    ~TestSigningKey();
    TestSigningKey(const TestSigningKey&) = delete;
    TestSigningKey& operator=(const TestSigningKey&) = delete;

    QByteArray publicKeyBase64() const;
    QByteArray sign(const QByteArray& message) const; // 64 raw bytes

private:
    void* m_key = nullptr;
};

// Writes an opener script that records its arguments, one a line, into logPath.
QString writeRecordingOpener(const QString& folder, const QString& logPath);

// Stands in for the job manager's readyToUpdate(bool).
class FakeJobs : public QObject
{
    Q_OBJECT
signals:
    void readyToUpdate(bool ready);
};

// Stands in for the IPC client's startUpdaterResult(bool).
class FakeIpc : public QObject
{
    Q_OBJECT
signals:
    void startUpdaterResult(bool success);
};

// Emits the download window's outcome into the manager.
class FakeDownload : public QObject
{
    Q_OBJECT
signals:
    void accepted();
    void rejected();
};

// Scripted host: answers the dialogs, counts calls, and "downloads" by writing given bytes.
class ScriptedUpdateHost : public IUpdateHost
{
public:
    // Per download attempt: bytes to write, or a null array for a failed download.
    QList<QByteArray> downloads;
    bool offerAnswer = true;
    QList<bool> errorAnswers; // default false ("Cancel") when empty
    bool holdJobs = false;     // a job runs: requestReadyToUpdate does not answer at once
    FakeJobs* jobs = nullptr;

    int readyRequests = 0, resumes = 0, offers = 0, errors = 0, hides = 0, shows = 0, closes = 0;
    QList<QUrl> downloadUrls;
    QStringList downloadPaths;
    QString offeredVersion, offeredChangeLog;

    void requestReadyToUpdate() override;
    void resumeJobs() override { ++resumes; }
    bool execUpdateOffer(QWidget*, const QString& version, const QString& changeLog) override;
    bool execUpdateError() override;
    void showDownload(const QUrl& url, const QString& filePath, QObject* receiver, const char* acceptedSlot,
                      const char* rejectedSlot) override;
    void hideWindows() override { ++hides; }
    void showWindows() override { ++shows; }
    QWidget* mainWindow() const override { return nullptr; }
    void closeApp() override { ++closes; }
};
