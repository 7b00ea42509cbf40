#include "app/GameOptions.h"
#include "app/SaveNotice.h"

#include "platform/sdk/SdkServices.h"
#include "platform/sdk/InstallationId.h"

#include <cstdlib>
#include <iostream>

#include "platform/Runtime.h"
#include "scenes/Assets.h"
#include "scenes/LiveOpsSetup.h"
#include "scenes/SceneCatalog.h"
#include "state/LastingKeys.h"
#include "state/SavedKeys.h"

namespace busrun {

std::filesystem::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::filesystem::path(xdg) / "busrun";
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local/share/busrun";
    return std::filesystem::current_path() / "busrun-data";
}

namespace {

constexpr const char* kEmbeddedRemoteFolder = "remote";

// The simulated outside services: the ad networks' settings file in the
// data folder, then the command line's overrides; the analytics and
// attribution journals beside the saved settings; the services address of
// services.json or the command line, else the shipped remote documents.
void setUpServices(Runtime& runtime, const GameOptions& o) {
    SdkSettings settings;
    settings.services.embeddedFolder = assets::folder() / kEmbeddedRemoteFolder;
    if (!o.settingsInMemory) {
        settings.dataFolder = o.dataDir ? *o.dataDir : defaultDataDir();
        SdkSettingsRead read = loadSdkSettings(settings.dataFolder / SdkServices::kSettingsFile);
        if (!read.error.empty()) {
            runtime.log().line(read.error);
            std::cerr << "busrun: " << read.error << '\n';
        }
        settings.mediation = read.settings.mediation;
        settings.appOpen = read.settings.appOpen;
        ServicesSourceRead services = loadServicesSource(settings.dataFolder / SdkServices::kServicesFile);
        if (!services.error.empty()) {
            runtime.log().line(services.error);
            std::cerr << "busrun: " << services.error << '\n';
        }
        services.source.embeddedFolder = settings.services.embeddedFolder;
        settings.services = services.source;
    }
    if (o.services) settings.services.address = *o.services;
    // Made at the first start and kept with the saved settings (in memory
    // only when they are).
    if (settings.services.remote()) settings.installationId = installationId(runtime.settings(), keys::InstallationId);
    // Checked when the command line was read.
    for (const std::string& kv : o.mediationSettings) applyAdNetworkSetting(settings.mediation, kv);
    for (const std::string& kv : o.appOpenSettings) settings.appOpen.apply(kv);
    runtime.setSdk(std::make_unique<SdkServices>(settings, &runtime.log()));
}

}  // namespace

void setUpGame(Runtime& runtime, const GameOptions& o) {
    if (o.echoLog) runtime.log().echoTo(&std::cerr);
    if (!o.settingsInMemory) {
        const std::size_t before = runtime.log().all().size();
        runtime.settings().setLasting(keys::lasting);
        runtime.settings().open(o.dataDir ? *o.dataDir : defaultDataDir());
        // A damaged or unwritable settings file is news for the player, not
        // only for the log.
        const auto& lines = runtime.log().all();
        if (!o.echoLog)
            for (std::size_t i = before; i < lines.size(); ++i) std::cerr << "busrun: " << lines[i] << '\n';
        // So are saves that fail later; the screen says so too.
        runtime.settings().reportTo(o.echoLog ? nullptr : &std::cerr);
        SaveNotice::create(runtime);
    }
    if (o.utcOffsetMinutes) runtime.clock().setUtcOffsetMinutes(*o.utcOffsetMinutes);
    if (o.now) runtime.clock().setLocalNow(*o.now);
    runtime.setCulture(*Culture::byName(o.culture));
    if (o.memoryMB) runtime.device().systemMemoryMB = *o.memoryMB;
    if (o.screenWidth) {
        runtime.device().screenWidth = *o.screenWidth;
        runtime.device().screenHeight = *o.screenHeight;
    }
    runtime.random().seed(o.seed);
    setUpServices(runtime, o);
    scenes::setEventDebug(o.eventDebug);
    scenes::registerAll(runtime);
}

}  // namespace busrun
