#include "level/StopProgress.h"

#include <string>

#include "level/LevelRoute.h"
#include "platform/Runtime.h"
#include "platform/ui/Text.h"

namespace busrun {

namespace {

constexpr const char* kMarkerName = "Marker";

bool counts(const LevelRoute* route) { return route && route->inUse(); }

bool markerShows(const Object* stop) {
    const Object* marker = stop ? stop->findChild(kMarkerName) : nullptr;
    return marker && marker->activeSelf();
}

}  // namespace

void StopProgress::update() {
    // The scene is searched only when the route it counts is gone or off:
    // a search every frame would cost more than the rest of the frame.
    if (!counts(route_.get())) {
        LevelRoute* found = LevelRoute::current(runtime());
        route_ = found ? Ref<LevelRoute>(found) : Ref<LevelRoute>();
    }
    const LevelRoute* route = route_.get();
    stops = route ? static_cast<int>(route->stops.size()) : 0;
    stop = stops;
    for (int i = 0; i < stops; ++i)
        if (markerShows(route->stops[static_cast<std::size_t>(i)].get())) {
            stop = i + 1;
            break;
        }
    if (Text* t = label.get()) t->text = stops > 0 ? "stop " + std::to_string(stop) + " of " + std::to_string(stops) : "";
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(StopProgress)
