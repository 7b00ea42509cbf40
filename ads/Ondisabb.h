#pragma once
// Brings another object up whenever this one shows.

#include "platform/Reflect.h"

namespace busrun {

class Ondisabb : public Behaviour<Ondisabb> {
public:
    static constexpr const char* kClassName = "Ondisabb";

    Ref<Object> P;

    void onEnable() override {
        setActive(P, true);
    }

    static void describe(Describe<Ondisabb>& d) { d.field("P", &Ondisabb::P); }
};

}  // namespace busrun
