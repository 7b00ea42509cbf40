#pragma once
// Date and time for the game: one clock that gives local and UTC "now",
// which tests and the headless runner can set, and which advances with the
// simulated real time of the main loop.

#include <cstdint>
#include <optional>
#include <string>

namespace busrun {

// A calendar date and time to the second, without a time zone.
struct DateTime {
    std::int64_t secondsSinceEpoch = 0;  // as if the value were UTC, 1970-01-01T00:00:00

    static DateTime fromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    // "YYYY-MM-DDTHH:MM:SS"; nullopt for anything else or an impossible date.
    static std::optional<DateTime> parseIso(const std::string& text);
    std::string iso() const;

    struct Civil { int year, month, day, hour, minute, second; };
    Civil civil() const;

    DateTime plusSeconds(std::int64_t s) const { return {secondsSinceEpoch + s}; }
    friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

class Clock {
public:
    // Starts at the machine's current time and time zone offset.
    Clock();

    DateTime utcNow() const;
    DateTime localNow() const;
    int utcOffsetMinutes() const { return offsetMinutes_; }

    void setUtcNow(DateTime utc);
    void setLocalNow(DateTime local) { setUtcNow(local.plusSeconds(-offsetMinutes_ * 60LL)); }
    void setUtcOffsetMinutes(int minutes) { offsetMinutes_ = minutes; }
    // "+HH:MM" or "-HH:MM".
    static std::optional<int> parseOffset(const std::string& text);

    // Moves the clock on by simulated real time.
    void advance(double seconds);

private:
    std::int64_t utcSeconds_ = 0;
    double fraction_ = 0;
    int offsetMinutes_ = 0;
};

}  // namespace busrun
