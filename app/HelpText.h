#pragma once
// The help the game prints: a term and what it means, the meaning wrapped
// under the term.

#include <cstddef>
#include <string>

namespace busrun {

constexpr std::size_t kHelpWidth = 80;
constexpr std::size_t kHelpTermIndent = 2;
constexpr std::size_t kHelpTextIndent = 6;

// The words of text in lines of at most width characters, each line
// indented by indent spaces and ended by a newline.
std::string wrapped(const std::string& text, std::size_t indent, std::size_t width = kHelpWidth);

// "  TERM\n      meaning ...\n".
std::string helpEntry(const std::string& term, const std::string& meaning);

}  // namespace busrun
