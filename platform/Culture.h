#pragma once
// The device culture's default date-and-time text, as saved dates are
// written and read back: date and time to the second, no time zone mark.
//   en-US  "12/22/2026 7:05:09 PM"
//   de-DE  "22.12.2026 19:05:09"
//   en-GB  "22/12/2026 19:05:09"
//   fr-FR  "22/12/2026 19:05:09"

#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"

namespace busrun {

class Culture {
public:
    Culture() : Culture(kDefault) {}
    static constexpr const char* kDefault = "en-US";

    // nullopt for a culture the game does not know.
    static std::optional<Culture> byName(const std::string& name);
    static std::vector<std::string> names();

    const std::string& name() const { return name_; }
    std::string format(DateTime t) const;
    // Accepts exactly what format() writes (single or double digits where
    // the culture does); nullopt for text in any other shape or an
    // impossible date.
    std::optional<DateTime> parse(const std::string& text) const;

private:
    enum class Order { MonthDayYear, DayMonthYear };
    Culture(const char* name);

    std::string name_;
    Order order_ = Order::MonthDayYear;
    char dateSeparator_ = '/';
    bool twelveHour_ = true;
    bool padDayMonth_ = false;
};

}  // namespace busrun
