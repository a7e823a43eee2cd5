// The box-file round trip that the fuzzer checks, shared with the corpus test.
#pragma once

#include <cstddef>
#include <cstdint>

// Loads the bytes as a box file, saves the box and loads the saved file again: true
// when the second load gives the same cards and saving them again the same bytes.
// Works in a temporary folder of its own, made on the first call.
bool BoxFileRoundTrips(const uint8_t* data, std::size_t size);
