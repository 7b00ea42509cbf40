#pragma once
// Shows the wallet on a success panel whenever it comes up.

#include "platform/Reflect.h"
#include "platform/ui/Text.h"

namespace busrun {

class Onsuccess : public Behaviour<Onsuccess> {
public:
    static constexpr const char* kClassName = "Onsuccess";

    Ref<Text> T;

    void onEnable() override;

    static void describe(Describe<Onsuccess>& d) { d.field("T", &Onsuccess::T); }
};

}  // namespace busrun
