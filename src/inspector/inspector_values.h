#pragma once
// What reading and writing the inspector's fields share: byte order, half-precision floats
// and the proleptic Gregorian calendar.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "inspector/data_inspector.h"

namespace norvia::inspector {

/// The first `width` bytes of `bytes` (which holds at least that many) as a number.
uint64_t readUnsigned(std::string_view bytes, int width, ByteOrder order);
/// `value`'s low `width` bytes in the byte order.
std::string writeUnsigned(uint64_t value, int width, ByteOrder order);

double halfToDouble(uint16_t half);
/// The half nearest to `value` (ties to even); nullopt when it is finite and too large for
/// a half.
std::optional<uint16_t> doubleToHalf(double value);

/// Days since 1970-01-01 of a date (month 1..12, day 1..31) and back.
int64_t daysFromCivil(int64_t year, int month, int day);
void civilFromDays(int64_t days, int64_t& year, int& month, int& day);
int daysInMonth(int64_t year, int month);

/// A moment as whole seconds since 1970-01-01T00:00:00 UTC.
struct CivilTime {
    int64_t year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};
int64_t secondsOf(const CivilTime& t);
CivilTime civilOf(int64_t seconds);

/// The years a date row shows.
constexpr int64_t kFirstYear = 1;
constexpr int64_t kLastYear = 9999;
/// Seconds since 1970 of 0001-01-01T00:00:00 and of 9999-12-31T23:59:59.
constexpr int64_t kFirstSecond = -62135596800;
constexpr int64_t kLastSecond = 253402300799;

/// "YYYY-MM-DD", "HH:MM:SS" and "YYYY-MM-DDTHH:MM:SS".
std::string dateText(const CivilTime& t);
std::string timeText(const CivilTime& t);
std::string dateTimeText(const CivilTime& t);

/// Seconds since 1970 of 1601-01-01T00:00:00, the start of a FILETIME.
constexpr int64_t kFileTimeEpoch = -11644473600;
constexpr int64_t kTicksPerSecond = 10000000;

} // namespace norvia::inspector
