#pragma once
// The one log sink of the game: plain lines, kept in memory so tools and
// tests can read what was logged, and optionally echoed to a stream.

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace busrun {

class Log {
public:
    void line(std::string text);

    // Lines logged since the previous call of takeNew().
    std::vector<std::string> takeNew();
    const std::vector<std::string>& all() const { return lines_; }

    // Where lines are echoed as they arrive; nullptr for none.
    void echoTo(std::ostream* out) { echo_ = out; }

private:
    std::vector<std::string> lines_;
    std::size_t readUpTo_ = 0;
    std::ostream* echo_ = nullptr;
};

}  // namespace busrun
