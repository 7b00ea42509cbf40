#pragma once
// The game's own analytics events, sent to the analytics service from any
// scene: no start needed. A failure to send is logged and play goes on.

#include <string>

namespace busrun {

class Runtime;

class CustomAnalytics {
public:
    // Spaces in the name become underscores; the event has no parameters.
    static void logDesignEvent(Runtime& runtime, const std::string& eventName);

private:
    // Set as the class is first used, never cleared.
    static inline bool canSend_ = true;
};

}  // namespace busrun
