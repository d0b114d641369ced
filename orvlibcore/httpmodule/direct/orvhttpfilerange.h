#pragma once

#include <QFile>
#include <QIODevice>

// A range of a file as a read-only request body: at most maxLength bytes from offset on (fewer
// at the end of the file). Besides reading it as any device, the connections of this layer send
// it from the file straight to the socket (handle() and fileOffset()), with no copy of ours.
class OrvHttpFileRange : public QIODevice
{
    Q_OBJECT
public:
    OrvHttpFileRange(const QString& filePath, quint64 offset, quint64 maxLength, QObject* parent = nullptr);

    // Opens the file read-only at the range's start; false with fileError() set on failure.
    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_length; }
    bool seek(qint64 pos) override;
    bool atEnd() const override { return pos() >= m_length; }
    // The file's error code, 0 when all went well.
    quint32 fileError() const { return m_error; }
    // The open file's descriptor (-1 when closed) and where the range starts in it.
    int handle() const { return m_file.handle(); }
    quint64 fileOffset() const { return m_offset; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    QFile m_file;
    quint64 m_offset;
    quint64 m_maxLength;
    qint64 m_length = 0;
    quint32 m_error = 0;
};
