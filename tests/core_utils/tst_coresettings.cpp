/*
 * Checks how CoreSettings resolves a key, first from the environment, then from the ini file, then
 * from the caller's default, and how it builds the IPC server path. The ini file is written once
 * into a temporary folder. Slots change process-wide environment variables, so each clears the
 * ones it depends on or has set.
 */
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "coresettings.h"

class TestCoreSettings : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString ini = m_dir.filePath("orvcore.ini");
        // This points CoreSettings at the temporary file, so it has to come before the first
        // lookup.
        qputenv("ORV_CORE_CONFIG", ini.toLocal8Bit());
        QSettings settings(ini, QSettings::IniFormat);
        settings.setValue("backend/primary_url", "https://from-ini.example");
        settings.setValue("logs/key", "ini-key");
        // Writes the values to disk now, so that the status covers the write and CoreSettings can
        // read them from the file.
        settings.sync();
        QCOMPARE(settings.status(), QSettings::NoError);
    }

    void lookupOrder()
    {
        // A variable inherited from the shell would hide the ini value.
        qunsetenv("ORV_BACKEND_URL");
        qunsetenv("ORV_LOGS_KEY");
        QCOMPARE(CoreSettings::value("backend/primary_url").toString(), QStringLiteral("https://from-ini.example"));
        QCOMPARE(CoreSettings::value("logs/key", "default").toString(), QStringLiteral("ini-key"));
        // Neither the environment nor the file has this key, so the default comes back.
        QCOMPARE(CoreSettings::value("tracking/absent", "default").toString(), QStringLiteral("default"));

        // The ini values are still in place, so these results show that the environment wins.
        qputenv("ORV_BACKEND_URL", "http://127.0.0.1:1");
        qputenv("ORV_LOGS_KEY", "env-key");
        QCOMPARE(CoreSettings::value("backend/primary_url").toString(), QStringLiteral("http://127.0.0.1:1"));
        QCOMPARE(CoreSettings::value("logs/key").toString(), QStringLiteral("env-key"));
        qunsetenv("ORV_BACKEND_URL");
        qunsetenv("ORV_LOGS_KEY");
    }

    void envNames()
    {
        QCOMPARE(CoreSettings::envNameFor("ipc/name"), QStringLiteral("ORV_IPC_NAME"));
        // Most names here are the section and key in capitals, as in ORV_IPC_NAME, but this key
        // has a name of its own that the rule would not give.
        QCOMPARE(CoreSettings::envNameFor("backend/secondary_url"), QStringLiteral("ORV_SUPPORT_URL"));
        QCOMPARE(CoreSettings::envNameFor("analytics/tracking_id"), QStringLiteral("ORV_ANALYTICS_TRACKING_ID"));
    }

    void ipcServerPath()
    {
        const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qunsetenv("ORV_IPC_NAME");
        qputenv("XDG_RUNTIME_DIR", m_dir.path().toLocal8Bit());
        QCOMPARE(CoreSettings::ipcServerPath(), m_dir.filePath("vurodurovera"));
        // A plain name is placed inside the runtime folder, while an absolute path, as in the next
        // case, is used unchanged.
        qputenv("ORV_IPC_NAME", "other");
        QCOMPARE(CoreSettings::ipcServerPath(), m_dir.filePath("other"));
        qputenv("ORV_IPC_NAME", "/run/orv/socket");
        QCOMPARE(CoreSettings::ipcServerPath(), QStringLiteral("/run/orv/socket"));
        qunsetenv("ORV_IPC_NAME");
        // With no runtime folder to put it in, the default name is returned bare.
        qunsetenv("XDG_RUNTIME_DIR");
        QCOMPARE(CoreSettings::ipcServerPath(), QStringLiteral("vurodurovera"));
        if (!savedRuntime.isEmpty())
            qputenv("XDG_RUNTIME_DIR", savedRuntime);
    }
};

QTEST_GUILESS_MAIN(TestCoreSettings)
#include "tst_coresettings.moc"
