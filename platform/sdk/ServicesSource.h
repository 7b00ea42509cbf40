#pragma once
// Where the remote configuration and push messaging services get what they
// serve: a services address (a server that speaks docs/services-protocol.md),
// or, without one, the embedded default: the configuration document shipped
// with the game, read through file://, and push messaging without a sender.

#include <filesystem>
#include <string>

namespace busrun {

struct ServicesSource {
    // "http(s)://host[:port][/path]", without the trailing slash; empty for
    // the embedded default.
    std::string address;
    // The embedded default's folder: its config.json is the answer the
    // server's configuration call would give. Empty: no documents at all.
    std::filesystem::path embeddedFolder;
    // Notification permission; granted on the desktop unless the settings
    // file says otherwise.
    bool notificationsAllowed = true;

    bool remote() const { return !address.empty(); }
    // The address of one call of the protocol ("/v1/config").
    std::string call(const std::string& path) const { return address + path; }
    // The embedded configuration document as a file:// address.
    std::string embeddedConfigUrl() const;
};

// Empty for an http or https address, else what is wrong with it.
std::string checkServicesAddress(const std::string& address);
// Without the slashes at its end.
std::string normalisedServicesAddress(std::string address);

// The services settings file of the data folder, of the form
//   {"address": "https://example.org/game", "notifications": true}
// Both members are optional. A missing file gives the embedded default and
// no error; a bad one gives the embedded default and the reason.
struct ServicesSourceRead {
    ServicesSource source;
    std::string error;
};
ServicesSourceRead loadServicesSource(const std::filesystem::path& file);

}  // namespace busrun
