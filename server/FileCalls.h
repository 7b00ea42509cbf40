#pragma once
// What the server hands out as files to anyone: the pictures at
// /pictures/NAME, and the console's page at / and its files at /console/.

#include <httplib.h>

#include "server/ServerContext.h"

namespace busrun::liveops {

class FileCalls {
public:
    explicit FileCalls(ServerContext& context) : c_(context) {}
    // False when the console's folder cannot be served.
    bool install(httplib::Server& server);

private:
    ServerContext& c_;
};

}  // namespace busrun::liveops
