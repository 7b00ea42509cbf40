#pragma once
// Continuations of the services' asynchronous calls that need no network:
// posted now, run at the next frame's service update, so that no answer ever
// comes inside the call that asked for it.

#include <functional>
#include <utility>
#include <vector>

namespace busrun {

class MainThreadQueue {
public:
    void post(std::function<void()> call) { calls_.push_back(std::move(call)); }

    // Runs what was posted before; what those calls post waits for the next run.
    void run() {
        std::vector<std::function<void()>> due = std::move(calls_);
        calls_.clear();
        for (auto& call : due) call();
    }

    bool empty() const { return calls_.empty(); }

private:
    std::vector<std::function<void()>> calls_;
};

}  // namespace busrun
