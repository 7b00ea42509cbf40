/*
 * Creates the analytics, attribution and game id objects, filling the last two from
 * measurement.json. Each value passes through a checked lookup, so a missing or mistyped entry
 * stops the setup with an error naming it.
 */
#include "scenes/MeasurementSetup.h"

#include "platform/Object.h"
#include "platform/Scene.h"
#include "scenes/Assets.h"
#include "services/AnalyticsHandler.h"
#include "services/AttributionManager.h"
#include "services/GameId.h"

namespace busrun::scenes {
namespace {

constexpr const char* kMeasurementFile = "measurement.json";

// The result refers into the section, so the parsed file must outlive it. A section that is not an
// object finds nothing and is reported as missing too.
const nlohmann::json& member(const nlohmann::json& section, const char* name, const char* where) {
    const auto it = section.find(name);
    if (it == section.end())
        throw assets::ContentError(std::string(kMeasurementFile) + ": '" + where + name + "' is missing");
    return *it;
}

// The where prefix serves only the message: a number under androidAppToken is reported as
// 'attribution.androidAppToken' must be a text.
std::string text(const nlohmann::json& section, const char* name, const char* where = "") {
    const nlohmann::json& value = member(section, name, where);
    if (!value.is_string())
        throw assets::ContentError(std::string(kMeasurementFile) + ": '" + where + name + "' must be a text");
    return value.get<std::string>();
}

}  // namespace

void addMeasurement(Scene& scene) {
    const nlohmann::json config = assets::loadJson(kMeasurementFile);
    scene.create(AnalyticsHandler::kClassName).add<AnalyticsHandler>();

    const nlohmann::json& tokens = member(config, "attribution", "");
    auto& attribution = scene.create(AttributionManager::kClassName).add<AttributionManager>();
    attribution.androidAppToken = text(tokens, "androidAppToken", "attribution.");
    attribution.otherPlatformAppToken = text(tokens, "otherPlatformAppToken", "attribution.");

    // Inactive until its id is set: it stores the id as it wakes.
    Object& object = scene.create(GameId::kClassName);
    object.setActive(false);
    object.add<GameId>().gameid = text(config, "gameId");
    object.setActive(true);
}

}  // namespace busrun::scenes
