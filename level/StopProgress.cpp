#include "level/StopProgress.h"

#include <string>

#include "level/LevelRoute.h"
#include "platform/Runtime.h"
#include "platform/ui/Text.h"

namespace busrun {

namespace {

constexpr const char* kMarkerName = "Marker";

const LevelRoute* routeOn(Runtime& runtime) {
    for (Component* c : runtime.componentsOfClass(LevelRoute::kClassName)) {
        const auto* route = dynamic_cast<const LevelRoute*>(c);
        if (route && route->object().activeInHierarchy() && !route->stops.empty()) return route;
    }
    return nullptr;
}

bool markerShows(const Object* stop) {
    const Object* marker = stop ? stop->findChild(kMarkerName) : nullptr;
    return marker && marker->activeSelf();
}

}  // namespace

void StopProgress::update() {
    const LevelRoute* route = routeOn(runtime());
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
