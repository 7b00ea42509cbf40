// The saved dates read back in every culture, the ISO dates of the command
// line and the UTC offsets: any text is read or refused, and a date that
// is read writes back as text that reads as the same date.

#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "platform/Clock.h"
#include "platform/Culture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace busrun;
    const std::string input = fuzz::text(data, size);
    for (const std::string& name : Culture::names()) {
        const Culture culture = *Culture::byName(name);
        if (const auto t = culture.parse(input)) {
            const auto again = culture.parse(culture.format(*t));
            if (!again || culture.format(*again) != culture.format(*t)) std::abort();
        }
    }
    DateTime::parseIso(input);
    Clock::parseOffset(input);
    return 0;
}
