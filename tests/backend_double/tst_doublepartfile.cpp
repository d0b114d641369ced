#include "orvdoublefiles.h"
#include "orvdoublefilesupply.h"
#include "orvdoublepartfile.h"
#include "orvdoubleworkers.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSet>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <unistd.h>

// A part body is gathered in memory before a worker writes it: whatever length its request
// announced, the file written and its digest are those of the bytes that came.
class TestDoublePartFile : public QObject
{
    Q_OBJECT

private slots:
    void storesWhatCame_data()
    {
        QTest::addColumn<qint64>("announced");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<bool>("inPlace"); // received into space() rather than copied by write()

        QTest::newRow("small, as announced") << qint64(5000) << qint64(5000) << true;
        QTest::newRow("small, copied") << qint64(5000) << qint64(5000) << false;
        QTest::newRow("more than announced") << qint64(100) << qint64(300 * 1024) << true;
        QTest::newRow("more than announced, copied") << qint64(100) << qint64(300 * 1024) << false;
        QTest::newRow("less than announced") << qint64(9000) << qint64(10) << true;
        QTest::newRow("nothing announced") << qint64(0) << qint64(70000) << true;
        QTest::newRow("a whole block announced") << qint64(256 * 1024) << qint64(256 * 1024 + 1) << true;
        QTest::newRow("past the held limit") << qint64(7) << OrvDoublePartFile::HELD + 12345 << true;
    }

    void storesWhatCame()
    {
        QFETCH(qint64, announced);
        QFETCH(qint64, length);
        QFETCH(bool, inPlace);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        OrvDoubleFileSupply supply(dir.path());
        OrvDoubleWorkers workers(2);
        QByteArray body(int(length), Qt::Uninitialized);
        for (int i = 0; i < body.size(); ++i)
            body[i] = char((i * 131 + i / 4099) & 0xff);

        QString path;
        {
            OrvDoublePartFile file(supply, true);
            QVERIFY(file.ok());
            path = file.path();
            file.expect(announced);
            // In pieces of an odd size, as a socket hands them over.
            const qint64 piece = 1237;
            for (qint64 at = 0; at < length;) {
                const qint64 n = std::min(piece, length - at);
                if (inPlace) {
                    qint64 room = 0;
                    char* to = file.space(room);
                    QVERIFY(room > 0);
                    const qint64 take = std::min(n, room);
                    std::memcpy(to, body.constData() + at, size_t(take));
                    file.commit(take);
                    at += take;
                } else {
                    file.write(body.constData() + at, n);
                    at += n;
                }
            }
            const OrvDoublePartFile::Outcome outcome = file.store(workers).get();
            QVERIFY(outcome.written);
            QCOMPARE(outcome.sha256, QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex());
            file.keep();
        }
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll() == body);
    }

    // Digest contexts are handed on from one stream to the next: whatever the one before did (left
    // half-way, the other digest, ended on another thread), a stream's digests are its own bytes'.
    void streamDigestsOnlyItsBytes()
    {
        const QByteArray a(5000, 'a');
        const QByteArray b = QByteArrayLiteral("the second body");
        const auto md5 = [](const QByteArray& d) { return QCryptographicHash::hash(d, QCryptographicHash::Md5).toHex(); };
        const auto sha = [](const QByteArray& d) { return QCryptographicHash::hash(d, QCryptographicHash::Sha256).toHex(); };

        {
            OrvDoubleFiles::Stream left(true);
            left.add(a.constData(), a.size()); // never finished
        }
        for (const bool withSha256 : {false, true, false}) {
            OrvDoubleFiles::Stream s(withSha256);
            s.add(b.constData(), b.size());
            const OrvDoubleFiles::Digests d = s.finish();
            QVERIFY(d.ok);
            QCOMPARE(d.md5, md5(b));
            QCOMPARE(d.sha256, withSha256 ? sha(b) : QByteArray());
            QCOMPARE(d.size, qint64(b.size()));
        }
        {
            OrvDoubleFiles::Stream shaOnly(true, false);
            shaOnly.add(a.constData(), a.size());
            const OrvDoubleFiles::Digests d = shaOnly.finish();
            QVERIFY(d.ok);
            QVERIFY(d.md5.isEmpty());
            QCOMPARE(d.sha256, sha(a));
        }
        // Made here, half-used and ended on a thread of its own; this thread goes on as before.
        auto moved = std::make_unique<OrvDoubleFiles::Stream>(true);
        moved->add(a.constData(), a.size());
        OrvDoubleFiles::Digests there;
        std::thread([s = std::move(moved), &b, &there]() mutable {
            s.reset();
            OrvDoubleFiles::Stream next(true);
            next.add(b.constData(), b.size());
            there = next.finish();
        }).join();
        QVERIFY(there.ok);
        QCOMPARE(there.md5, md5(b));
        QCOMPARE(there.sha256, sha(b));
        OrvDoubleFiles::Stream here(false);
        here.add(a.constData(), a.size());
        QCOMPARE(here.finish().md5, md5(a));
    }

    // The supply hands out files past its stock (made on the spot once it is empty), and a stock
    // taken low is made up once refill() is called; each file handed out is a new one.
    void supplyRefillsAndNeverRunsDry()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const auto filesThere = [&] { return QDir(dir.path()).entryList(QDir::Files).size(); };
        QSet<QString> names;
        std::vector<int> fds;
        {
            OrvDoubleFileSupply supply(dir.path());
            QTRY_COMPARE(filesThere(), OrvDoubleFileSupply::STOCK);
            const int low = OrvDoubleFileSupply::STOCK / 2 + 1;
            for (int i = 0; i < low; ++i) {
                const OrvDoubleFileSupply::Ready r = supply.take();
                QVERIFY(r.fd >= 0);
                names.insert(r.name);
                fds.push_back(r.fd);
            }
            supply.refill();
            QTRY_COMPARE(filesThere(), low + OrvDoubleFileSupply::STOCK);
            for (int i = 0; i < 2 * OrvDoubleFileSupply::STOCK; ++i) {
                const OrvDoubleFileSupply::Ready r = supply.take();
                QVERIFY(r.fd >= 0);
                names.insert(r.name);
                fds.push_back(r.fd);
            }
        }
        for (const int fd : fds)
            ::close(fd);
        QCOMPARE(names.size(), int(fds.size()));
        // What was never handed out went with the supply.
        QCOMPARE(filesThere(), int(fds.size()));
    }
};

QTEST_GUILESS_MAIN(TestDoublePartFile)
#include "tst_doublepartfile.moc"
