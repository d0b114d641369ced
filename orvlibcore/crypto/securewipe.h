#pragma once

#include <cstddef>

// Overwrites size bytes at data with zeros in a way the optimiser may not drop (key material
// that is about to be freed). Returns 0 on success, non-zero when data is null and size is not 0.
int secureWipe(void* data, std::size_t size);
