#pragma once

#include <QStringList>

// The block a second start of the program hands its command line over in. Byte 0 is the
// state (0 free, 1 holds a command line); from byte 1 on follow records of a signed 32-bit
// little-endian length n (at least 1) and n bytes of UTF-8, without padding; a zero length
// or the block's end ends the list.
namespace ZuHandOverBlock {

constexpr int Size = 65536;

// Clears p_block, marks it as holding a command line and writes p_arguments as records in
// order. Empty arguments are skipped; the first argument that doesn't fit and every later one
// are dropped. Returns how many records were written.
int write(char* p_block, int p_size, const QStringList& p_arguments);

// The records of a block that holds a command line. Reading stops at the first record whose
// length is below 1 or which would end beyond the block, so a damaged block never makes the
// reader leave it.
QStringList read(const char* p_block, int p_size);

}  // namespace ZuHandOverBlock
