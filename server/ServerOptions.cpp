/*
 * Turns the command line into ServerOptions, starting from the defaults given, so an option left
 * out keeps its default. The loop takes --help and --reset-token alone and pairs other options
 * with the argument after them. The first error ends the reading, and the options come back half
 * filled, so a caller has to look at help and error before using them.
 */
#include "server/ServerOptions.h"

#include <string>


namespace busrun::liveops {
namespace {

// Leaves into as it was on failure. stod throws when there is no number or it is out of range, and
// both become false.
bool readNumber(const std::string& text, double& into) {
    try {
        std::size_t used = 0;
        const double v = std::stod(text, &used);
        // used counts the characters read: "80x" stops at 2 of 3 and is refused.
        if (used != text.size() || v < 0) return false;
        into = v;
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

std::string serverUsage() {
    return "usage: busrun-liveops --data-dir DIR [--port PORT] [--bind ADDRESS] [--console-dir DIR]\n"
           "                      [--assets-dir DIR] [--rate PER_SECOND] [--burst CALLS] [--max-streams N]\n"
           "                      [--reset-token]\n"
           "  --data-dir DIR      the server's state: liveops.sqlite and pictures/ (made at first start)\n"
           "  --port PORT         the port to listen on (default 8787; 0 picks a free one)\n"
           "  --bind ADDRESS      the address to listen on (default 127.0.0.1; TLS belongs to a reverse proxy)\n"
           "  --console-dir DIR   the console's page and files (default: server/console of the source tree)\n"
           "  --assets-dir DIR    the game's assets: the first start's values and pictures, the bus store\n"
           "  --rate, --burst     each device's calls: refilled per second, and at most at once (default 5, 120)\n"
           "  --max-streams N     open message streams at most (default 200)\n"
           "  --reset-token       print a new operator token, forget the old one, and serve\n";
}

ServerOptionsRead readServerOptions(const std::vector<std::string>& arguments, const ServerOptions& defaults) {
    ServerOptionsRead read{defaults, {}, false};
    ServerOptions& o = read.options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--help" || a == "-h") {
            read.help = true;
            return read;
        }
        if (a == "--reset-token") {
            o.resetToken = true;
            continue;
        }
        if (i + 1 >= arguments.size()) {
            // A last argument without a value gets a message by its look: "--port" wants a value,
            // "port" is unknown.
            read.error = a.rfind("--", 0) == 0 ? a + " wants a value" : "unknown argument " + a;
            return read;
        }
        // Moves i onto the value, so the loop's own step reaches the next option.
        const std::string& v = arguments[++i];
        double number = 0;
        if (a == "--port") {
            // A fraction is refused because the cast changes it: 80.5 becomes 80.
            if (!readNumber(v, number) || number > 65535 || number != static_cast<int>(number)) read.error = "--port wants 0 to 65535";
            o.port = static_cast<int>(number);
        } else if (a == "--bind") {
            o.bind = v;
        } else if (a == "--data-dir") {
            o.dataDir = v;
        } else if (a == "--console-dir") {
            o.consoleDir = v;
        } else if (a == "--assets-dir") {
            o.assetsDir = v;
        } else if (a == "--rate") {
            // At 0 a bucket would never refill, and a device would be turned away once its burst
            // was spent.
            if (!readNumber(v, o.ratePerSecond) || o.ratePerSecond <= 0) read.error = "--rate wants a number above 0";
        } else if (a == "--burst") {
            // RateLimiter::take needs one whole token, so a burst below 1 would let no call
            // through.
            if (!readNumber(v, o.rateBurst) || o.rateBurst < 1) read.error = "--burst wants a number, 1 or more";
        } else if (a == "--max-streams") {
            if (!readNumber(v, number) || number < 1) read.error = "--max-streams wants a number, 1 or more";
            o.maxStreams = static_cast<std::size_t>(number);
        } else {
            read.error = "unknown argument " + a;
        }
        if (!read.error.empty()) return read;
    }
    // Asked after the loop, so the options may come in any order.
    if (o.dataDir.empty()) read.error = "--data-dir is needed";
    return read;
}

}  // namespace busrun::liveops
