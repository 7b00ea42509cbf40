#pragma once
// Multicast events. Handlers may subscribe or unsubscribe, themselves or
// others, while the event is being raised: a raise calls the handlers that
// were subscribed when it began and are still subscribed when their turn
// comes.

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace busrun {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Id = unsigned long long;

    Id subscribe(Handler h) {
        const Id id = ++lastId_;
        entries_.push_back(std::make_shared<Entry>(Entry{id, std::move(h), true}));
        return id;
    }
    void unsubscribe(Id id) {
        auto it = std::find_if(entries_.begin(), entries_.end(), [id](auto& e) { return e->id == id; });
        if (it == entries_.end()) return;
        (*it)->live = false;
        entries_.erase(it);
    }
    bool hasSubscribers() const { return !entries_.empty(); }
    std::size_t subscriberCount() const { return entries_.size(); }

    void raise(Args... args) {
        const auto snapshot = entries_;
        for (const auto& e : snapshot)
            if (e->live) e->handler(args...);
    }

private:
    struct Entry {
        Id id;
        Handler handler;
        bool live;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    Id lastId_ = 0;
};

}  // namespace busrun
