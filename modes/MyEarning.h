#pragma once
// A coin display: "$" and the wallet. Whatever changes the wallet outside
// the display's own screen asks the latest display to refresh.

#include "platform/Event.h"
#include "platform/Reflect.h"

namespace busrun {

class Text;

class MyEarning : public Behaviour<MyEarning> {
public:
    static constexpr const char* kClassName = "MyEarning";
    static inline Ref<MyEarning> instance;

    Ref<Text> earningText;

    void UpdateCash();

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void describe(Describe<MyEarning>& d);

private:
    Subscription subscription_;
};

}  // namespace busrun
