#include "platform/Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string_view>

namespace busrun {
namespace {

constexpr std::int64_t kSecondsPerMinute = 60;
constexpr std::int64_t kSecondsPerHour = 3600;
constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kMonthsPerYear = 12;
constexpr int kMinutesPerHour = 60;

// The Gregorian calendar repeats every 400 years; inside that, centuries,
// four-year groups and single years have these lengths (the last of each
// group being the one that may hold an extra leap day).
constexpr std::int64_t kDaysPer400Years = 146097;
constexpr std::int64_t kDaysPer100Years = 36524;
constexpr std::int64_t kDaysPer4Years = 1461;
constexpr std::int64_t kDaysPerYear = 365;

// Day numbers below count from 0001-01-01; saved instants count from 1970.
constexpr std::int64_t kDaysFromYearOneToEpoch = 719162;

// Days before the first of each month in a common year, plus the year's end.
constexpr int kDaysBeforeMonth[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;
constexpr int kLastHour = 23;
constexpr int kLastMinute = 59;
constexpr int kLastSecond = 59;

// Rounds toward minus infinity, so instants before 1970 fall on the right day.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    const bool inexact = q * b != a;
    return (inexact && ((a < 0) != (b < 0))) ? q - 1 : q;
}

bool isLeapYear(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(std::int64_t year, int month) {
    const int days = kDaysBeforeMonth[month] - kDaysBeforeMonth[month - 1];
    return (month == 2 && isLeapYear(year)) ? days + 1 : days;
}

std::int64_t daysBeforeMonth(std::int64_t year, int month) {
    const bool afterLeapDay = month > 2 && isLeapYear(year);
    return kDaysBeforeMonth[month - 1] + (afterLeapDay ? 1 : 0);
}

std::int64_t daysBeforeYear(std::int64_t year) {
    const std::int64_t past = year - 1;
    return past * kDaysPerYear + floorDiv(past, 4) - floorDiv(past, 100) + floorDiv(past, 400);
}

// Out-of-range months and days carry over like a calendar would (month 13 is
// next January, February 30 is early March), which lets readers of dates
// detect an impossible date by checking whether it comes back unchanged.
std::int64_t daysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
    const std::int64_t carriedYears = floorDiv(month - 1, kMonthsPerYear);
    const std::int64_t y = year + carriedYears;
    const int m = static_cast<int>(month - 1 - carriedYears * kMonthsPerYear) + 1;
    return daysBeforeYear(y) + daysBeforeMonth(y, m) + (day - 1) - kDaysFromYearOneToEpoch;
}

struct CivilDate {
    std::int64_t year;
    int month;
    int day;
};

CivilDate civilFromDays(std::int64_t daysSinceEpoch) {
    std::int64_t rest = daysSinceEpoch + kDaysFromYearOneToEpoch;
    const std::int64_t cycles = floorDiv(rest, kDaysPer400Years);
    rest -= cycles * kDaysPer400Years;
    // The last day of a 400-year cycle (and of a four-year group) would
    // otherwise count as the start of a fifth century (or fifth year).
    const std::int64_t centuries = std::min<std::int64_t>(rest / kDaysPer100Years, 3);
    rest -= centuries * kDaysPer100Years;
    const std::int64_t groups = rest / kDaysPer4Years;
    rest -= groups * kDaysPer4Years;
    const std::int64_t years = std::min<std::int64_t>(rest / kDaysPerYear, 3);
    rest -= years * kDaysPerYear;

    const std::int64_t year = cycles * 400 + centuries * 100 + groups * 4 + years + 1;
    int month = 12;
    while (month > 1 && daysBeforeMonth(year, month) > rest) --month;
    const int day = static_cast<int>(rest - daysBeforeMonth(year, month)) + 1;
    return {year, month, day};
}

bool isRealCivil(const DateTime::Civil& c) {
    if (c.year < kFirstYear || c.year > kLastYear) return false;
    if (c.month < 1 || c.month > static_cast<int>(kMonthsPerYear)) return false;
    if (c.day < 1 || c.day > daysInMonth(c.year, c.month)) return false;
    return c.hour >= 0 && c.hour <= kLastHour && c.minute >= 0 && c.minute <= kLastMinute &&
           c.second >= 0 && c.second <= kLastSecond;
}

// Plain ASCII digits only: no signs, spaces or locale digits slip through.
std::optional<int> digitsAt(std::string_view text, std::size_t pos, std::size_t count) {
    if (pos + count > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

int currentLocalOffsetMinutes() {
    // localtime_r need not notice a changed TZ by itself.
    tzset();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return 0;
    return static_cast<int>(local.tm_gmtoff / kSecondsPerMinute);
}

}  // namespace

DateTime DateTime::fromCivil(int year, int month, int day, int hour, int minute, int second) {
    const std::int64_t days = daysFromCivil(year, month, day);
    return {days * kSecondsPerDay + hour * kSecondsPerHour + minute * kSecondsPerMinute + second};
}

DateTime::Civil DateTime::civil() const {
    const std::int64_t days = floorDiv(secondsSinceEpoch, kSecondsPerDay);
    const std::int64_t secondOfDay = secondsSinceEpoch - days * kSecondsPerDay;
    const CivilDate date = civilFromDays(days);
    return {static_cast<int>(date.year),
            date.month,
            date.day,
            static_cast<int>(secondOfDay / kSecondsPerHour),
            static_cast<int>(secondOfDay % kSecondsPerHour / kSecondsPerMinute),
            static_cast<int>(secondOfDay % kSecondsPerMinute)};
}

std::optional<DateTime> DateTime::parseIso(const std::string& text) {
    constexpr std::size_t kIsoLength = 19;
    if (text.size() != kIsoLength) return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    const auto year = digitsAt(text, 0, 4);
    const auto month = digitsAt(text, 5, 2);
    const auto day = digitsAt(text, 8, 2);
    const auto hour = digitsAt(text, 11, 2);
    const auto minute = digitsAt(text, 14, 2);
    const auto second = digitsAt(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;

    const Civil c{*year, *month, *day, *hour, *minute, *second};
    if (!isRealCivil(c)) return std::nullopt;
    return fromCivil(c.year, c.month, c.day, c.hour, c.minute, c.second);
}

std::string DateTime::iso() const {
    const Civil c = civil();
    // Room for every field at its widest int, so nothing is ever cut short.
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day, c.hour,
                  c.minute, c.second);
    return text;
}

Clock::Clock() {
    const auto now = std::chrono::system_clock::now();
    const auto wholeSeconds = std::chrono::floor<std::chrono::seconds>(now);
    utcSeconds_ = wholeSeconds.time_since_epoch().count();
    // Keep the part-second so the game's clock ticks over with the machine's.
    fraction_ = std::chrono::duration<double>(now - wholeSeconds).count();
    offsetMinutes_ = currentLocalOffsetMinutes();
}

DateTime Clock::utcNow() const { return {utcSeconds_}; }

DateTime Clock::localNow() const { return {utcSeconds_ + offsetMinutes_ * kSecondsPerMinute}; }

void Clock::setUtcNow(DateTime utc) {
    utcSeconds_ = utc.secondsSinceEpoch;
    fraction_ = 0;
}

std::optional<int> Clock::parseOffset(const std::string& text) {
    constexpr std::size_t kOffsetLength = 6;
    constexpr int kMaxOffsetHours = 14;
    if (text.size() != kOffsetLength) return std::nullopt;
    if ((text[0] != '+' && text[0] != '-') || text[3] != ':') return std::nullopt;
    const auto hours = digitsAt(text, 1, 2);
    const auto minutes = digitsAt(text, 4, 2);
    if (!hours || !minutes || *hours > kMaxOffsetHours || *minutes > kLastMinute) return std::nullopt;
    const int magnitude = *hours * kMinutesPerHour + *minutes;
    return text[0] == '-' ? -magnitude : magnitude;
}

void Clock::advance(double seconds) {
    // A frame's time step is small and positive; a stalled or broken timer
    // (negative, NaN, absurdly long) must not throw the calendar around.
    constexpr double kLongestStep = 1e9;
    if (!(seconds > 0) || seconds > kLongestStep) return;
    // Frame steps such as 1/60 s are not exact in binary; without a little
    // slack, sixty of them would sum to just under one second and the clock
    // would tick a frame late.
    constexpr double kTickSlack = 1e-9;
    fraction_ += seconds;
    const double whole = std::floor(fraction_ + kTickSlack);
    utcSeconds_ += static_cast<std::int64_t>(whole);
    fraction_ -= whole;
}

}  // namespace busrun
