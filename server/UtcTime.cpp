/*
 * Converts between seconds since 1970 and written dates, in UTC whatever the machine's time zone.
 * civilOf splits seconds into fields for iso, and day cuts iso's text. The two readers check the
 * shape and the calendar first and then call fromCivil, which checks nothing itself.
 */
#include "server/UtcTime.h"

#include <chrono>
#include <cstdio>

namespace busrun::liveops::utc {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr int kNoon = 12;

struct Civil {
    int year, month, day, hour, minute, second;
};

Civil civilOf(std::int64_t seconds) {
    const std::chrono::sys_seconds at{std::chrono::seconds(seconds)};
    // floor rounds towards the past: second -1 belongs to 1969-12-31 at 23:59:59, where cutting
    // off the fraction would give 1970-01-01.
    const auto days = std::chrono::floor<std::chrono::days>(at);
    const std::chrono::year_month_day ymd{days};
    const std::chrono::hh_mm_ss time{at - days};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(time.hours().count()),
            static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count())};
}

// Takes exactly count digits, with no sign or space. A text too short gives nothing, so callers
// may ask before they have checked its length.
std::optional<int> digits(const std::string& text, std::size_t from, std::size_t count) {
    if (from + count > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool isRealDay(int year, int month, int day) {
    const std::chrono::year_month_day ymd{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                          std::chrono::day(static_cast<unsigned>(day))};
    // ok() knows month lengths and leap years: 29 February passes in 2028 but not in 2026.
    return ymd.ok();
}

}  // namespace

std::int64_t now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string iso(std::int64_t seconds) {
    const Civil c = civilOf(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", c.year, c.month, c.day, c.hour, c.minute, c.second);
    return text;
}

std::string day(std::int64_t seconds) { return iso(seconds).substr(0, 10); }

std::int64_t fromCivil(int year, int month, int day, int hour, int minute, int second) {
    const std::chrono::sys_days days{std::chrono::year_month_day{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                                                 std::chrono::day(static_cast<unsigned>(day))}};
    // One hour into 1970-01-02 is 1 * 86400 + 3600 = 90000.
    return days.time_since_epoch().count() * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

std::optional<std::int64_t> readIso(const std::string& text) {
    const auto y = digits(text, 0, 4), m = digits(text, 5, 2), d = digits(text, 8, 2);
    // The length is tested before text[4] is read, and the three numbers before isRealDay uses
    // them.
    if (text.size() < 10 || text[4] != '-' || text[7] != '-' || !y || !m || !d || !isRealDay(*y, *m, *d)) return std::nullopt;
    if (text.size() == 10) return fromCivil(*y, *m, *d, kNoon);
    // "2026-12-25T07:50:00Z" leaves "T07:50:00": nine characters, with digits at 1, 4 and 7.
    std::string rest = text.substr(10);
    if (!rest.empty() && rest.back() == 'Z') rest.pop_back();
    const auto h = digits(rest, 1, 2), mi = digits(rest, 4, 2), s = digits(rest, 7, 2);
    if (rest.size() != 9 || rest[0] != 'T' || rest[3] != ':' || rest[6] != ':' || !h || !mi || !s || *h > 23 || *mi > 59 || *s > 59)
        return std::nullopt;
    return fromCivil(*y, *m, *d, *h, *mi, *s);
}

std::optional<std::int64_t> readGameDate(const std::string& text) {
    if (text.size() != 10) return std::nullopt;
    // The game turns every '-' into '/' before it reads the date.
    for (const std::size_t at : {std::size_t{2}, std::size_t{5}})
        if (text[at] != '/' && text[at] != '-') return std::nullopt;
    // The day comes first: "03/04/2026" is 3 April.
    const auto d = digits(text, 0, 2), m = digits(text, 3, 2), y = digits(text, 6, 4);
    if (!d || !m || !y || !isRealDay(*y, *m, *d)) return std::nullopt;
    return fromCivil(*y, *m, *d);
}

std::string slashed(const std::string& gameDate) {
    std::string out = gameDate;
    for (char& c : out)
        if (c == '-') c = '/';
    return out;
}

}  // namespace busrun::liveops::utc
