#pragma once

#include <QString>

// A part as its upload arrives: written in large blocks to a nameless file in the parts folder
// (a named one under tmp/ where the file system has no nameless files) and given its name only
// once it is stored, so a part cut short or refused never shows under a part's name.
class OrvDoublePartFile
{
public:
    OrvDoublePartFile() = default;
    ~OrvDoublePartFile();
    OrvDoublePartFile(const OrvDoublePartFile&) = delete;
    OrvDoublePartFile& operator=(const OrvDoublePartFile&) = delete;

    // Tries a nameless file in folder once, named into place as parts will be; parts take named
    // temporaries from then on when that fails (no /proc, a file system without them).
    static void probe(const QString& folder);

    // folder: where the part will be named; temporaries: where a named temporary goes should a
    // nameless file not be possible.
    bool open(const QString& folder, const QString& temporaries);
    // Bytes are collected into blocks; false once a write failed.
    bool write(const char* data, qint64 length);
    // Writes what is collected; false on a write error.
    bool finish();
    // Gives the written file the name target, replacing a file of that name.
    bool place(const QString& target);

private:
    void drop();

    int m_fd = -1;
    QString m_named; // empty for a nameless file
    char* m_block = nullptr;
    qint64 m_filled = 0;
    bool m_failed = false;
};
