#pragma once
// The server's times: ISO-8601 in UTC for what it records, civil days for
// the statistics, and the midnights of the game's "dd/MM/yyyy" dates.

#include <cstdint>
#include <optional>
#include <string>

namespace busrun::liveops::utc {

// Seconds since 1970-01-01T00:00:00Z.
std::int64_t now();
// "2026-12-25T07:50:00Z".
std::string iso(std::int64_t seconds);
// "2026-12-25".
std::string day(std::int64_t seconds);
std::int64_t fromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
// "YYYY-MM-DD" (noon of that day) or "YYYY-MM-DDTHH:MM:SS" with an optional "Z".
std::optional<std::int64_t> readIso(const std::string& text);
// "dd/MM/yyyy" or "dd-MM-yyyy", a real calendar day: its midnight.
std::optional<std::int64_t> readGameDate(const std::string& text);
// The same date written with "/" as the game keeps it.
std::string slashed(const std::string& gameDate);

}  // namespace busrun::liveops::utc
