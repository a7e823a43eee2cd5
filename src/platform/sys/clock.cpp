// The millisecond clock, the frame timer and the local date and time as text.
#include "platform/sys/clock.h"

#include <chrono>
#include <cstdio>

namespace sys {

uint32_t RealMilliSecs() {
  using Clock = std::chrono::steady_clock;
  static const Clock::time_point start = Clock::now();
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  return static_cast<uint32_t>(elapsed.count());
}

namespace {

std::u16string Ascii(const char* text) {
  std::u16string out;
  for (; *text; ++text) out += static_cast<char16_t>(static_cast<unsigned char>(*text));
  return out;
}

}  // namespace

// The month names are spelled out here so that the system's language settings never
// change them.
std::u16string FormatDate(std::time_t t) {
  static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm local{};
  if (!localtime_r(&t, &local)) return {};
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d %s %04d", local.tm_mday, kMonths[local.tm_mon % 12],
                local.tm_year + 1900);
  return Ascii(buffer);
}

std::u16string FormatTime(std::time_t t) {
  std::tm local{};
  if (!localtime_r(&t, &local)) return {};
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", local.tm_hour, local.tm_min,
                local.tm_sec);
  return Ascii(buffer);
}

}  // namespace sys
