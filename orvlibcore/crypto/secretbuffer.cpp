/*
 * Keeps key bytes in a QVector and wipes them before their storage is given up. Destruction,
 * assignment and growth all go through release(), which clears first and frees afterwards.
 */
#include "crypto/secretbuffer.h"

#include <QtGlobal>

#include <utility>

#include "crypto/securewipe.h"

SecretBuffer::SecretBuffer(int size)
    : m_bytes(size, 0)
{
}

SecretBuffer::SecretBuffer(const SecretBuffer& other)
    : m_bytes(other.m_bytes)
{
    // QVector copies share storage until written to. Without this, a later wipe would detach first
    // and clear a fresh copy, not the shared bytes.
    m_bytes.detach();
}

SecretBuffer::SecretBuffer(SecretBuffer&& other) noexcept
    : m_bytes(std::move(other.m_bytes))
{
}

SecretBuffer& SecretBuffer::operator=(const SecretBuffer& other)
{
    if (this != &other) {
        release();
        m_bytes = other.m_bytes;
        m_bytes.detach();
    }
    return *this;
}

SecretBuffer& SecretBuffer::operator=(SecretBuffer&& other) noexcept
{
    if (this != &other) {
        release();
        // m_bytes is empty after release(), so the swap leaves other empty.
        m_bytes.swap(other.m_bytes);
    }
    return *this;
}

SecretBuffer::~SecretBuffer()
{
    release();
}

void SecretBuffer::resize(int size)
{
    if (size < 0)
        size = 0;
    if (size <= m_bytes.size()) {
        secureWipe(m_bytes.data() + size, std::size_t(m_bytes.size() - size));
        m_bytes.resize(size);
        return;
    }
    // A plain QVector resize could reallocate and free the old block unwiped.
    QVector<unsigned char> grown(size, 0);
    std::copy(m_bytes.constBegin(), m_bytes.constEnd(), grown.begin());
    release();
    m_bytes.swap(grown);
}

int SecretBuffer::clearMem()
{
    if (m_bytes.isEmpty())
        return 0;
    return secureWipe(m_bytes.data(), std::size_t(m_bytes.size()));
}

void SecretBuffer::release()
{
    if (clearMem() != 0)
        qWarning("Memory of the secret buffer was not cleared.");
    m_bytes.clear();
    m_bytes.squeeze();
}
