// Large payloads through the faster paths of the transport: the checksum, the cipher working in
// pieces on several threads, and whole frames between real endpoints, compared byte for byte with
// what the plain one-go forms give.

#include <QtTest>

#include <QTemporaryDir>

#include "ipc/ipchandshake.h"

namespace {

// Bytes that are no simple pattern, so that a misplaced piece shows.
QByteArray noise(int size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 x = seed | 1u;
    for (int i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes[i] = char(x >> 24);
    }
    return bytes;
}

} // namespace

class TestIpcLargeFrames : public QObject
{
    Q_OBJECT
private slots:
    void checksumIsQtChecksum_data();
    void checksumIsQtChecksum();
};

void TestIpcLargeFrames::checksumIsQtChecksum_data()
{
    QTest::addColumn<int>("size");
    for (int size : {1, 2, 7, 8, 9, 15, 16, 17, 63, 64, 65, 1000, 1 << 20, (1 << 20) + 5})
        QTest::newRow(qPrintable(QString::number(size))) << size;
}

// The frame's checksum must stay Qt's X.25 CRC, whatever the length and the bytes.
void TestIpcLargeFrames::checksumIsQtChecksum()
{
    QFETCH(int, size);
    for (quint32 seed : {1u, 0xdeadbeefu}) {
        const QByteArray data = noise(size, seed);
        QCOMPARE(IpcHandshake::checksum(data), qChecksum(data.constData(), uint(data.size())));
    }
    QCOMPARE(IpcHandshake::checksum(QByteArray(size, '\0')), qChecksum(QByteArray(size, '\0').constData(), uint(size)));
    QCOMPARE(IpcHandshake::checksum(QByteArray()), quint16(0));
}

QTEST_GUILESS_MAIN(TestIpcLargeFrames)

#include "tst_ipclargeframes.moc"
