#pragma once
// What a rewarded video asked for through the ad facade pays. The facade
// knows only the video's code (move on, revive, menu coins); the screen that
// pays for it, the level or the menu, registers a receiver for the code
// while it exists, so the ad layer never reaches up into either.

#include <functional>
#include <map>
#include <utility>

namespace busrun {

class RewardReceivers {
public:
    using Receiver = std::function<void()>;

    // The receiver of the code from now on, in place of any before.
    static void set(int code, const void* owner, Receiver receiver) {
        table()[code] = {owner, std::move(receiver)};
    }
    // Takes back whatever the owner registered.
    static void clear(const void* owner) {
        std::erase_if(table(), [owner](const auto& entry) { return entry.second.owner == owner; });
    }
    // Pays the code; false when nobody receives it now.
    static bool pay(int code) {
        const auto it = table().find(code);
        if (it == table().end() || !it->second.receiver) return false;
        // A copy: paying may take the receiver back.
        const Receiver receiver = it->second.receiver;
        receiver();
        return true;
    }

private:
    struct Entry {
        const void* owner = nullptr;
        Receiver receiver;
    };
    static std::map<int, Entry>& table() {
        static std::map<int, Entry> entries;
        return entries;
    }
};

}  // namespace busrun
