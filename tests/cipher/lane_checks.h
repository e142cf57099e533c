#pragma once

#include <QtGlobal>

// Which remainder of lane_arithmetic.h to check.
enum class RemainderKind {
    exact, // remainder(), below 2^24
    wide,  // wideRemainder(), below 2^27
    small, // smallRemainder(), below 2^20
};

// The first x in [from, to) whose remainder by d differs from x % d, or -1;
// one function per instruction set (lane_checks_body.h).
qint64 firstWrongRemainderAvx2(int d, qint64 from, qint64 to, RemainderKind kind);
qint64 firstWrongRemainderAvx512(int d, qint64 from, qint64 to, RemainderKind kind);

// The first index below 128 that the 128-entry table lookup reads wrong, in
// any byte of a lane, or -1: the table holds `size` entries, and 0x80 from
// there on, as the digit tables do.
int firstWrongTableEntryAvx2(int size);
int firstWrongTableEntryAvx512(int size);

// The first byte that the Base64 reading gets wrong (a digit's value, or the
// top bit set for every other byte), or -1.
int firstWrongBase64ValueAvx2();
int firstWrongBase64ValueAvx512();

// The first x below 2^16 whose 16-bit remainder by d (shortRemainder) differs
// from x % d, or -1.
int firstWrongShortRemainderAvx2(int d);
int firstWrongShortRemainderAvx512(int d);
