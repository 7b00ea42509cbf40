#pragma once
// Where the small behaviours of the level and the menu (level/) live in our
// scenes. Each function runs at the end of its scene's builder, after the
// content it decorates is built.
//
// Level:  the extra trigger volume gets its collider; level 19's stop
//         tagged "newtrigger" gets the talking passenger (test), who walks
//         towards the stop's door; every bus gets a door (AnimControl)
//         that the stops' cut-away cameras open as they come on
//         (CustomEventTriggers), and a volume behind it that holds the
//         traffic coming up behind (BackTrigger); the route markers spin
//         (Rotate); the low-fuel message hides itself after its 3 seconds
//         even when the controller's own timers were stopped (Turnoff);
//         the restart buttons hide in a bet (RestartButtonDisplayHandler).
// Menu:   the buses on the store's stand turn slowly (csRotate).

namespace busrun {

class GameManagerU;
class Scene;

namespace scenes {

void placeLevelBehaviours(Scene& scene, GameManagerU& level);
void placeMenuBehaviours(Scene& scene);

}  // namespace scenes
}  // namespace busrun
