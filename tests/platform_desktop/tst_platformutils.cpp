/*
 * Checks the helpers for paths, file kinds and default applications against files made in a
 * temporary folder. The lookup of default applications is steered from two sides: a script in
 * place of xdg-mime gives the answer, and a desktop entry in a redirected data folder is what that
 * answer should lead to. As the script's folder becomes the whole PATH, the saved one is put back
 * after every test.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/linux/utils.h"

using platform_linux::Utils;

class TstPlatformUtils : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The PATH from before the tests, saved once so that cleanup() can restore it.
    QByteArray m_path;

    // Creates the folders in between as well, so a name such as "bin/xdg-mime" works. Gives an
    // empty string if the file can't be opened.
    QString writeFile(const QString& name, const QByteArray& content, bool executable = false)
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write(content);
        // Closed before the permissions change, so that the content is written out before another
        // process reads it.
        f.close();
        if (executable)
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return path;
    }

    // A stand-in for xdg-mime in a folder of its own that becomes the whole PATH.
    void useXdgMime(const QByteArray& script)
    {
        const QString bin = m_dir.filePath(QStringLiteral("bin"));
        // Removes the script of the row before; with an empty script the folder then holds no
        // xdg-mime at all.
        QFile::remove(bin + QStringLiteral("/xdg-mime"));
        if (!script.isEmpty())
            writeFile(QStringLiteral("bin/xdg-mime"), "#!/bin/sh\n" + script, true);
        else
            QDir().mkpath(bin);
        // Nothing else is found by name from here on, so the scripts use only what the shell has
        // built in, or a full path such as /bin/sleep.
        qputenv("PATH", bin.toLocal8Bit());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_path = qgetenv("PATH");
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toUtf8());
        // The expected name is "Test Viewer". The entry holds some traps: a translated name before
        // the plain one, a blank written as \s, and another Name in a later group.
        writeFile(QStringLiteral("data/applications/orvtest-viewer.desktop"),
                  "[Desktop Entry]\nType=Application\nName[de]=Betrachter\nName=Test\\sViewer\nExec=true %f\n"
                  "[Desktop Action New]\nName=Other\n");
    }

    void cleanup() { qputenv("PATH", m_path); }

    void formatSearchPath_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("ok");
        QDir().mkpath(m_dir.filePath(QStringLiteral("folder a")));
        const QString folder = m_dir.filePath(QStringLiteral("folder a"));
        QTest::newRow("existing folder") << folder << "file://" + folder + "/" << true;
        QTest::newRow("existing folder, separator given") << folder + "/" << "file://" + folder + "/" << true;
        // The root is accepted but comes back unchanged, without the scheme.
        QTest::newRow("root") << "/" << "/" << true;
        // On failure the path is still changed: it gets its closing separator, but no scheme.
        QTest::newRow("missing") << folder + "/missing" << folder + "/missing/" << false;
        const QString file = writeFile(QStringLiteral("plain.txt"), "x");
        QTest::newRow("a file") << file << file + "/" << false;
    }

    void formatSearchPath()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QFETCH(bool, ok);
        QString path = input;
        // The argument is changed in place, so a copy is passed and both the result and the new
        // text are checked.
        QCOMPARE(Utils::formatSearchPath(path), ok);
        QCOMPARE(path, expected);
    }

    void displayName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("file") << "/home/alice/report.pdf" << "report.pdf";
        // The closing separator is dropped before the last part is taken, while the root below has
        // no last part and stands for itself.
        QTest::newRow("folder with separator") << "/home/alice/" << "alice";
        QTest::newRow("root") << "/" << "/";
    }

    void displayName()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(Utils::getDisplayName(path), name);
    }

    void fileKind()
    {
        QVERIFY(!Utils::getFileKind(writeFile(QStringLiteral("notes.txt"), "hello\n")).isEmpty());
        // The length is given because the first byte is zero, which would end a C string at once.
        // Content of no known type has no kind.
        QCOMPARE(Utils::getFileKind(writeFile(QStringLiteral("blob"), QByteArray("\x00\x01\x02\xff\xfe", 5))),
                 QString());
        QCOMPARE(Utils::getFileKind(m_dir.filePath(QStringLiteral("absent.txt"))), QString());
    }

    void defaultApplication()
    {
        const QString file = writeFile(QStringLiteral("doc.txt"), "hello\n");
        // Prints the entry's name only for the query about text/plain. The closing exit 0 makes
        // other queries succeed with no output, which is how a type without a default looks.
        useXdgMime("[ \"$1 $2 $3\" = \"query default text/plain\" ] && echo orvtest-viewer.desktop\nexit 0\n");
        QCOMPARE(Utils::getDefaultAppPath(file), m_dir.filePath(QStringLiteral("data/applications/orvtest-viewer.desktop")));
        QCOMPARE(Utils::getDefaultAppName(file), QStringLiteral("Test Viewer"));

        // A type without a default application.
        const QString image = writeFile(QStringLiteral("pic.png"), "\x89PNG\r\n\x1a\n");
        QCOMPARE(Utils::getDefaultAppPath(image), QString());
        QCOMPARE(Utils::getDefaultAppName(image), QString());
    }

    void defaultApplicationWithoutUsableXdgMime_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::newRow("absent") << QByteArray();
        // With exec the sleep takes the place of the shell, so ending the started process leaves
        // no child behind. The lookup has to give up by itself.
        QTest::newRow("hangs") << QByteArray("exec /bin/sleep 60\n");
        // Prints the right name but exits with 3, so the output must not count when the tool
        // fails.
        QTest::newRow("fails") << QByteArray("echo orvtest-viewer.desktop\nexit 3\n");
        QTest::newRow("names a missing entry") << QByteArray("echo nothere.desktop\n");
        QTest::newRow("answers a path") << QByteArray("echo ../../applications/orvtest-viewer.desktop\n");
    }

    void defaultApplicationWithoutUsableXdgMime()
    {
        QFETCH(QByteArray, script);
        const QString file = writeFile(QStringLiteral("doc.txt"), "hello\n");
        useXdgMime(script);
        // Whatever goes wrong with the tool, path and name are both expected to be empty.
        QCOMPARE(Utils::getDefaultAppPath(file), QString());
        QCOMPARE(Utils::getDefaultAppName(file), QString());
    }
};

QTEST_GUILESS_MAIN(TstPlatformUtils)
#include "tst_platformutils.moc"
