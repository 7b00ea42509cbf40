// The services settings file of the data folder (services.json), read as
// the game reads it at start: an address and the notification permission,
// or the embedded default with the reason.

#include "fuzz/FuzzSupport.h"
#include "platform/sdk/ServicesSource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace busrun;
    static const std::filesystem::path file = fuzz::scratch() / "services.json";
    fuzz::writeFile(file, fuzz::text(data, size));
    const ServicesSourceRead read = loadServicesSource(file);
    // A refused file leaves the embedded default, whatever it held.
    if (!read.error.empty() && (read.source.remote() || !read.source.notificationsAllowed)) __builtin_trap();
    if (read.source.remote() && !checkServicesAddress(read.source.address).empty()) __builtin_trap();
    return 0;
}
