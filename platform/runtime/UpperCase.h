#pragma once

#include <cstddef>

// Upper-cases bytes in place: a..z and the Latin-1 letters 0xE0..0xFE (not 0xF7) lose 0x20;
// every other byte stays. The length never changes and no byte becomes NUL.
void AnsiUpperBuff(char* buffer, std::size_t length);
