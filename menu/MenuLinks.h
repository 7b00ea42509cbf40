#pragma once
// The coin display that every wallet change refreshes belongs to the level
// reward panel; where it is not in the scene (or not built yet) the
// refresh is skipped.

namespace busrun {

class Runtime;

namespace links {

// Every coin display shows the wallet again.
void refreshCoins(Runtime& runtime);

}  // namespace links
}  // namespace busrun
