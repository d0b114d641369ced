#pragma once

#include <atomic>

// The process-wide tables behind Rijndael256, built at run time by CreateAESTables. Only the
// cipher and its tests need them, so they live apart from the class header.
extern unsigned char gf2_8_inv[256];
extern unsigned char byte_sub[256];
extern unsigned char inv_byte_sub[256];
extern unsigned int Rcon[60];
extern unsigned int T0[256], T1[256], T2[256], T3[256];
extern unsigned int T4[256], T5[256], T6[256], T7[256];
extern unsigned int I0[256], I1[256], I2[256], I3[256];
extern unsigned int I4[256], I5[256], I6[256], I7[256];
extern std::atomic<bool> tablesInitialized;
