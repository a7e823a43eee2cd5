// The real clock, for the backends that implement MilliSecs, CurrentDate and CurrentTime.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace sys {

uint32_t RealMilliSecs();                  // monotonic milliseconds since the first call
std::u16string FormatDate(std::time_t t);  // local time, "%d %b %Y" with English months
std::u16string FormatTime(std::time_t t);  // local time, "%H:%M:%S"

}  // namespace sys
