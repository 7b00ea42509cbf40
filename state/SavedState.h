#pragma once
// Readers for the saved values that the game cannot use as they stand when
// the store holds something it never wrote itself (an edited or damaged
// file). Each one falls back to a value the game can play with and logs
// what it did, instead of indexing past a list or locking the player out.

#include <optional>
#include <string>

#include "platform/Clock.h"

namespace busrun {

class Culture;
class Log;
class SavedSettings;

namespace saved {

inline constexpr int kLastLevel = 30;

// "SelectedPlayer" as an index into a list of busCount buses; 0 (the bus
// every player owns) when the stored index is outside the list.
int selectedBus(const SavedSettings& s, int busCount, Log& log);

// "levels" within 0 to 30: a negative count reads as 0, a larger one as 30.
int levelsCompleted(const SavedSettings& s, Log& log);

// A saved date in the culture's text; nullopt, as if the key were missing,
// when the text cannot be read back (for example after the device language
// changed).
std::optional<DateTime> date(const SavedSettings& s, const std::string& key, const Culture& culture, Log& log);

}  // namespace saved
}  // namespace busrun
