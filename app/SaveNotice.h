#pragma once
// A strip across the top of every screen while the player's progress cannot
// be saved, with the reason; it goes as soon as a save works again. It lives
// in the long-lived scene, so the menu and every level show it, above the
// scene's own screens, and it takes no clicks.

#include <string>

#include "platform/Reflect.h"

namespace busrun {

class Runtime;
class Text;

class SaveNotice : public Behaviour<SaveNotice> {
public:
    static constexpr const char* kClassName = "SaveNotice";
    static constexpr const char* kObjectName = "SaveNotice";
    static constexpr const char* kStripName = "Strip";
    static constexpr const char* kHeadline = "Your progress cannot be saved";

    // The notice for the runtime's saved settings, made once.
    static void create(Runtime& runtime);

    void update() override;

    static void describe(Describe<SaveNotice>& d) { d.field("shown", &SaveNotice::shown); }

    // The problem on the strip now; empty while it is down.
    std::string shown;
};

}  // namespace busrun
