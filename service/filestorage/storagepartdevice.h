#pragma once

#include <QFile>
#include <QIODevice>

// One part of a file as a read-only device for an upload: part n (1-based) starts at
// (n - 1) x part size, computed in 64 bits so parts beyond 4 GiB come from the right place, and
// holds at most part size bytes (fewer at the end of the file). The network layer reads it in
// small blocks, so a part is never held whole in memory.
class StoragePartDevice : public QIODevice
{
    Q_OBJECT
public:
    StoragePartDevice(const QString& filePath, quint32 partNumber, quint64 partSize, QObject* parent = nullptr);

    // Opens the file read-only at the part's start; false with fileError() set on failure.
    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_length; }
    bool seek(qint64 pos) override;
    bool atEnd() const override { return pos() >= m_length; }
    // The file's error code, 0 when all went well.
    quint32 fileError() const { return m_error; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    QFile m_file;
    quint64 m_offset;
    quint64 m_partSize;
    qint64 m_length = 0;
    quint32 m_error = 0;
};
