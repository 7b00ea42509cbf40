#pragma once
// What the server's calls share: its state, its open streams, its guards
// and its folders.

#include <filesystem>

#include "server/LiveOpsStore.h"
#include "server/OperatorToken.h"
#include "server/PictureFolder.h"
#include "server/PushHub.h"
#include "server/RateLimiter.h"
#include "server/ServerOptions.h"
#include "server/ValueValidator.h"

namespace busrun::liveops {

struct ServerContext {
    const ServerOptions& options;
    LiveOpsStore& store;
    OperatorToken& token;
    PictureFolder& pictures;
    PushHub& hub;
    RateLimiter& limiter;
    const ValueValidator& validator;
    std::filesystem::path consoleDir;
};

}  // namespace busrun::liveops
