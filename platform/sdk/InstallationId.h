#pragma once
// The id of this installation of the game: 32 random hex digits made at the
// first start and kept in the saved settings, so that every later start in
// the same data folder sends its events under the same id and the services
// server can tell two games on one machine apart.

#include <string>

namespace busrun {

class SavedSettings;

// The id saved under key, or a new one saved there when there is none (or
// what is there is not such an id).
std::string installationId(SavedSettings& saved, const std::string& key);

bool isInstallationId(const std::string& text);

}  // namespace busrun
