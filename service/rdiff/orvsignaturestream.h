#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>

struct rs_job;

// A signature made from data handed in block by block, so that whoever reads the file for
// other reasons (its digests) makes the signature in the same read. Same format as
// OrvRDiff::generateSignature. Logs nothing; the caller removes the file after a failure.
class OrvSignatureStream
{
public:
    explicit OrvSignatureStream(const QString& signatureFileName);
    // The signature appended to memory instead of a file.
    explicit OrvSignatureStream(QByteArray* signature);
    ~OrvSignatureStream();
    OrvSignatureStream(const OrvSignatureStream&) = delete;
    OrvSignatureStream& operator=(const OrvSignatureStream&) = delete;

    // The blocks of the file, in order; a failure makes every later call a no-op.
    void add(const char* data, qint64 length);
    // False once anything failed, from the opening of the file on.
    bool ok() const { return !m_failed; }
    // Ends the input and closes the signature file; true when the whole signature was written.
    bool finish();

private:
    bool run(const char* data, size_t length, bool last);
    bool write(const char* data, size_t length);

    FILE* m_output = nullptr;
    QByteArray* m_memory = nullptr;
    rs_job* m_job = nullptr;
    QByteArray m_out;
    bool m_failed = false;
    bool m_done = false;
};
