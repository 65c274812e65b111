/*
 * Converts between raw bytes, half-precision floats, calendar dates and numbers, and formats dates
 * and times as text. The functions work on their arguments alone and keep no state. Moments pass
 * through two layers: secondsOf() and civilOf() handle the time of day and leave the date to
 * daysFromCivil() and civilFromDays(), which undo each other for real dates.
 */
#include "inspector/inspector_values.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace norvia::inspector {

uint64_t readUnsigned(std::string_view bytes, int width, ByteOrder order)
{
    uint64_t value = 0;
    for (int i = 0; i < width; ++i) {
        // Visits the most significant byte first in either order, as each step shifts the earlier
        // ones up by eight bits: 34 12 read as little-endian gives 0x12, then 0x1234.
        const int at = order == ByteOrder::Little ? width - 1 - i : i;
        value = value << 8 | static_cast<uint8_t>(bytes[static_cast<std::size_t>(at)]);
    }
    return value;
}

std::string writeUnsigned(uint64_t value, int width, ByteOrder order)
{
    std::string out(static_cast<std::size_t>(width), '\0');
    for (int i = 0; i < width; ++i) {
        const int at = order == ByteOrder::Little ? i : width - 1 - i;
        out[static_cast<std::size_t>(at)] = static_cast<char>(value >> (8 * i) & 0xFF);
    }
    return out;
}

double halfToDouble(uint16_t half)
{
    const int exponent = half >> 10 & 0x1F;
    const int mantissa = half & 0x3FF;
    double value = 0;
    // Exponent 0 has no implied leading 1 and counts in steps of 2^-24; for normal numbers 1024
    // supplies that bit, so 0x3C00 (exponent 15, mantissa 0) is 1024 * 2^-10 = 1.
    if (exponent == 0)
        value = std::ldexp(mantissa, -24);
    else if (exponent == 0x1F)
        value = mantissa ? std::numeric_limits<double>::quiet_NaN() : std::numeric_limits<double>::infinity();
    else
        value = std::ldexp(mantissa + 1024, exponent - 25);
    return half & 0x8000 ? -value : value;
}

std::optional<uint16_t> doubleToHalf(double value)
{
    const uint16_t sign = std::signbit(value) ? 0x8000 : 0;
    if (std::isnan(value))
        return static_cast<uint16_t>(sign | 0x7E00);
    const double magnitude = std::fabs(value);
    if (std::isinf(value))
        return static_cast<uint16_t>(sign | 0x7C00);
    // 65520 lies halfway between the largest half (65504) and the next power of two.
    if (magnitude >= 65520)
        return std::nullopt;
    if (magnitude < std::ldexp(1.0, -14)) {
        // Subnormal: multiples of 2^-24; a mantissa rounded up to 1024 is the smallest
        // normal half, which the same bits spell.
        return static_cast<uint16_t>(sign | static_cast<uint16_t>(std::nearbyint(std::ldexp(magnitude, 24))));
    }
    int exponent = 0;
    std::frexp(magnitude, &exponent);
    --exponent; // magnitude = 1.f * 2^exponent
    auto mantissa = static_cast<int>(std::nearbyint((std::ldexp(magnitude, -exponent) - 1) * 1024));
    // Rounding can carry into the next power of two: 2047.9 has exponent 10 and a mantissa of
    // 1023.9, which rounds to 1024 and so becomes 2048.
    if (mantissa == 1024) {
        mantissa = 0;
        ++exponent;
    }
    return static_cast<uint16_t>(sign | (exponent + 15) << 10 | mantissa);
}

// Howard Hinnant's days_from_civil and civil_from_days.
int64_t daysFromCivil(int64_t year, int month, int day)
{
    // Years are counted from March, so that the leap day comes last and January and February
    // belong to the year before. 1970-01-01 becomes day 306 of year 1969 and gives 719468 before
    // the final subtraction, hence 0.
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void civilFromDays(int64_t days, int64_t& year, int& month, int& day)
{
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    // Takes the leap days out before dividing by 365; the last term keeps the era's final day,
    // 146096, in year 399 instead of 400.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = yearOfEra + era * 400 + (month <= 2);
}

int daysInMonth(int64_t year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month indexes the table directly, so it must be 1..12.
    return month == 2 && leap ? 29 : kDays[month - 1];
}

int64_t secondsOf(const CivilTime& t)
{
    return daysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

CivilTime civilOf(int64_t seconds)
{
    CivilTime t;
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    // Division truncates toward zero, so moments before 1970 borrow a day: -1 gives rest 86399 on
    // day -1, which is 1969-12-31T23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    civilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

std::string dateText(const CivilTime& t)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02d", static_cast<long long>(t.year), t.month, t.day);
    return text;
}

std::string timeText(const CivilTime& t)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return text;
}

std::string dateTimeText(const CivilTime& t)
{
    return dateText(t) + 'T' + timeText(t);
}

} // namespace norvia::inspector
