/*
 * Checks that autostart is switched on and off by writing and removing a desktop entry, and that
 * failures are reported. The configuration folder is redirected to a temporary one before anything
 * else, so the user's real autostart folder stays untouched. The tests share that folder and run
 * in the order of declaration, each starting from what the one before left on disk. Fresh objects
 * are created along the way to see what is read from disk rather than remembered.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/linux/launchagentautorun.h"

using platform_linux::LaunchAgentAutorun;

class TstLaunchAgentAutorun : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

    // Gives an empty list if the entry can't be opened, so the comparisons fail instead of the
    // helper.
    static QStringList entryLines()
    {
        QFile f(LaunchAgentAutorun::plistPath());
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    }

    static QString execLine()
    {
        for (const QString& line : entryLines())
            if (line.startsWith(QLatin1String("Exec=")))
                return line;
        return QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        // A folder below that does not exist yet: the autostart folder must be created too.
        qputenv("XDG_CONFIG_HOME", m_config.filePath(QStringLiteral("cfg")).toUtf8());
        // Guards the later tests, which write and delete at this path.
        QVERIFY(LaunchAgentAutorun::plistPath().startsWith(m_config.path()));
        QVERIFY(LaunchAgentAutorun::plistPath().endsWith(QLatin1String("/cfg/autostart/")
                                                         + LaunchAgentAutorun::label() + QLatin1String(".desktop")));
    }

    void enableWritesEntry_data()
    {
        QTest::addColumn<bool>("minimized");
        QTest::addColumn<QString>("suffix");
        // This row leaves its entry behind, so the next one also shows that an existing entry is
        // overwritten and the old suffix is gone.
        QTest::newRow("minimized") << true << QStringLiteral(" -minimized");
        QTest::newRow("normal") << false << QString();
    }

    void enableWritesEntry()
    {
        QFETCH(bool, minimized);
        QFETCH(QString, suffix);
        LaunchAgentAutorun autorun;
        autorun.setEnabled(true, minimized);
        QVERIFY(autorun.isEnabled());
        QVERIFY(QFile::exists(LaunchAgentAutorun::plistPath()));
        // Compares with the unescaped path, so it counts on the test program lying in a folder
        // without characters that need escaping.
        QCOMPARE(execLine(), QLatin1String("Exec=\"") + QCoreApplication::applicationFilePath()
                                 + QLatin1Char('"') + suffix);
        QVERIFY(entryLines().contains(QStringLiteral("[Desktop Entry]")));
        QVERIFY(entryLines().contains(QStringLiteral("Type=Application")));
        // A new object knows nothing of the call above and has to find the entry on disk.
        QVERIFY(LaunchAgentAutorun().isEnabled());
    }

    void disableRemovesEntry()
    {
        LaunchAgentAutorun autorun;
        autorun.setEnabled(true, true);
        QVERIFY(LaunchAgentAutorun().isEnabled());
        autorun.setEnabled(false, true);
        QVERIFY(!autorun.isEnabled());
        QVERIFY(!QFile::exists(LaunchAgentAutorun::plistPath()));
        QVERIFY(!LaunchAgentAutorun().isEnabled());
        autorun.setEnabled(false, false); // nothing to delete: harmless
        QVERIFY(!LaunchAgentAutorun().isEnabled());
    }

    void entryInTheWayIsReportedAndKeepsTheState()
    {
        // A non-empty folder at the entry's place can be neither written over nor removed.
        QVERIFY(QDir().mkpath(LaunchAgentAutorun::plistPath() + QStringLiteral("/x")));
        LaunchAgentAutorun autorun;
        // Whatever exists at the path counts as enabled when the object is made, even a folder.
        QVERIFY(autorun.isEnabled());
        QVERIFY(!autorun.setEnabled(false, false));
        QVERIFY(autorun.isEnabled());
        QVERIFY(QDir(LaunchAgentAutorun::plistPath()).removeRecursively());
        // Made while the place is free, so it starts as disabled. The folder put there afterwards
        // does not change that: the state is kept in the object and moves only when setEnabled
        // succeeds.
        LaunchAgentAutorun off;
        QVERIFY(QDir().mkpath(LaunchAgentAutorun::plistPath() + QStringLiteral("/x")));
        QVERIFY(!off.setEnabled(true, false));
        QVERIFY(!off.isEnabled());
        QVERIFY(QDir(LaunchAgentAutorun::plistPath()).removeRecursively());
        // With the obstacle gone the same object works again; the second call also clears the
        // entry away.
        QVERIFY(off.setEnabled(true, false));
        QVERIFY(off.setEnabled(false, false));
    }

    void execArgumentQuoting_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("plain") << "/usr/bin/orvdesktop" << "\"/usr/bin/orvdesktop\"";
        QTest::newRow("blank") << "/opt/Orvane Backup/orvdesktop" << "\"/opt/Orvane Backup/orvdesktop\"";
        // A single percent sign would start a field code in an Exec line, so it is doubled.
        QTest::newRow("percent") << "/opt/100%/orv" << "\"/opt/100%%/orv\"";
        // Two layers of escaping apply: the quoted argument turns " into \", and the desktop
        // entry's string rules then double the backslash, which gives \\".
        QTest::newRow("double quote") << "/opt/a\"b/orv" << "\"/opt/a\\\\\"b/orv\"";
        QTest::newRow("dollar and backtick") << "/opt/$x`y`/orv" << "\"/opt/\\\\$x\\\\`y\\\\`/orv\"";
        // By the same two layers one backslash becomes two and then four; the C++ literals double
        // each of them once more.
        QTest::newRow("backslash") << "/opt/a\\b/orv" << "\"/opt/a\\\\\\\\b/orv\"";
    }

    void execArgumentQuoting()
    {
        QFETCH(QString, path);
        QFETCH(QString, quoted);
        QCOMPARE(LaunchAgentAutorun::quoteExecArgument(path), quoted);
    }
};

QTEST_GUILESS_MAIN(TstLaunchAgentAutorun)
#include "tst_launchagentautorun.moc"
