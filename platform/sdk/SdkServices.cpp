/*
 * Builds the services of one run from a settings document, wires them together and ticks them.
 * Loading reads each section on its own and gathers the complaints into one text beside the
 * settings. The constructor hands the same services source to remote configuration and push
 * messaging, and creates the outbox and its sender only when that source has an address. From then
 * on, analytics and attribution records pass through toOutbox into the outbox, and update drives
 * the sender.
 */
#include "platform/sdk/SdkServices.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "platform/JsonRead.h"

namespace busrun {
namespace {

constexpr const char* kMediationSection = "mediation";
constexpr const char* kAppOpenSection = "appOpen";
constexpr const char* kReviewSection = "review";
constexpr const char* kAnalyticsService = "analytics";
constexpr const char* kAttributionService = "attribution";

// An empty folder must stay an empty path: joined with the name it would become a relative path,
// and the journal would land in the working directory.
std::filesystem::path journalFile(const SdkSettings& settings, const char* name) {
    return settings.dataFolder.empty() ? std::filesystem::path{} : settings.dataFolder / name;
}

// Skips empty errors, so callers can pass a result unchecked; "a" and then "b" become "a; b".
void appendError(std::string& errors, const std::string& error) {
    if (error.empty()) return;
    if (!errors.empty()) errors += "; ";
    errors += error;
}

}  // namespace

SdkSettingsRead loadSdkSettings(const std::filesystem::path& file) {
    SdkSettingsRead read;
    std::error_code ec;
    // With the error code the check does not throw; a file whose existence cannot be determined
    // counts as missing.
    if (!std::filesystem::exists(file, ec)) return read;
    JsonReadFailure failure;
    const std::optional<nlohmann::json> parsed = readJsonFile(file, failure);
    if (!parsed || !parsed->is_object()) {
        read.error = (parsed ? file.string() + " is not a JSON object" : failure.message) +
                     "; the ad networks run with their defaults";
        return read;
    }
    const nlohmann::json& document = *parsed;
    // An unknown key is reported but does not stop the loading: the known sections beside it still
    // apply.
    for (const auto& [key, value] : document.items())
        if (key != kMediationSection && key != kAppOpenSection && key != kReviewSection)
            appendError(read.error, "unknown section \"" + key + "\" (the sections are \"" + kMediationSection +
                                        "\", \"" + kAppOpenSection + "\" and \"" + kReviewSection + "\")");
    if (auto it = document.find(kMediationSection); it != document.end()) {
        // The parser takes text, so the section is written out again. Its settings are taken even
        // when it also returns an error.
        AdNetworkSettingsResult mediation = parseAdNetworkSettings(it->dump());
        read.settings.mediation = mediation.settings;
        appendError(read.error, mediation.error.empty() ? "" : "mediation: " + mediation.error);
    }
    if (auto it = document.find(kAppOpenSection); it != document.end()) {
        AppOpenSettingsRead appOpen = AppOpenNetworkSettings::fromJson(*it);
        read.settings.appOpen = appOpen.settings;
        appendError(read.error, appOpen.error.empty() ? "" : "appOpen: " + appOpen.error);
    }
    if (auto it = document.find(kReviewSection); it != document.end()) {
        std::string error;
        read.settings.review = ReviewSettings::fromJson(*it, error);
        appendError(read.error, error.empty() ? "" : "review: " + error);
    }
    if (!read.error.empty()) read.error = file.string() + ": " + read.error;
    return read;
}

// Members are built in the order the header declares them, not in this list's order; web and
// continuations come before the services that receive them.
SdkServices::SdkServices(const SdkSettings& settings, Log* log)
    : mediation(settings.mediation),
      appOpen(settings.appOpen),
      analytics(EventJournal(journalFile(settings, kAnalyticsFile), log)),
      attribution(EventJournal(journalFile(settings, kAttributionFile), log), log),
      remoteConfig(web, continuations, log),
      push(web, continuations, log),
      gameAnalytics(continuations, log),
      review(settings.review) {
    remoteConfig.setSource(settings.services);
    push.setSource(settings.services);
    if (settings.services.remote()) {
        outbox = std::make_unique<EventOutbox>(journalFile(settings, kOutboxFile), log);
        outboxSender = std::make_unique<OutboxSender>(*outbox, web, log);
        outboxSender->setUrl(settings.services.call(OutboxSender::kEventsCall));
        outboxSender->setInstallation(settings.installationId);
        // Set only once the outbox exists, because toOutbox uses it unchecked. The callbacks hold
        // this, so the object must stay where it was built.
        analytics.forwardTo([this](const nlohmann::json& record) { toOutbox(kAnalyticsService, record); });
        attribution.forwardTo([this](const nlohmann::json& record) { toOutbox(kAttributionService, record); });
    }
    mediation.shareScreen(fullScreen);
    appOpen.shareScreen(fullScreen);
}

void SdkServices::update(double realSeconds) {
    mediation.update(realSeconds);
    appOpen.update(realSeconds);
    web.poll();
    push.update(realSeconds);
    if (outboxSender) outboxSender->update(realSeconds);
    review.update(realSeconds);
    // Last, so that continuations queued by the steps above need not wait for the next frame.
    continuations.run();
}

void SdkServices::toOutbox(const char* service, const nlohmann::json& record) {
    nlohmann::json event = {{"service", service}, {"time", (clock_ ? *clock_ : ownClock_).utcNow().iso()}, {"data", record}};
    // Compared as a std::string, since == on two char pointers would compare addresses. The
    // environment is added only once attribution has a configuration.
    if (service == std::string(kAttributionService) && attribution.config())
        event["environment"] = AttributionService::name(attribution.config()->environment);
    outbox->add(std::move(event));
}

}  // namespace busrun
