#pragma once
// A real busrun-liveops on a free loopback port, with a fresh data folder
// seeded from the game's assets, for the length of one test; and the
// console's calls to it, with or without the operator token.

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "server/LiveOpsServer.h"
#include "tests/unit/TempFolder.h"

namespace busrun::testkit {

class LiveOpsFixture : public ::testing::Test {
protected:
    // Tests that need other guards change these before startServer().
    liveops::ServerOptions options() const {
        liveops::ServerOptions o;
        o.port = 0;
        o.dataDir = data.path();
        o.assetsDir = BUSRUN_ASSET_DIR;
        o.consoleDir = BUSRUN_CONSOLE_DIR;
        o.keepAliveSeconds = 0.2;
        return o;
    }
    void startServer(const liveops::ServerOptions& o) {
        server = std::make_unique<liveops::LiveOpsServer>(o);
        if (!server->newToken().empty()) token = server->newToken();
        ASSERT_GT(server->bind(), 0) << "no free loopback port";
        server->start();
    }
    void SetUp() override { startServer(options()); }

    std::string url(const std::string& path = "") const { return "http://127.0.0.1:" + std::to_string(server->port()) + path; }
    httplib::Client client() const {
        httplib::Client c("127.0.0.1", server->port());
        c.set_read_timeout(5, 0);
        return c;
    }
    httplib::Headers signedIn(const std::string& presented) const { return {{"Authorization", "Bearer " + presented}}; }
    httplib::Headers signedIn() const { return signedIn(token); }

    // A console call with the operator token; the answer's status and body.
    struct Answer {
        int status = 0;
        nlohmann::json body;
        std::string header(const std::string& name) const { return headers.count(name) ? headers.find(name)->second : ""; }
        httplib::Headers headers;
    };
    Answer call(const std::string& method, const std::string& path, const std::string& body = "",
                const httplib::Headers& headers = {}, const std::string& type = "application/json") const {
        httplib::Client c = client();
        httplib::Result r = method == "GET"    ? c.Get(path.c_str(), headers)
                            : method == "PUT"  ? c.Put(path.c_str(), headers, body, type.c_str())
                            : method == "POST" ? c.Post(path.c_str(), headers, body, type.c_str())
                                               : c.Delete(path.c_str(), headers);
        if (!r) return {};
        return {r->status, nlohmann::json::parse(r->body, nullptr, false), r->headers};
    }
    Answer admin(const std::string& method, const std::string& path, const nlohmann::json& body = nullptr) const {
        return call(method, path, body.is_null() ? "" : body.dump(), signedIn());
    }
    Answer putValue(const std::string& key, const std::string& text) const {
        return admin("PUT", "/admin/values/" + key, {{"value", text}});
    }

    TempFolder data{"liveops"};
    std::unique_ptr<liveops::LiveOpsServer> server;
    std::string token;
};

}  // namespace busrun::testkit
