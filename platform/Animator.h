#pragma once
// An animation state machine reduced to what the game drives: named bool
// parameters and one-shot triggers. The frontend picks the clip from them.

#include <map>
#include <set>
#include <string>

#include "platform/Reflect.h"

namespace busrun {

class Animator : public Behaviour<Animator> {
public:
    static constexpr const char* kClassName = "Animator";
    std::map<std::string, bool> bools;
    std::set<std::string> triggers;
    float speed = 1;

    void setBool(const std::string& name, bool v) { bools[name] = v; }
    bool getBool(const std::string& name) const {
        auto it = bools.find(name);
        return it != bools.end() && it->second;
    }
    void setTrigger(const std::string& name) { triggers.insert(name); }
    void resetTrigger(const std::string& name) { triggers.erase(name); }

    static void describe(Describe<Animator>& d) {
        d.field("speed", &Animator::speed).field("bools", &Animator::bools)
         .operation("setBool", &Animator::setBool).operation("getBool", &Animator::getBool)
         .operation("setTrigger", &Animator::setTrigger);
    }
};

}  // namespace busrun
