#include "orvdoublefilesupply.h"
#include "orvdoublepartfile.h"
#include "orvdoubleworkers.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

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
};

QTEST_GUILESS_MAIN(TestDoublePartFile)
#include "tst_doublepartfile.moc"
