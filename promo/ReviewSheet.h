#pragma once
// The store's review sheet as the desktop draws it: a long-lived screen that
// shows while the store's review interface has its sheet up, with the stars
// the player has chosen. Its buttons choose the stars, send them, or put the
// sheet away; what the player does goes to the store, not to the game.

#include <vector>

#include "platform/Reflect.h"
#include "platform/Ref.h"

namespace busrun {

class ReviewSheet : public Behaviour<ReviewSheet> {
public:
    static constexpr const char* kClassName = "ReviewSheet";
    static inline Ref<ReviewSheet> instance;

    // Scene data: the sheet's panel and the filled look of each star.
    Ref<Object> panel;
    std::vector<Ref<Object>> starFills;

    void ChooseStars(int stars);
    void Submit();
    void NotNow();

    void awake() override;
    void update() override;

    static void describe(Describe<ReviewSheet>& d);

private:
    bool first_ = false;
};

}  // namespace busrun
