#pragma once
// A source of remote values that a test run controls in place of a server:
// the values every fetch from now on brings, and how those fetches end.
// Once a run asks for it, the remote configuration service fetches from it
// instead of the services address or the embedded document.

#include <map>
#include <string>

namespace busrun {

struct ScriptedConfigSource {
    enum class Outcome {
        Ok,         // the values arrive
        Fails,      // a connection error
        Throttled,  // the source asks to wait throttleSeconds
        Pending,    // the fetch never ends
        Canceled,   // the fetch ends as canceled
    };

    std::map<std::string, std::string> values;
    Outcome outcome = Outcome::Ok;
    int throttleSeconds = 0;
};

}  // namespace busrun
