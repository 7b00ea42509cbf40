/*
 * Accepts only http and https addresses; each accepted one is recorded and logged before the
 * opener, if one is set, gets it.
 */
#include "platform/Links.h"

#include <algorithm>
#include <cctype>

#include "platform/Log.h"

namespace busrun {
namespace {

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char p, char t) { return std::tolower(static_cast<unsigned char>(t)) == p; });
}

}  // namespace

bool Links::isWebLink(const std::string& url) {
    const bool web = startsWithNoCase(url, "https://") || startsWithNoCase(url, "http://");
    // Control characters and spaces have no place in a link we hand on.
    const bool clean = std::none_of(url.begin(), url.end(),
                                    [](char c) { return std::iscntrl(static_cast<unsigned char>(c)) || c == ' '; });
    return web && clean && url.find("://") + 3 < url.size();
}

bool Links::open(const std::string& url, Log& log) {
    if (!isWebLink(url)) {
        log.line("Link refused (not an http or https address).");
        return false;
    }
    opened_.push_back(url);
    log.line("Opening " + url);
    if (opener_) opener_(url);
    return true;
}

}  // namespace busrun
