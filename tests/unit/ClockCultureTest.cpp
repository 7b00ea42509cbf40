/*
 * Checks date arithmetic, ISO text, the game clock, UTC offsets and the date text of four cultures
 * against fixed expectations. Instants are mostly built from calendar fields through one small
 * helper and compared as ISO text or as seconds since 1970, so a failure shows a readable date.
 * Writing and reading are tested both against literal text and as round trips, followed by lists
 * of near misses that must be refused. Tests that move time each use their own clock, but the
 * machine-time test changes the process-wide TZ variable and relies on a guard to restore it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Culture.h"

namespace busrun {
namespace {

// Passes the fields on unchecked, so the carry-over test can hand it month 13 or second -1.
// Leaving out the time gives midnight.
DateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return DateTime::fromCivil(year, month, day, hour, minute, second);
}

// Readable in failure messages, unlike the raw struct.
std::string isoOrNone(const std::optional<DateTime>& t) { return t ? t->iso() : "nullopt"; }

// The ASSERT macros return without a value and so cannot be used in a function that returns one.
// An unknown name is therefore recorded as a failure, and the default culture is returned so that
// the caller can carry on without dereferencing an empty optional.
Culture culture(const std::string& name) {
    const auto found = Culture::byName(name);
    if (!found) ADD_FAILURE() << "unknown culture " << name;
    return found.value_or(Culture{});
}

// ---- Calendar arithmetic --------------------------------------------------

TEST(DateTimeCalendar, AgreesWithStandardCalendarOnEveryDayOfTheGameRange) {
    using namespace std::chrono;
    // Day numbers count from 1 January 1970, so this one is negative (-719162) and the loop
    // crosses zero on its way to the year 9999.
    const auto first = sys_days{year{1} / January / 1}.time_since_epoch().count();
    const auto last = sys_days{year{9999} / December / 31}.time_since_epoch().count();
    for (std::int64_t dayNumber = first; dayNumber <= last; ++dayNumber) {
        const year_month_day ymd{sys_days{days{dayNumber}}};
        const int y = static_cast<int>(ymd.year());
        // A chrono month or day converts explicitly to unsigned only, hence the two casts.
        const int m = static_cast<int>(static_cast<unsigned>(ymd.month()));
        const int d = static_cast<int>(static_cast<unsigned>(ymd.day()));
        // A different time of day for neighbouring days catches slips in
        // splitting seconds from days, especially before 1970.
        const std::int64_t secondOfDay = ((dayNumber * 7919) % 86400 + 86400) % 86400;
        // Worked through for day -1: -7919 % 86400 stays -7919 in C++, adding 86400 gives 78481,
        // and that splits into 21:48:01. Without the added 86400 the days before 1970 would get
        // negative hours.
        const int hh = static_cast<int>(secondOfDay / 3600);
        const int mm = static_cast<int>(secondOfDay % 3600 / 60);
        const int ss = static_cast<int>(secondOfDay % 60);
        // The second of the day is always counted forward from midnight, even before 1970: day -1
        // at 21:48:01 is -86400 + 78481 = -7919.
        const std::int64_t seconds = dayNumber * 86400 + secondOfDay;

        const DateTime t = DateTime::fromCivil(y, m, d, hh, mm, ss);
        // ASSERT rather than EXPECT, because one slip in the arithmetic could otherwise print a
        // failure for millions of days.
        ASSERT_EQ(t.secondsSinceEpoch, seconds) << y << '-' << m << '-' << d;
        // Starts from the independently computed count and not from t, so the way back is checked
        // on its own.
        const DateTime::Civil c = DateTime{seconds}.civil();
        const bool same = c.year == y && c.month == m && c.day == d && c.hour == hh && c.minute == mm &&
                          c.second == ss;
        ASSERT_TRUE(same)
            << "expected " << y << '-' << m << '-' << d << ' ' << hh << ':' << mm << ':' << ss << ", got "
            << DateTime{seconds}.iso();
    }
}

// Reading saved dates relies on this to spot impossible ones.
TEST(DateTimeCalendar, OutOfRangeFieldsCarryOverLikeACalendar) {
    // 2026 is not a leap year, so day 29 of February is one past the end and becomes 1 March. Day
    // 30 becomes 2 March, and the changed fields give an impossible date away.
    EXPECT_EQ(at(2026, 2, 29).iso(), "2026-03-01T00:00:00");
    EXPECT_EQ(at(2026, 2, 30).iso(), "2026-03-02T00:00:00");
    EXPECT_EQ(at(2026, 13, 1).iso(), "2027-01-01T00:00:00");
    // Month 0 is the month before January, which also takes one off the year.
    EXPECT_EQ(at(2026, 0, 1).iso(), "2025-12-01T00:00:00");
    EXPECT_EQ(at(2026, 12, 31, 24, 0, 0).iso(), "2027-01-01T00:00:00");
    // One second below midnight borrows through minute, hour, day, month and year at once.
    EXPECT_EQ(at(2026, 1, 1, 0, 0, -1).iso(), "2025-12-31T23:59:59");
}

// ---- ISO text ---------------------------------------------------------------

TEST(DateTimeIso, WritesZeroPaddedFieldsAndReadsThemBack) {
    // The text is written out by hand, so a mistake shared by writer and reader cannot cancel out.
    // Year 5 shows that the year is padded to four digits.
    const struct {
        DateTime t;
        const char* text;
    } cases[] = {
        {at(5, 3, 7, 1, 2, 3), "0005-03-07T01:02:03"},
        {at(2024, 2, 29, 23, 59, 59), "2024-02-29T23:59:59"},
        {at(2000, 2, 29), "2000-02-29T00:00:00"},
        {at(1969, 12, 31, 12, 0, 0), "1969-12-31T12:00:00"},
        {at(9999, 12, 31, 23, 59, 59), "9999-12-31T23:59:59"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.t.iso(), c.text);
        // Goes through isoOrNone so that a refused text fails as "nullopt" next to the expected
        // date.
        EXPECT_EQ(isoOrNone(DateTime::parseIso(c.text)), c.text);
    }
}

TEST(DateTimeIso, RejectsAnyOtherShapeOrImpossibleDate) {
    // These are std::string and not char pointers because of the last entry: its length of 20
    // keeps the trailing NUL, whereas a pointer would end at the 19 valid characters. Entries such
    // as "+026-" or "T 1:" also keep the right length, so a length check alone cannot refuse them;
    // each position has to be a digit.
    const std::string rejected[] = {
        "",
        "2026-02-30T00:00:00",   // no such day
        "2026-02-29T00:00:00",   // not a leap year
        "1900-02-29T00:00:00",   // a century that is not a leap year
        "2026-04-31T00:00:00",
        "2026-13-01T00:00:00",
        "2026-00-10T00:00:00",
        "2026-01-00T00:00:00",
        "0000-01-01T00:00:00",   // before year one
        "2026-01-01T25:00:00",
        "2026-01-01T24:00:00",
        "2026-01-01T23:60:00",
        "2026-01-01T23:59:60",
        "2026-01-01 00:00:00",   // space in place of T
        "2026-01-01t00:00:00",
        "2026/01/01T00:00:00",
        "2026-01-01T00-00-00",
        "2026-01-01T00:00:00Z",  // time zone mark
        "2026-01-01T00:00:0",
        "2026-1-01T00:00:00",
        " 2026-01-01T00:00:00",
        "+026-01-01T00:00:00",
        "2026-+1-01T00:00:00",
        "2026-01-01T 1:00:00",
        std::string("2026-01-01T00:00:00\0", 20),
    };
    for (const std::string& text : rejected) {
        EXPECT_FALSE(DateTime::parseIso(text)) << '"' << text << '"';
    }
}

// ---- Game clock -------------------------------------------------------------

TEST(GameClock, FrameStepsAddUpToWholeSecondsWithoutDrift) {
    // Apart from 0.25, none of these steps has an exact binary value, so their sums can land
    // slightly beside a whole second. The clock has to absorb that error over 600 seconds, which
    // is 36000 steps at 60 frames per second.
    const struct {
        double step;
        int framesPerSecond;
    } rates[] = {{1.0 / 60, 60}, {1.0 / 30, 30}, {1.0 / 144, 144}, {0.1, 10}, {0.25, 4}, {1.0 / 3, 3}};
    const DateTime start = at(2026, 12, 22, 19, 5, 9);
    constexpr int kSeconds = 600;
    for (const auto& rate : rates) {
        Clock clock;
        clock.setUtcNow(start);
        for (int second = 1; second <= kSeconds; ++second) {
            // Stops one frame short of the full second: at 60 frames per second, 59 steps must
            // still show the previous second and the 60th must tip it over. Checking both sides
            // catches a clock that ticks early as well as one that ticks late.
            for (int frame = 1; frame < rate.framesPerSecond; ++frame) clock.advance(rate.step);
            ASSERT_EQ(clock.utcNow(), start.plusSeconds(second - 1)) << "ticked early, step " << rate.step;
            clock.advance(rate.step);
            ASSERT_EQ(clock.utcNow(), start.plusSeconds(second)) << "ticked late, step " << rate.step;
        }
    }
}

TEST(GameClock, LongStepsCarryTheirPartSecond) {
    Clock clock;
    const DateTime start = at(2026, 1, 1);
    clock.setUtcNow(start);
    // 2.5 seconds move the clock by 2 and leave 0.5 over; the next 0.5 completes the third second.
    // The step of 3600 then has to be taken whole in a single call.
    clock.advance(2.5);
    EXPECT_EQ(clock.utcNow(), start.plusSeconds(2));
    clock.advance(0.5);
    EXPECT_EQ(clock.utcNow(), start.plusSeconds(3));
    clock.advance(3600);
    EXPECT_EQ(clock.utcNow(), start.plusSeconds(3603));
}

TEST(GameClock, BrokenStepsAreIgnored) {
    Clock clock;
    const DateTime start = at(2026, 1, 1);
    clock.setUtcNow(start);
    clock.advance(-5);
    clock.advance(std::numeric_limits<double>::quiet_NaN());
    clock.advance(std::numeric_limits<double>::infinity());
    EXPECT_EQ(clock.utcNow(), start);
    // An unchanged time is not enough: a NaN or a negative remainder kept inside the clock would
    // only show in later steps. A normal second must therefore still count as exactly one.
    clock.advance(1);
    EXPECT_EQ(clock.utcNow(), start.plusSeconds(1));
}

TEST(GameClock, SettingTheTimeDropsThePartSecond) {
    Clock clock;
    const DateTime start = at(2026, 1, 1);
    // If this 0.9 survived setUtcNow, the later 0.2 would bring the sum to 1.1 and tick the clock
    // one second past the time just set.
    clock.advance(0.9);
    clock.setUtcNow(start);
    clock.advance(0.2);
    EXPECT_EQ(clock.utcNow(), start);
}

TEST(GameClock, LocalTimeIsUtcPlusOffset) {
    Clock clock;
    const DateTime utc = at(2026, 12, 31, 22, 30, 0);
    clock.setUtcNow(utc);
    // 150 minutes take 22:30 on New Year's Eve to 01:00 in the next year, so day, month and year
    // all have to follow. The offset changes the local reading only; UTC stays as it was set.
    clock.setUtcOffsetMinutes(150);
    EXPECT_EQ(clock.localNow().iso(), "2027-01-01T01:00:00");
    clock.setUtcOffsetMinutes(-300);
    EXPECT_EQ(clock.localNow().iso(), "2026-12-31T17:30:00");
    EXPECT_EQ(clock.utcNow(), utc);

    // The offset of -300 minutes is still in force, so setting local midnight moves UTC to 05:00
    // of the same day.
    clock.setLocalNow(at(2026, 1, 1, 0, 0, 0));
    EXPECT_EQ(clock.utcNow().iso(), "2026-01-01T05:00:00");
    EXPECT_EQ(clock.localNow().iso(), "2026-01-01T00:00:00");
}

// Sets the process time zone for one test and puts the old one back.
class TimeZoneGuard {
public:
    explicit TimeZoneGuard(const char* zone) {
        // The value is copied at once, because the pointer from getenv may no longer be valid
        // after setenv.
        if (const char* old = std::getenv("TZ")) old_ = old;
        // No tzset() here: a clock made after the zone changed must notice by itself.
        setenv("TZ", zone, 1);
    }
    ~TimeZoneGuard() {
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            // A variable that was not set is removed again, since an empty TZ does not mean the
            // same as none.
            unsetenv("TZ");
        }
        // The C library keeps its own record of the zone, so it is refreshed here; later tests
        // would otherwise still see this test's zone.
        tzset();
    }
    // A copy would restore the variable a second time, possibly in the middle of another test.
    TimeZoneGuard(const TimeZoneGuard&) = delete;
    TimeZoneGuard& operator=(const TimeZoneGuard&) = delete;

private:
    // Empty when TZ was not set at all, which differs from being set to an empty text.
    std::optional<std::string> old_;
};

TEST(GameClock, StartsAtTheMachinesTimeAndZone) {
    // Fixed-offset zones written POSIX-style (the sign is reversed there),
    // so the test needs no time zone database and no daylight saving rules.
    const struct {
        // "IST-5:30" lies east of Greenwich and gives +330 minutes; "BRT3" lies west and gives
        // -180.
        const char* zone;
        int offsetMinutes;
    } zones[] = {{"IST-5:30", 330}, {"BRT3", -180}, {"UTC0", 0}};
    for (const auto& z : zones) {
        // Has to come before the clock, which takes up the zone when it is constructed.
        const TimeZoneGuard guard(z.zone);
        const Clock clock;
        EXPECT_EQ(clock.utcOffsetMinutes(), z.offsetMinutes) << z.zone;
        const auto machine = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
        const double machineSeconds = static_cast<double>(machine.time_since_epoch().count());
        // Generous, as a slow machine may cross a second boundary or two.
        EXPECT_NEAR(static_cast<double>(clock.utcNow().secondsSinceEpoch), machineSeconds, 5.0);
        EXPECT_EQ(clock.localNow(), clock.utcNow().plusSeconds(z.offsetMinutes * 60LL));
    }
}

// The sign covers the minutes too: "-09:30" is -(9 * 60 + 30) = -570, not -510.
TEST(UtcOffset, ParsesSignedHoursAndMinutes) {
    const struct {
        const char* text;
        int minutes;
    } accepted[] = {{"+00:00", 0}, {"-00:00", 0}, {"+05:30", 330}, {"-03:00", -180},
                    {"+14:00", 840}, {"-14:59", -899}, {"+00:45", 45}, {"-09:30", -570}};
    for (const auto& c : accepted) {
        EXPECT_EQ(Clock::parseOffset(c.text), std::optional<int>(c.minutes)) << c.text;
    }
}

// Offsets end at 14:59 on either side, so 15:00 is refused with both signs. "+-5:30" and "+05:+3"
// have the right length but a sign in place of a digit, which a lenient number reader would let
// through.
TEST(UtcOffset, RejectsAnyOtherShape) {
    const char* rejected[] = {
        "",        "+15:00",  "-15:00", "+14:60", "+05:60", "05:30",     "+5:30",
        "+05:3",   "+0530",   "+05-30", "UTC",    "Z",      "+05:30:00", "+ab:cd",
        "+05:30 ", " +05:30", "++5:30", "+-5:30", "+05:+3", "*05:30",
    };
    for (const char* text : rejected) {
        EXPECT_FALSE(Clock::parseOffset(text)) << '"' << text << '"';
    }
}

// ---- Culture date text ------------------------------------------------------

TEST(CultureNames, KnownCulturesOnlyWithTheirUsualSpelling) {
    // The order is part of the check, as vectors compare element by element.
    const std::vector<std::string> expected{"en-US", "de-DE", "en-GB", "fr-FR"};
    EXPECT_EQ(Culture::names(), expected);
    for (const std::string& name : Culture::names()) {
        const auto found = Culture::byName(name);
        ASSERT_TRUE(found) << name;
        EXPECT_EQ(found->name(), name);
    }
    // Names match exactly: case, separator and trailing spaces all count, and a bare language does
    // not fall back to one of its cultures.
    for (const char* unknown : {"en-us", "EN-US", "de", "de_DE", "en-US ", "", "ja-JP"}) {
        EXPECT_FALSE(Culture::byName(unknown)) << '"' << unknown << '"';
    }
    EXPECT_EQ(Culture{}.name(), Culture::kDefault);
}

TEST(CultureText, WritesEachCulturesShapeAndReadsItBack) {
    // The US rows cover the turns of the 12-hour clock: hour 0 is written as 12 AM, hour 12 as 12
    // PM and hour 13 as 1 PM. Month, day and hour are unpadded there, while the year keeps four
    // digits.
    const struct {
        const char* culture;
        DateTime t;
        const char* text;
    } cases[] = {
        {"en-US", at(2026, 12, 22, 19, 5, 9), "12/22/2026 7:05:09 PM"},
        {"en-US", at(2026, 1, 2, 0, 0, 0), "1/2/2026 12:00:00 AM"},
        {"en-US", at(2026, 1, 2, 12, 30, 0), "1/2/2026 12:30:00 PM"},
        {"en-US", at(2026, 1, 2, 0, 59, 59), "1/2/2026 12:59:59 AM"},
        {"en-US", at(2026, 1, 2, 1, 0, 0), "1/2/2026 1:00:00 AM"},
        {"en-US", at(2026, 1, 2, 11, 59, 59), "1/2/2026 11:59:59 AM"},
        {"en-US", at(2026, 1, 2, 13, 0, 0), "1/2/2026 1:00:00 PM"},
        {"en-US", at(2026, 1, 2, 23, 59, 59), "1/2/2026 11:59:59 PM"},
        {"en-US", at(5, 3, 7, 1, 2, 3), "3/7/0005 1:02:03 AM"},
        {"de-DE", at(2026, 12, 22, 19, 5, 9), "22.12.2026 19:05:09"},
        {"de-DE", at(2026, 1, 2, 0, 0, 0), "02.01.2026 00:00:00"},
        {"de-DE", at(2024, 2, 29, 7, 8, 9), "29.02.2024 07:08:09"},
        {"en-GB", at(2026, 12, 22, 19, 5, 9), "22/12/2026 19:05:09"},
        {"en-GB", at(2026, 1, 2, 12, 30, 0), "02/01/2026 12:30:00"},
        {"fr-FR", at(2026, 12, 22, 19, 5, 9), "22/12/2026 19:05:09"},
        {"fr-FR", at(2026, 3, 4, 23, 59, 59), "04/03/2026 23:59:59"},
    };
    for (const auto& c : cases) {
        const Culture cu = culture(c.culture);
        EXPECT_EQ(cu.format(c.t), c.text) << c.culture;
        EXPECT_EQ(isoOrNone(cu.parse(c.text)), c.t.iso()) << c.culture << " \"" << c.text << '"';
    }
}

TEST(CultureText, RoundTripsAwkwardInstantsInEveryCulture) {
    const DateTime instants[] = {
        at(2026, 1, 1, 0, 0, 0),        // midnight
        at(2026, 1, 1, 12, 0, 0),       // noon
        at(2026, 1, 1, 23, 59, 59),
        at(2024, 2, 29, 0, 0, 0),       // leap days
        at(2024, 2, 29, 12, 0, 1),
        at(2000, 2, 29, 23, 59, 59),
        at(2025, 12, 31, 23, 59, 59),   // either side of New Year
        at(2026, 1, 1, 0, 0, 1),
        at(2026, 9, 9, 9, 9, 9),        // single digits everywhere
        at(2026, 10, 10, 10, 10, 10),   // double digits everywhere
        at(2026, 11, 30, 11, 59, 59),
        at(1969, 12, 31, 23, 59, 59),   // before 1970
        at(1, 1, 1, 0, 0, 0),           // the calendar's ends
        at(9999, 12, 31, 23, 59, 59),
    };
    // Walks the list of names, so a culture added to it is tested here without further changes.
    for (const std::string& name : Culture::names()) {
        const Culture cu = culture(name);
        for (const DateTime& t : instants) {
            const std::string text = cu.format(t);
            EXPECT_EQ(isoOrNone(cu.parse(text)), t.iso()) << name << " \"" << text << '"';
        }
    }
}

// Reading is wider than writing here: this instant is written as "1/2/2026 7:05:09 AM", yet either
// width is accepted for month, day and hour, each independently of the others. The German list
// below shows that other cultures insist on two digits.
TEST(CultureText, UsAlsoReadsTwoDigitMonthDayAndHour) {
    const Culture us = culture("en-US");
    const DateTime expected = at(2026, 1, 2, 7, 5, 9);
    for (const char* text : {"01/02/2026 07:05:09 AM", "1/02/2026 7:05:09 AM", "01/2/2026 07:05:09 AM"}) {
        EXPECT_EQ(isoOrNone(us.parse(text)), expected.iso()) << text;
    }
}

TEST(CultureText, RejectsTextInAnyOtherShape) {
    // Many entries differ from a valid text in a single detail, so each pins down one rule. Some
    // are valid elsewhere: "22/12/2026 19:05:09" is correct in en-GB and fr-FR but must not be
    // read as en-US.
    const struct {
        const char* culture;
        std::vector<std::string> texts;
    } cases[] = {
        {"en-US",
         {
             "",
             "12/22/2026",
             "12/22/2026 7:05:09",            // no AM/PM
             "12/22/2026 19:05:09",
             "12/22/2026 19:05:09 PM",
             "12/22/2026 13:05:09 PM",
             "12/22/2026 0:05:09 AM",
             "12/22/2026 00:05:09 AM",
             "12/22/2026 7:05:09 pm",
             "12/22/2026 7:05:09 Pm",
             "12/22/2026 7:05:09 P",
             "12/22/2026 7:05:09PM",
             "12/22/2026 7:05:09 PM ",
             "12/22/2026 7:05:09 PMX",
             "12/22/2026 7:05:09  PM",
             "12/22/2026  7:05:09 PM",
             "12/22/2026 7:5:09 PM",
             "12/22/2026 7:05:9 PM",
             "12/22/2026 7:60:09 PM",
             "12/22/2026 7:05:60 PM",
             "12/22/26 7:05:09 PM",
             "12/22/02026 7:05:09 PM",
             "012/22/2026 7:05:09 PM",
             "12/022/2026 7:05:09 PM",
             "12/22/0000 7:05:09 PM",
             "-1/22/2026 7:05:09 PM",
             "+1/22/2026 7:05:09 PM",
             " 12/22/2026 7:05:09 PM",
             "12.22.2026 7:05:09 PM",
             "12/22/2026T7:05:09 PM",
             "2/30/2026 1:00:00 AM",         // no such day
             "2/29/2026 1:00:00 AM",         // not a leap year
             "2/29/2100 1:00:00 AM",
             "4/31/2026 1:00:00 AM",
             "13/1/2026 1:00:00 AM",
             "0/1/2026 1:00:00 AM",
             "1/0/2026 1:00:00 AM",
             "22.12.2026 19:05:09",          // other cultures' text
             "22/12/2026 19:05:09",
             "02/01/2026 00:00:00",
             "2026-12-22T19:05:09",
         }},
        {"de-DE",
         {
             "",
             "22.12.2026",
             "22.12.2026 7:05:09",           // hour must be two digits
             "2.01.2026 00:00:00",
             "02.1.2026 00:00:00",
             "22.12.2026 19:05:09 PM",       // no AM/PM in a 24-hour culture
             "22.12.2026 07:05:09 AM",
             "22.12.2026 19:05:09 ",
             "22.12.2026  19:05:09",
             "22.12.2026 24:00:00",
             "22.12.2026 19:60:00",
             "22.12.2026 19:05:60",
             "22.12.26 19:05:09",
             "30.02.2026 00:00:00",
             "29.02.2026 00:00:00",
             "29.02.1900 00:00:00",
             "31.04.2026 00:00:00",
             "00.01.2026 00:00:00",
             "01.13.2026 00:00:00",
             "01.01.0000 00:00:00",
             "22/12/2026 19:05:09",          // other cultures' text
             "12/22/2026 7:05:09 PM",
             "22.12.2026T19:05:09",
         }},
        {"en-GB",
         {
             "22.12.2026 19:05:09",
             "12/22/2026 7:05:09 PM",
             "2/1/2026 00:00:00",
             "02/01/2026 0:00:00",
             "02/01/2026 12:00:00 PM",
             "31/04/2026 00:00:00",
             "29/02/2026 00:00:00",
             "22/12/2026 19:05:09x",
         }},
        {"fr-FR",
         {
             "22.12.2026 19:05:09",
             "12/22/2026 7:05:09 PM",
             "2/01/2026 00:00:00",
             "30/02/2024 00:00:00",
             "22/12/2026 19:05",
             "22/12/2026 19h05:09",
         }},
    };
    for (const auto& c : cases) {
        const Culture cu = culture(c.culture);
        for (const std::string& text : c.texts) {
            // Kept in a variable so that a wrongly accepted text can report which date it was
            // taken for.
            const auto read = cu.parse(text);
            EXPECT_FALSE(read) << c.culture << " \"" << text << "\" read as " << isoOrNone(read);
        }
    }
}

TEST(CultureText, EveryCutOffTextIsRejected) {
    // A save file cut short mid-write must read as a missing date, not as an
    // earlier one or a crash.
    const DateTime t = at(2026, 12, 22, 19, 5, 9);
    for (const std::string& name : Culture::names()) {
        const Culture cu = culture(name);
        const std::string full = cu.format(t);
        // Tries each shorter length from empty up to one character missing. The last cuts matter
        // most: "22.12.2026 19:05:0" would pass for another second if one digit were enough, and a
        // US text without its final M must not count as afternoon.
        for (std::size_t length = 0; length < full.size(); ++length) {
            const std::string cut = full.substr(0, length);
            EXPECT_FALSE(cu.parse(cut)) << name << " \"" << cut << '"';
        }
    }
}

}  // namespace
}  // namespace busrun
