// The integer rule of the box file: text to a signed 32-bit value.
#pragma once

#include <cstdint>
#include <string_view>

// Skips leading white space (9 to 13 and the blank), takes one optional "+" or "-", then
// binary digits after "%", hex digits after "$" (either case) or decimal digits, up to the
// first other character. No digits gives 0; values beyond 32 bits wrap around.
int32_t TextToInt(std::u16string_view text);
