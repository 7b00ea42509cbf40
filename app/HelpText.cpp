/*
 * Builds the printed help by filling lines greedily, word by word, with each term on its own line
 * above its indented meaning.
 */
#include "app/HelpText.h"

#include <sstream>

namespace busrun {

std::string wrapped(const std::string& text, std::size_t indent, std::size_t width) {
    std::istringstream words(text);
    std::string out, line, word;
    const std::string margin(indent, ' ');
    while (words >> word) {
        // The 1 is the joining space. A word too long for width is kept whole on its own line.
        if (!line.empty() && margin.size() + line.size() + 1 + word.size() > width) {
            out += margin + line + '\n';
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) out += margin + line + '\n';
    return out;
}

std::string helpEntry(const std::string& term, const std::string& meaning) {
    return std::string(kHelpTermIndent, ' ') + term + '\n' + wrapped(meaning, kHelpTextIndent);
}

}  // namespace busrun
