#pragma once
// Multicast events. Handlers may subscribe or unsubscribe, themselves or
// others, while the event is being raised: a raise calls the handlers that
// were subscribed when it began and are still subscribed when their turn
// comes.
//
// A subscriber keeps the Subscription that subscribe() hands back: the
// handler stays on the event exactly as long as that lives (or until it is
// reset). A handler that is meant to go only with the event itself, such as
// one the event's owner puts on its own event, is added with
// subscribeForever(). Either one may outlive the event: a subscription whose
// event is gone does nothing when it ends.

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace busrun {

namespace detail {

// What a subscription needs of its event, whatever the event's arguments.
class Subscribers {
public:
    virtual ~Subscribers() = default;
    virtual void remove(unsigned long long id) = 0;
};

}  // namespace detail

class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::Subscribers> event, unsigned long long id) : event_(std::move(event)), id_(id) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept : event_(std::move(other.event_)), id_(std::exchange(other.id_, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            event_ = std::move(other.event_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    ~Subscription() { reset(); }

    // Takes the handler off its event now.
    void reset() {
        if (id_ == 0) return;
        if (auto event = event_.lock()) event->remove(id_);
        event_.reset();
        id_ = 0;
    }
    // True while the handler is on an event that is still there.
    explicit operator bool() const { return id_ != 0 && !event_.expired(); }

private:
    std::weak_ptr<detail::Subscribers> event_;
    unsigned long long id_ = 0;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription subscribe(Handler h) { return Subscription(core_, core_->add(std::move(h))); }
    void subscribeForever(Handler h) { core_->add(std::move(h)); }

    bool hasSubscribers() const { return !core_->entries.empty(); }
    std::size_t subscriberCount() const { return core_->entries.size(); }

    void raise(Args... args) {
        const auto snapshot = core_->entries;
        for (const auto& e : snapshot)
            if (e->live) e->handler(args...);
    }

private:
    struct Entry {
        unsigned long long id;
        Handler handler;
        bool live;
    };
    struct Core : detail::Subscribers {
        unsigned long long add(Handler h) {
            const unsigned long long id = ++lastId;
            entries.push_back(std::make_shared<Entry>(Entry{id, std::move(h), true}));
            return id;
        }
        void remove(unsigned long long id) override {
            auto it = std::find_if(entries.begin(), entries.end(), [id](auto& e) { return e->id == id; });
            if (it == entries.end()) return;
            (*it)->live = false;
            entries.erase(it);
        }
        std::vector<std::shared_ptr<Entry>> entries;
        unsigned long long lastId = 0;
    };
    std::shared_ptr<Core> core_ = std::make_shared<Core>();
};

}  // namespace busrun
