/*
 * Reads saved values through a check and logs each fallback. Nothing is written back, so a bad
 * value stays in the store and is logged again at the next read.
 */
#include "state/SavedState.h"

#include "platform/Culture.h"
#include "platform/Log.h"
#include "platform/SavedSettings.h"
#include "state/SavedKeys.h"

namespace busrun::saved {

int selectedBus(const SavedSettings& s, int busCount, Log& log) {
    const int index = s.getInt(keys::SelectedPlayer, 0);
    // The list's size itself is outside: with 5 buses, 4 is kept and 5 falls back to 0.
    if (index >= 0 && index < busCount) return index;
    log.line("Saved bus " + std::to_string(index) + " does not exist; driving bus 0.");
    return 0;
}

int levelsCompleted(const SavedSettings& s, Log& log) {
    const int levels = s.getInt(keys::Levels, 0);
    if (levels >= 0 && levels <= kLastLevel) return levels;
    const int used = levels < 0 ? 0 : kLastLevel;
    log.line("Saved level progress " + std::to_string(levels) + " is out of range; using " + std::to_string(used) + ".");
    return used;
}

std::optional<DateTime> date(const SavedSettings& s, const std::string& key, const Culture& culture, Log& log) {
    // A missing key is ordinary and not logged; only unreadable text is.
    if (!s.hasKey(key)) return std::nullopt;
    const std::string text = s.getString(key);
    if (auto parsed = culture.parse(text)) return parsed;
    log.line("Saved date " + key + " ('" + text + "') cannot be read in culture " + culture.name() + "; treating it as missing.");
    return std::nullopt;
}

}  // namespace busrun::saved
