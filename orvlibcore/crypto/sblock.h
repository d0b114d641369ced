#pragma once

#include <QtGlobal>

// One 64-bit cipher block as two big-endian 32-bit halves.
struct SBlock
{
    SBlock(quint32 left = 0, quint32 right = 0) : left(left), right(right) {}
    SBlock(const SBlock&) = default;
    SBlock& operator=(const SBlock&) = default;

    SBlock& operator^=(const SBlock& other)
    {
        left ^= other.left;
        right ^= other.right;
        return *this;
    }

    quint32 left;
    quint32 right;
};
