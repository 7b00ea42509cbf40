#pragma once
// Outbound links (store pages, the privacy policy). Only http and https
// links are opened; anything else is refused with a log line, so that a
// link from a remote document can never start a program or open a file.
// The window installs an opener that hands the link to the desktop's
// browser; without one (headless runs) links are only recorded.

#include <functional>
#include <string>
#include <vector>

namespace busrun {

class Log;

class Links {
public:
    using Opener = std::function<void(const std::string& url)>;

    static bool isWebLink(const std::string& url);

    // Returns whether the link was accepted.
    bool open(const std::string& url, Log& log);
    void setOpener(Opener opener) { opener_ = std::move(opener); }
    const std::vector<std::string>& opened() const { return opened_; }

private:
    Opener opener_;
    std::vector<std::string> opened_;
};

}  // namespace busrun
