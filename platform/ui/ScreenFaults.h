#pragma once
// What is wrong with the screens as laid out: a text that runs outside the
// panel it belongs to, two texts or buttons of one layer that overlap, and
// a text or button that a panel drawn after it on its layer covers in
// part, and one half under a popup drawn above it. Each fault is one
// line naming the objects by path; none means the screens are clean.

#include <string>
#include <vector>

namespace busrun {

class ScreenLayout;

std::vector<std::string> screenFaults(const ScreenLayout& layout);

}  // namespace busrun
