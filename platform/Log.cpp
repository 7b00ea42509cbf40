/*
 * Appends lines to one list; readUpTo_ is the index of the first that takeNew() has not returned.
 */
#include "platform/Log.h"

#include <ostream>

namespace busrun {

void Log::line(std::string text) {
    // Echoed before the move below gives text away.
    if (echo_) *echo_ << text << '\n';
    lines_.push_back(std::move(text));
}

std::vector<std::string> Log::takeNew() {
    std::vector<std::string> fresh(lines_.begin() + static_cast<std::ptrdiff_t>(readUpTo_), lines_.end());
    readUpTo_ = lines_.size();
    return fresh;
}

}  // namespace busrun
