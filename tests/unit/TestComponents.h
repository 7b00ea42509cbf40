/*
 * Recorder appends an entry to a caller's Journal for each callback it overrides, so recorders
 * sharing one journal show the order of calls across them, and count tallies equal entries. Plain
 * overrides no callback and exposes one field through describe.
 */
#pragma once
// Small components that record what the runtime does to them.

#include <string>
#include <vector>

#include "platform/Reflect.h"
#include "platform/Runtime.h"

namespace busrun::testing {

using Journal = std::vector<std::string>;

class Recorder : public Behaviour<Recorder> {
public:
    static constexpr const char* kClassName = "Recorder";
    // Not owned: it must outlive the recorder, whose onDestroy still writes to it. While null,
    // nothing is recorded.
    Journal* journal = nullptr;
    std::string id = "r";

    Recorder() = default;
    Recorder(Journal* j, std::string name) : journal(j), id(std::move(name)) {}

    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixed"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void Ping() { note("ping"); }

    static void describe(Describe<Recorder>& d) { d.field("id", &Recorder::id).operation("Ping", &Recorder::Ping); }

private:
    // With id "a", awake() adds "a:awake".
    void note(const char* what) {
        if (journal) journal->push_back(id + ":" + what);
    }
};

// A component with no life-cycle behaviour of its own.
class Plain : public Behaviour<Plain> {
public:
    static constexpr const char* kClassName = "Plain";
    int value = 0;
    static void describe(Describe<Plain>& d) { d.field("value", &Plain::value); }
};

// Counts journal entries equal to what.
inline long count(const Journal& j, const std::string& what) {
    // Entries must match whole, id included: "update" does not count "r:update".
    long n = 0;
    for (auto& e : j) n += e == what;
    return n;
}

}  // namespace busrun::testing
