/*
 * Checks the Utils helpers for rounding, log text, paths, request parameters and file digests
 * against fixed results. A slot ending in _data fills a table, and the slot of the same name
 * without that ending runs once per row, fetching the columns by name. Tests that need real files
 * write them through writeFile() into one temporary folder that lasts for the whole run, so a file
 * left by one row is still there for the next. The digest tests take QCryptographicHash over the
 * whole buffer as their reference, except for the empty file, where the digests are written out.
 */
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include "utils/utils.h"

class TestUtils : public QObject
{
    Q_OBJECT
private:
    // Qt Test runs every slot on the same object, so this folder is shared by all rows and removed
    // with its contents when the object goes.
    QTemporaryDir m_dir;

    // Returns the full path of the written file. WriteOnly truncates, so writing to a name already
    // in use replaces the old content; the repeated-read test depends on that. A failure ends the
    // run through qFatal, because QVERIFY expands to a bare return and cannot stand in a function
    // that returns a value.
    QString writeFile(const QString& name, const QByteArray& data)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    // Qt Test calls this before any other slot, and a failure here skips the tests, so none of
    // them runs without a folder.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void rounding_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3, where rounding half to even
        // would give 2 and -2. Adding 0.5 and truncating would fail too, as -1.5 would become -1.
        QTest::newRow("-0.4") << -0.4 << 0;
        QTest::newRow("0.5") << 0.5 << 1;
        QTest::newRow("-1.5") << -1.5 << -2;
        QTest::newRow("2.5") << 2.5 << 3;
        QTest::newRow("-2.5") << -2.5 << -3;
        QTest::newRow("1.49") << 1.49 << 1;
    }
    void rounding()
    {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(Utils::roundDtoI(value), expected);
        // The halves in the table are exact in float as well, and -0.4 and 1.49 lie far enough
        // from a half, so both overloads share one expected value.
        QCOMPARE(Utils::roundFtoI(float(value)), expected);
    }

    // Size and first bytes only, every unsafe byte escaped: nothing a hostile reply sends can
    // split or forge a log line, and no long body lands in the log whole.
    void loggableBody_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("0 bytes \"\"");
        // The quotes inside the body turn into \x22, so the plain quotes around it mark its real
        // ends. The count is that of the raw body, 7, and not of the longer escaped text.
        QTest::newRow("json") << QByteArray("{\"a\":1}") << QStringLiteral("7 bytes \"{\\x22a\\x22:1}\"");
        // The length is passed because the literal starts with a zero byte, at which a plain C
        // string would end. The backslash is escaped too, as \x5C; otherwise a body holding the
        // four characters \x0D would log the same as a real carriage return.
        QTest::newRow("hostile") << QByteArray("\x00\xFFnot json\r\nERR x\\", 18)
                                 << QStringLiteral("18 bytes \"\\x00\\xFFnot json\\x0D\\x0AERR x\\x5C\"");
        // The count stays the full 1000 while the text stops at LOGGED_BODY_BYTES, and the dots
        // after the closing quote mark the cut. The row needs that constant to be below 1000.
        QTest::newRow("long") << QByteArray(1000, 'z')
                              << QStringLiteral("1000 bytes \"%1\"...").arg(QString(Utils::LOGGED_BODY_BYTES, QLatin1Char('z')));
        // Escaping works on bytes, not characters: one accented letter in UTF-8 counts as 2 bytes
        // and gives two escapes.
        QTest::newRow("utf-8") << QByteArray("\xC3\xA9") << QStringLiteral("2 bytes \"\\xC3\\xA9\"");
    }
    void loggableBody()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        QCOMPARE(Utils::loggableBody(body), expected);
    }

    void toBytes_data()
    {
        QTest::addColumn<quint64>("size");
        QTest::addColumn<int>("unit");
        QTest::addColumn<quint64>("expected");
        // The unit is a power of 1024, so unit 2 turns 3 into 3 * 1024 * 1024 = 3145728. Unit 0
        // and the out-of-range units 7 and -1 return the size unchanged.
        QTest::newRow("3 MB") << quint64(3) << 2 << quint64(3145728);
        QTest::newRow("unit 0") << quint64(5) << 0 << quint64(5);
        QTest::newRow("unit 7") << quint64(5) << 7 << quint64(5);
        QTest::newRow("negative unit") << quint64(5) << -1 << quint64(5);
        // The operand is widened before the shift, since shifting a 32-bit int by 40 is undefined.
        QTest::newRow("2 TB") << quint64(2) << 4 << (quint64(2) << 40);
    }
    void toBytes()
    {
        QFETCH(quint64, size);
        QFETCH(int, unit);
        QFETCH(quint64, expected);
        QCOMPARE(Utils::toBytes(size, unit), expected);
    }

    void extensions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ext");
        // The extension is what follows the last dot, without the dot itself. A name with no dot
        // and a name ending in one both give an empty string, so callers cannot tell these two
        // apart by the result.
        QTest::newRow("double") << "archive.tar.gz" << "gz";
        QTest::newRow("none") << "README" << "";
        QTest::newRow("trailing dot") << "x." << "";
        QTest::newRow("leading dots") << "..txt" << "txt";
    }
    void extensions()
    {
        QFETCH(QString, name);
        QFETCH(QString, ext);
        QCOMPARE(Utils::getExtension(name), ext);
    }

    void rawExtensions()
    {
        // One leading dot at most is removed, so "..txt" keeps its second dot.
        QCOMPARE(Utils::toRawExtension("..txt"), QStringLiteral(".txt"));
        QCOMPARE(Utils::toRawExtension("pdf"), QStringLiteral("pdf"));
        // An empty extension stays empty; adding the dot here would give names that end in a lone
        // ".".
        QCOMPARE(Utils::fromRawExtension(""), QString());
        QCOMPARE(Utils::fromRawExtension("pdf"), QStringLiteral(".pdf"));
        QCOMPARE(Utils::fromRawExtension(".pdf"), QStringLiteral(".pdf"));
    }

    void itemName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        // A slash at the end does not hide the folder's name, unlike QFileInfo::fileName(), which
        // returns an empty string for such a path. The root has no name to return.
        QTest::newRow("folder with slash") << "/Users/a/Documents/" << "Documents";
        QTest::newRow("root") << "/" << "";
        QTest::newRow("bare name") << "name" << "name";
        QTest::newRow("file") << "/x/y/report.pdf" << "report.pdf";
    }
    void itemName()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(Utils::getItemName(path), name);
    }

    void numberedFileName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        // The number goes before the last dot of the name. In ".profile" that dot is the first
        // character, so the number lands in front of the whole name.
        QTest::newRow("dot file") << "/x/.profile" << 1 << "/x/(1).profile";
        // The last dot counts only when it comes after the last slash; a search over the whole
        // path would split "my.folder" instead.
        QTest::newRow("dot in folder only") << "/x/my.folder/notes" << 1 << "/x/my.folder/notes(1)";
        QTest::newRow("extension") << "/x/report.pdf" << 2 << "/x/report(2).pdf";
        QTest::newRow("two dots") << "/x/a.tar.gz" << 3 << "/x/a.tar(3).gz";
        QTest::newRow("no extension") << "/x/Makefile" << 1 << "/x/Makefile(1)";
        // With nothing after the last slash there is no name to number, and the path comes back as
        // it was.
        QTest::newRow("trailing slash") << "/x/folder/" << 1 << "/x/folder/";
    }
    void numberedFileName()
    {
        QFETCH(QString, path);
        QFETCH(int, n);
        QFETCH(QString, expected);
        QCOMPARE(Utils::genNumberedFileName(path, n), expected);
    }

    void uniqueFileName()
    {
        // Numbers 1, 2 and 3 are taken by a file, a folder and a link whose target does not exist,
        // so the search must go on to 4. A check by QFile::exists() alone would stop at 3, because
        // it follows the link and reports false.
        const QString path = writeFile("taken.txt", "x");
        writeFile("taken(1).txt", "x");
        QVERIFY(QDir(m_dir.path()).mkdir("taken(2).txt"));
        // A dangling link counts as taken: writing through it would create its target.
        QVERIFY(QFile::link(m_dir.filePath("nowhere"), m_dir.filePath("taken(3).txt")));
        QCOMPARE(Utils::genUniqueFileName(path), m_dir.filePath("taken(4).txt"));
        // Even when the path itself is free it is never the answer.
        QCOMPARE(Utils::genUniqueFileName(m_dir.filePath("free.txt")), m_dir.filePath("free(1).txt"));
        // A path ending in a slash gives an empty result. genNumberedFileName() returns such a
        // path unchanged for the number tested above, so counting up would not lead to a free
        // name.
        QCOMPARE(Utils::genUniqueFileName(m_dir.path() + "/"), QString());
    }

    void percentEncodedParam_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("more");
        QTest::addColumn<QByteArray>("expected");
        // The last argument appends "&" so that parameters can be joined one after the other. A
        // blank becomes %20, not "+", and an "&" inside the value becomes %26 so that it cannot
        // end the parameter early.
        QTest::newRow("blank and amp") << "email" << QVariant("a b&c") << true << QByteArray("email=a%20b%26c&");
        // Zero is a value like any other and must be sent, whereas an invalid QVariant leaves the
        // part after "=" empty but keeps the name.
        QTest::newRow("unsigned zero") << "page_size" << QVariant(0u) << false << QByteArray("page_size=0");
        QTest::newRow("bool") << "flag" << QVariant(true) << false << QByteArray("flag=true");
        QTest::newRow("invalid") << "x" << QVariant() << true << QByteArray("x=&");
        QTest::newRow("unreserved kept, utf-8 upper hex") << "n-._~" << QVariant("é+/=") << false
                                                         << QByteArray("n-._~=%C3%A9%2B%2F%3D");
    }
    void percentEncodedParam()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, value);
        QFETCH(bool, more);
        QFETCH(QByteArray, expected);
        QCOMPARE(Utils::percentEncodedParam(name, value, more), expected);
    }

    void authToken()
    {
        // The token is passed first but comes out last. With both parts empty the blank between
        // them remains.
        QCOMPARE(Utils::formatAuthToken("abc.def", "Bearer"), QStringLiteral("Bearer abc.def"));
        QCOMPARE(Utils::formatAuthToken(QString(), QString()), QStringLiteral(" "));
        // Placeholders in the token are not re-expanded.
        QCOMPARE(Utils::formatAuthToken("%1", "T"), QStringLiteral("T %1"));
    }

    void xorTwiceIsIdentity()
    {
        // The explicit length of 21 covers the 19 text characters and the two bytes after them, so
        // the zero byte is part of the data and not its end.
        const QByteArray data("some payload bytes \x00\xff", 21);
        const QByteArray key("k3y");
        const QByteArray once = Utils::xorData(data, key);
        QCOMPARE(once.size(), data.size());
        QVERIFY(once != data);
        // The key has three bytes and repeats, so index 3 meets the first key byte again. Applying
        // the same key a second time cancels the first pass, as (a ^ k) ^ k = a.
        QCOMPARE(once.at(3), char(data.at(3) ^ 'k'));
        QCOMPARE(Utils::xorData(once, key), data);
    }

    void logsTitle()
    {
        const QByteArray title = Utils::retrieveLogsTitle("1.0.1.31");
        QVERIFY(title.endsWith('\n'));
        // The final newline is cut off before the split, which would otherwise return a fifth,
        // empty entry. The OS line is checked by its prefix alone because the rest depends on the
        // machine.
        const QList<QByteArray> lines = title.left(title.size() - 1).split('\n');
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.at(0), QByteArray(80, '='));
        QVERIFY(lines.at(1).startsWith("OS: "));
        QCOMPARE(lines.at(2), QByteArray("Version: 1.0.1.31"));
        QCOMPARE(lines.at(3), QByteArray(80, '='));
    }

    void expandEnvVars()
    {
        // One variable name is the beginning of the other on purpose: replacing the shorter one as
        // plain text would turn $ORV_TEST_SETDIR into "/baseDIR". The third name is unset
        // explicitly in case the environment already has it.
        qputenv("ORV_TEST_SET", "/base");
        qputenv("ORV_TEST_SETDIR", "/long");
        qunsetenv("ORV_TEST_NOPE");
        // An unset variable expands to nothing, so "$ORV_TEST_NOPE/a" becomes "/a". Doubled
        // slashes are kept, and a "$" followed by "-", which cannot start a variable name, stays
        // in the text.
        QStringList paths = {"$ORV_TEST_SET/Library", "$ORV_TEST_NOPE/a", "/plain/path",
                             "$ORV_TEST_SET/$ORV_TEST_SETDIR/$ORV_TEST_SET", "a$-b"};
        Utils::expandEnvVarsInList(paths);
        QCOMPARE(paths, (QStringList{"/base/Library", "/a", "/plain/path", "/base//long//base", "a$-b"}));

        QStringList empty;
        Utils::expandEnvVarsInList(empty);
        QVERIFY(empty.isEmpty());
    }

    // Sizes around the read block and the size from which SHA-256 runs on its own thread.
    void digestsMatchWholeBufferHash_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("one byte") << 1;
        QTest::newRow("one block") << 512 * 1024;
        QTest::newRow("block plus one") << 512 * 1024 + 1;
        QTest::newRow("two blocks") << 1024 * 1024;
        QTest::newRow("3 MiB and a bit") << 3 * 1024 * 1024 + 17;
        QTest::newRow("more blocks than the ring holds") << 9 * 512 * 1024 + 5;
    }
    void digestsMatchWholeBufferHash()
    {
        QFETCH(int, size);
        QByteArray data(size, Qt::Uninitialized);
        // Seeding with the size gives a row the same bytes on every run, so a failure can be
        // repeated.
        QRandomGenerator generator {quint32(size)};
        for (char& c : data)
            c = char(generator.generate());
        const QString path = writeFile(QStringLiteral("random-%1.bin").arg(size), data);

        QByteArray md5, sha256;
        QVERIFY(Utils::calcFileMd5AndSha256(path, md5, sha256));
        // The results are lower-case hex text, not raw digest bytes, hence toHex() on the
        // reference.
        QCOMPARE(md5, QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
        QCOMPARE(sha256, QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
        QByteArray md5Held, sha256Held;
        // The overload for data already in memory must agree with the one that reads the file.
        QVERIFY(Utils::calcMd5AndSha256(data, md5Held, sha256Held));
        QCOMPARE(md5Held, md5);
        QCOMPARE(sha256Held, sha256);

        // A further sink gets the very bytes in order, also when it is the slowest of the three.
        QByteArray fed;
        int blocks = 0;
        // Sleeping 2 ms on every second block makes this sink fall behind the two hashes. The
        // bytes are copied into fed, which is read without a lock right after the call, so the
        // sink must have had its last block before the call returns.
        QVERIFY(Utils::calcFileMd5AndSha256(path, md5, sha256, [&](const char* block, qint64 length) {
            if (++blocks % 2 == 0)
                QThread::usleep(2000);
            fed.append(block, int(length));
        }));
        QCOMPARE(fed.size(), data.size());
        QVERIFY(fed == data);
        QCOMPARE(md5, QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());

        const QList<QCryptographicHash::Algorithm> algorithms = {
            QCryptographicHash::Md5, QCryptographicHash::Sha1, QCryptographicHash::Sha256,
            QCryptographicHash::Sha512, QCryptographicHash::RealSha3_256, QCryptographicHash::Md4};
        for (const QCryptographicHash::Algorithm algorithm : algorithms) {
            QByteArray checksum;
            QVERIFY(Utils::calcFileChecksum(path, checksum, algorithm));
            QCOMPARE(checksum, QCryptographicHash::hash(data, algorithm).toHex());
        }
    }

    // A large file read again after a change: its digests are those of what it holds now, wherever
    // the change lies (the steps before it are taken on from the read before).
    void digestsOfAFileReadAgain_data()
    {
        constexpr int MiB = 1024 * 1024;
        QTest::addColumn<int>("at");      // where the change begins; -1: none
        QTest::addColumn<int>("length");  // bytes overwritten there
        QTest::addColumn<int>("newSize"); // size after the change
        // The step rows treat 9 MiB and 12 MiB as borders between steps, so their names hold only
        // while the step size divides both. The stretch row runs from 7 MiB + 5 to 10 MiB + 5 and
        // so crosses the border at 9 MiB.
        QTest::newRow("unchanged") << -1 << 0 << 20 * MiB;
        QTest::newRow("first byte") << 0 << 1 << 20 * MiB;
        QTest::newRow("last byte of a step") << 9 * MiB - 1 << 1 << 20 * MiB;
        QTest::newRow("first byte of a step") << 9 * MiB << 1 << 20 * MiB;
        QTest::newRow("a stretch across steps") << 7 * MiB + 5 << 3 * MiB << 20 * MiB;
        QTest::newRow("last byte") << 20 * MiB - 1 << 1 << 20 * MiB;
        QTest::newRow("appended") << -1 << 0 << 23 * MiB + 7;
        QTest::newRow("cut inside a step") << -1 << 0 << 12 * MiB + 100;
        QTest::newRow("cut at a step") << -1 << 0 << 12 * MiB;
        QTest::newRow("cut below the marked size") << -1 << 0 << 3 * MiB + 1;
        QTest::newRow("emptied") << -1 << 0 << 0;
        QTest::newRow("all new") << 0 << 20 * MiB << 20 * MiB;
    }
    void digestsOfAFileReadAgain()
    {
        QFETCH(int, at);
        QFETCH(int, length);
        QFETCH(int, newSize);
        constexpr int MiB = 1024 * 1024;
        QByteArray data(20 * MiB, Qt::Uninitialized);
        // The generator writes 32-bit words, and 20 MiB is an exact multiple of four bytes. The
        // fixed seed gives the same start content in every row.
        QRandomGenerator(21).fillRange(reinterpret_cast<quint32*>(data.data()), data.size() / 4);
        // The name is the same in every row, so from the second row on this already overwrites a
        // file that was hashed before with other content.
        const QString path = writeFile(QStringLiteral("again.bin"), data);
        QByteArray md5, sha256;
        QVERIFY(Utils::calcFileMd5AndSha256(path, md5, sha256));
        QCOMPARE(md5, QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());

        if (at >= 0) {
            QByteArray change(length, Qt::Uninitialized);
            QRandomGenerator(22).fillRange(reinterpret_cast<quint32*>(change.data()), (length + 3) / 4);
            // As many bytes go in as come out, so the content after the change keeps its place and
            // the size stays the same.
            data.replace(at, length, change.left(length));
        }
        if (newSize > data.size()) {
            QByteArray more(newSize - data.size(), Qt::Uninitialized);
            QRandomGenerator(23).fillRange(reinterpret_cast<quint32*>(more.data()), (more.size() + 3) / 4);
            data.append(more.left(newSize - data.size()));
        }
        // Shortens the data for the cut and emptied rows; after an append the size is already
        // newSize and nothing changes.
        data.truncate(newSize);
        writeFile(QStringLiteral("again.bin"), data);
        // Twice: the second read goes on from the marks the first one left.
        for (int round = 0; round < 2; ++round) {
            QVERIFY(Utils::calcFileMd5AndSha256(path, md5, sha256));
            QCOMPARE(md5, QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
            QCOMPARE(sha256, QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
        }
    }

    void digestsOfEmptyFile()
    {
        const QString path = writeFile("empty.bin", QByteArray());
        // The outputs start with old text, so a call that reports success without setting them is
        // caught.
        QByteArray md5("stale"), sha256("stale");
        QVERIFY(Utils::calcFileMd5AndSha256(path, md5, sha256));
        QCOMPARE(md5, QByteArray("d41d8cd98f00b204e9800998ecf8427e"));
        QCOMPARE(sha256, QByteArray("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    }

    void digestsFail_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << m_dir.filePath("does-not-exist");
        QTest::newRow("folder") << m_dir.path();
    }
    void digestsFail()
    {
        QFETCH(QString, path);
        // On failure both functions must return false and also clear their outputs, so that a
        // caller who reuses a variable does not take an earlier digest for the new one.
        QByteArray md5("stale"), sha256("stale"), checksum("stale");
        QVERIFY(!Utils::calcFileMd5AndSha256(path, md5, sha256));
        QVERIFY(md5.isEmpty());
        QVERIFY(sha256.isEmpty());
        QVERIFY(!Utils::calcFileChecksum(path, checksum, QCryptographicHash::Sha256));
        QVERIFY(checksum.isEmpty());
    }

    void itemRootOfHomeFile()
    {
        QCOMPARE(Utils::getItemRoot(QDir::homePath() + "/Documents/a.txt"), QDir::homePath());
        QCOMPARE(Utils::getItemRoot(QDir::homePath()), QDir::homePath());
        // Adding "2" to the home path names a sibling folder that merely begins with the same
        // characters. A bare startsWith() would accept it; the match has to end at a path
        // separator or at the end of the path.
        QCOMPARE(Utils::getItemRoot(QDir::homePath() + "2/a.txt"), QString());
        QCOMPARE(Utils::getItemRoot(QStringLiteral("relative/a.txt")), QString());
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestUtils)
#include "tst_utils.moc"
