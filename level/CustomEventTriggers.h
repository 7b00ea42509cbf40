#pragma once
// Hooks the scene data wires to an object's life: each event is raised when
// its moment comes, if the scene gave it any listener.

#include "platform/Event.h"
#include "platform/Reflect.h"

namespace busrun {

class CustomEventTriggers : public Behaviour<CustomEventTriggers> {
public:
    static constexpr const char* kClassName = "CustomEventTriggers";

    Event<> OnAwakeEvent;
    Event<> OnStartEvent;
    Event<> OnEnableEvent;
    Event<> OnDisableEvent;

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;

    // How many listen to each event, for tools.
    int awakeListeners() const { return static_cast<int>(OnAwakeEvent.subscriberCount()); }
    int startListeners() const { return static_cast<int>(OnStartEvent.subscriberCount()); }
    int enableListeners() const { return static_cast<int>(OnEnableEvent.subscriberCount()); }
    int disableListeners() const { return static_cast<int>(OnDisableEvent.subscriberCount()); }

    static void describe(Describe<CustomEventTriggers>& d);
};

}  // namespace busrun
