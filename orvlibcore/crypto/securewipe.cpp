/*
 * Wipes memory with explicit_bzero, accepting a null pointer for empty ranges.
 */
#include "crypto/securewipe.h"

#include <string.h>

int secureWipe(void* data, std::size_t size)
{
    if (size == 0)
        return 0;
    if (!data)
        return 1;
    explicit_bzero(data, size);
    return 0;
}
