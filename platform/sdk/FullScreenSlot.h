#pragma once
// The device's screen as the ad networks share it: one full-screen ad at a
// time, whichever network shows it. A network takes the slot when its ad
// goes on screen and frees it when the ad leaves; while the slot is taken,
// every network refuses to show another full-screen ad (a show failure, as
// on a device).

namespace busrun {

class FullScreenSlot {
public:
    bool taken() const { return holder_ != nullptr; }
    bool takenBy(const void* network) const { return holder_ == network; }
    void take(const void* network) { holder_ = network; }
    // Only the holder frees it.
    void release(const void* network) {
        if (holder_ == network) holder_ = nullptr;
    }

private:
    const void* holder_ = nullptr;
};

}  // namespace busrun
