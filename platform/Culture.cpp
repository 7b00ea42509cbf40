/*
 * Turns a DateTime into a culture's date text and back, driven by one table of styles. A Culture
 * copies its row into its own fields, and format() and parse() both follow those fields, so a
 * change to the layout in one needs the same change in the other. Parsing runs in two stages:
 * Scanner checks the shape of the text from left to right, then realDate() rejects dates the
 * calendar does not have.
 */
#include "platform/Culture.h"

#include <array>
#include <string_view>

namespace busrun {
namespace {

// How each culture the game knows writes a date and time.
struct Style {
    const char* name;
    bool dayFirst;
    char dateSeparator;
    bool twelveHour;
    bool padDayMonth;
};

// Culture::names() lists the cultures in this order, and kDefault must keep a row here.
constexpr std::array kStyles{
    Style{"en-US", false, '/', true, false},
    Style{"de-DE", true, '.', false, true},
    Style{"en-GB", true, '/', false, true},
    Style{"fr-FR", true, '/', false, true},
};

constexpr int kYearDigits = 4;
constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;
constexpr int kHoursPerHalfDay = 12;
constexpr std::string_view kMorning = "AM";
constexpr std::string_view kAfternoon = "PM";

// The match is exact, including case, so "en-us" finds nothing. The pointer leads into the
// constant table and stays valid.
const Style* findStyle(std::string_view name) {
    for (const Style& style : kStyles) {
        if (name == style.name) return &style;
    }
    return nullptr;
}

// Midnight and noon are both 12 on a twelve-hour clock, never 0.
int hourOnTwelveHourDial(int hour) {
    // Hour 0 gives 12, 12 gives 12 and 19 gives 7.
    const int dial = hour % kHoursPerHalfDay;
    return dial == 0 ? kHoursPerHalfDay : dial;
}

void appendNumber(std::string& out, int value, int minDigits) {
    const std::string digits = std::to_string(value);
    // minDigits is only a minimum: 5 at two digits becomes "05", while a longer number is written
    // whole.
    const int padding = minDigits - static_cast<int>(digits.size());
    if (padding > 0) out.append(static_cast<std::size_t>(padding), '0');
    out += digits;
}

// Reads a saved date text left to right; every step checks the length
// first, so a cut-off or garbled text simply fails.
class Scanner {
public:
    // Only a view is kept, so the text must outlive the scanner.
    explicit Scanner(std::string_view text) : text_(text) {}

    // Takes at most maxDigits digits and leaves the rest for the next step: in "123/1/2026" it
    // reads 12, and the separator check then fails on the 3. The small limits used by parse() also
    // keep value from overflowing. A failed read does not move back, so the caller has to give up.
    bool number(int minDigits, int maxDigits, int& value) {
        int digits = 0;
        value = 0;
        while (digits < maxDigits && pos_ < text_.size() && isDigit(text_[pos_])) {
            value = value * 10 + (text_[pos_] - '0');
            ++pos_;
            ++digits;
        }
        return digits >= minDigits;
    }

    bool literal(char c) {
        if (pos_ >= text_.size() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }

    bool word(std::string_view w) {
        // pos_ never passes the end of the text, so substr() cannot throw; near the end it yields
        // a shorter piece that does not match. A mismatch leaves pos_ alone, which lets parse()
        // try PM after AM.
        if (text_.substr(pos_, w.size()) != w) return false;
        pos_ += w.size();
        return true;
    }

    bool atEnd() const { return pos_ == text_.size(); }

private:
    // Plain ASCII digits only: no signs, spaces or locale digits slip through.
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    std::string_view text_;
    std::size_t pos_ = 0;
};

bool sameCivil(const DateTime::Civil& a, const DateTime::Civil& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
           a.minute == b.minute && a.second == b.second;
}

// The calendar carries impossible fields over (February 30 becomes March 2,
// minute 60 the next hour), so a date is real exactly when it survives the
// trip through the calendar unchanged.
std::optional<DateTime> realDate(const DateTime::Civil& c) {
    // Four digits can still spell year 0000, which is refused here.
    if (c.year < kFirstYear || c.year > kLastYear) return std::nullopt;
    const DateTime t = DateTime::fromCivil(c.year, c.month, c.day, c.hour, c.minute, c.second);
    if (!sameCivil(t.civil(), c)) return std::nullopt;
    return t;
}

}  // namespace

Culture::Culture(const char* name) {
    // Only called with a known name; the default culture covers a slip.
    const Style* style = findStyle(name);
    // This second lookup is not checked, so it relies on the default culture being in the table.
    if (style == nullptr) style = findStyle(kDefault);
    name_ = style->name;
    order_ = style->dayFirst ? Order::DayMonthYear : Order::MonthDayYear;
    dateSeparator_ = style->dateSeparator;
    twelveHour_ = style->twelveHour;
    padDayMonth_ = style->padDayMonth;
}

std::optional<Culture> Culture::byName(const std::string& name) {
    const Style* style = findStyle(name);
    if (style == nullptr) return std::nullopt;
    return Culture(style->name);
}

std::vector<std::string> Culture::names() {
    std::vector<std::string> all;
    all.reserve(kStyles.size());
    for (const Style& style : kStyles) all.emplace_back(style.name);
    return all;
}

std::string Culture::format(DateTime t) const {
    const DateTime::Civil c = t.civil();
    const bool dayFirst = order_ == Order::DayMonthYear;
    const int dayMonthDigits = padDayMonth_ ? 2 : 1;
    // Twelve-hour cultures write "7:05:09 PM", twenty-four-hour ones "19:05:09".
    const int hourDigits = twelveHour_ ? 1 : 2;
    const int hour = twelveHour_ ? hourOnTwelveHourDial(c.hour) : c.hour;

    std::string out;
    // For 22 December, day-first cultures write 22 and then 12, the others 12 and then 22.
    appendNumber(out, dayFirst ? c.day : c.month, dayMonthDigits);
    out += dateSeparator_;
    appendNumber(out, dayFirst ? c.month : c.day, dayMonthDigits);
    out += dateSeparator_;
    appendNumber(out, c.year, kYearDigits);
    out += ' ';
    appendNumber(out, hour, hourDigits);
    out += ':';
    appendNumber(out, c.minute, 2);
    out += ':';
    appendNumber(out, c.second, 2);
    if (twelveHour_) {
        out += ' ';
        out += c.hour < kHoursPerHalfDay ? kMorning : kAfternoon;
    }
    return out;
}

std::optional<DateTime> Culture::parse(const std::string& text) const {
    Scanner in(text);
    const int dayMonthMin = padDayMonth_ ? 2 : 1;
    const int hourMin = twelveHour_ ? 1 : 2;

    int first = 0, second = 0, year = 0;
    // The && chain stops at the first failed step, so no later step reads from a wrong position.
    const bool dateRead = in.number(dayMonthMin, 2, first) && in.literal(dateSeparator_) &&
                          in.number(dayMonthMin, 2, second) && in.literal(dateSeparator_) &&
                          in.number(kYearDigits, kYearDigits, year);
    if (!dateRead || !in.literal(' ')) return std::nullopt;

    int hour = 0, minute = 0, sec = 0;
    const bool timeRead = in.number(hourMin, 2, hour) && in.literal(':') && in.number(2, 2, minute) &&
                          in.literal(':') && in.number(2, 2, sec);
    if (!timeRead) return std::nullopt;

    if (twelveHour_) {
        if (!in.literal(' ')) return std::nullopt;
        const bool morning = in.word(kMorning);
        if (!morning && !in.word(kAfternoon)) return std::nullopt;
        // Needed before the conversion below, which would otherwise turn 0 AM into hour 0 and 13
        // PM into hour 13, both of which realDate() accepts.
        if (hour < 1 || hour > kHoursPerHalfDay) return std::nullopt;
        // The remainder makes 12 count as 0 before the half day is added: 12 AM gives 0, 12 PM
        // gives 12 and 7 PM gives 19.
        hour = hour % kHoursPerHalfDay + (morning ? 0 : kHoursPerHalfDay);
    }
    // Anything left over, even a trailing space, makes the whole text invalid.
    if (!in.atEnd()) return std::nullopt;

    const bool dayFirst = order_ == Order::DayMonthYear;
    // Without this swap, 03/04/2026 would mean the same day in en-US, where it is March 4, as in
    // en-GB, where it is 3 April.
    const int day = dayFirst ? first : second;
    const int month = dayFirst ? second : first;
    return realDate({year, month, day, hour, minute, sec});
}

}  // namespace busrun
