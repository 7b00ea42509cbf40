// The push service's answers as the server sends them: the registration
// call's answer and a message of the stream (its data line), each read as
// the push service reads it.

#include "fuzz/FuzzSupport.h"
#include "platform/sdk/PushMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace busrun;
    const std::string text = fuzz::text(data, size);
    (void)parseRegistrationToken(text);
    std::string error;
    if (const auto message = parsePushMessage(text, error)) {
        for (const auto& [key, value] : message->data) (void)(key.size() + value.size());
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
