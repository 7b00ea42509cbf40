/*
 * Returns the saved id or, when that is not 32 hex digits, saves a fresh one at once.
 */
#include "platform/sdk/InstallationId.h"

#include <algorithm>
#include <cctype>

#include "platform/SavedSettings.h"
#include "platform/sdk/EventOutbox.h"

namespace busrun {
namespace {

// Must match the length EventOutbox::newId() produces, or each start would reject the saved id.
constexpr std::size_t kIdLength = 32;

}  // namespace

bool isInstallationId(const std::string& text) {
    return text.size() == kIdLength && std::all_of(text.begin(), text.end(), [](unsigned char ch) { return std::isxdigit(ch); });
}

std::string installationId(SavedSettings& saved, const std::string& key) {
    std::string id = saved.getString(key);
    if (isInstallationId(id)) return id;
    id = EventOutbox::newId();
    saved.setString(key, id);
    saved.save();
    return id;
}

}  // namespace busrun
