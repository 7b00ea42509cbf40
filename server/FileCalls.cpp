/*
 * Answers GET requests with files from disk: pictures by name, the console's index page, and the
 * console's folder through a static mount. The picture and index handlers read their file anew per
 * request, so a replaced file shows without a restart.
 */
#include "server/FileCalls.h"

#include <fstream>
#include <sstream>

#include "server/HttpAnswers.h"

namespace busrun::liveops {
namespace {

bool readWhole(const std::filesystem::path& file, std::string& into) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    into = bytes.str();
    return true;
}

}  // namespace

bool FileCalls::install(httplib::Server& server) {
    // The handler captures this, so the object must live as long as the server can still call the
    // route.
    server.Get(R"(/pictures/([^/]+))", [this](const httplib::Request& q, httplib::Response& r) {
        const std::string name = q.matches[1];
        std::string bytes;
        // has() comes first, so a path is opened only for a name the folder knows; a file that
        // cannot be opened also ends as 404.
        if (!c_.pictures.has(name) || !readWhole(c_.pictures.pathOf(name), bytes)) return http::refuse(r, 404, "no such picture");
        r.set_header("Cache-Control", "public, max-age=300");
        r.set_content(std::move(bytes), PictureFolder::kindOfName(name).c_str());
    });
    const std::filesystem::path index = c_.consoleDir / "index.html";
    server.Get("/", [index](const httplib::Request&, httplib::Response& r) {
        std::string page;
        if (!readWhole(index, page)) return http::refuse(r, 404, "the console's page is missing");
        r.set_header("Cache-Control", "no-cache");
        r.set_content(std::move(page), "text/html; charset=utf-8");
    });
    return server.set_mount_point("/console", c_.consoleDir.string());
}

}  // namespace busrun::liveops
