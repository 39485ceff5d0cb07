#pragma once

#include <QtGlobal>

namespace zuke {

constexpr int kLunarYears = 200;     // lunar years 1901-2100
constexpr int kSolarTermYears = 200; // Gregorian years 1901-2100

// Month lengths of the lunar years 1901-2100 as published: bit set = 30 days, month 1 in the highest
// used bit; a value above 4094 has 13 months and the leap month's predecessor in bits 16 and up.
extern const qint32 kLunarYearData[kLunarYears];

// The 24 solar terms of each Gregorian year 1901-2100 (China Standard Time): 24 groups of month and day
// (four digits) and the term's name, 小寒 first and 冬至 last. UTF-8.
extern const char* const SolarTermTable[kSolarTermYears];

} // namespace zuke
