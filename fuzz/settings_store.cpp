// The settings store opening a file of any bytes: it opens (or moves the
// file aside and starts afresh), reads, writes and saves without a fault.

#include "fuzz/FuzzSupport.h"
#include "platform/Log.h"
#include "platform/SavedSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace busrun;
    const auto folder = fuzz::scratch() / "settings";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    fuzz::writeFile(folder / SavedSettings::kFileName, fuzz::text(data, size));
    Log log;
    SavedSettings settings(log);
    settings.open(folder);
    settings.setInt("levels", settings.getInt("levels") + 1);
    settings.setString("Name", settings.getString("Name") + "x");
    settings.save();
    return 0;
}
