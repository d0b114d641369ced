#pragma once

#include <QVector>

// Key material that is wiped when it goes away. Unlike plain Qt containers a copy owns its own
// bytes (deep copy), so every holder wipes exactly the storage it frees.
class SecretBuffer
{
public:
    SecretBuffer() = default;
    explicit SecretBuffer(int size);
    SecretBuffer(const SecretBuffer& other);
    SecretBuffer(SecretBuffer&& other) noexcept;
    SecretBuffer& operator=(const SecretBuffer& other);
    SecretBuffer& operator=(SecretBuffer&& other) noexcept;
    ~SecretBuffer();

    int size() const { return m_bytes.size(); }
    bool isEmpty() const { return m_bytes.isEmpty(); }
    unsigned char* data() { return m_bytes.data(); }
    const unsigned char* data() const { return m_bytes.constData(); }
    const unsigned char* constData() const { return m_bytes.constData(); }
    unsigned char& operator[](int i) { return m_bytes[i]; }
    unsigned char operator[](int i) const { return m_bytes.at(i); }

    // New bytes are zero. Growing moves the bytes into new storage and wipes the old one;
    // shrinking wipes the bytes cut off.
    void resize(int size);

    // Wipes the bytes now and keeps the size; 0 when empty or cleared, non-zero on failure.
    int clearMem();

private:
    // Wipes and releases the storage; warns when the wipe fails.
    void release();

    QVector<unsigned char> m_bytes;
};
