#pragma once
// Scrolls the level grid to the part where the player's progress is.

#include <optional>

#include "platform/Reflect.h"
#include "platform/ui/Scrollbar.h"

namespace busrun {

class ScrollChecker : public Behaviour<ScrollChecker> {
public:
    static constexpr const char* kClassName = "ScrollChecker";
    static inline Ref<ScrollChecker> instance;
    // The grid's scroll bar.
    Ref<Scrollbar> rect;

    // The scroll value for a saved progress; nullopt above 30 (left as it is).
    static std::optional<float> valueFor(int levels);

    void ListenerMethod(float value);

    void start() override;

    static void describe(Describe<ScrollChecker>& d);
};

}  // namespace busrun
