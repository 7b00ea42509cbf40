/*
 * Turns JSON documents and single key=value texts into ad network settings through one table of
 * dotted keys, so both routes accept the same names and ranges. Each entry's setter checks a value
 * before it writes. A document starts from the defaults and returns to them whole on a wrong
 * value, while unknown keys are collected and reported. A single override is tried on a copy,
 * which replaces the caller's settings only on success.
 */
#include "platform/sdk/AdNetworkSettings.h"

#include "platform/JsonRead.h"
#include "platform/sdk/SettingReaders.h"

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace busrun {
namespace {

using nlohmann::json;
using sdk::readFlag;
using sdk::readFraction;
using sdk::readSeconds;
using sdk::rejected;

// Writes out only when the value is acceptable; returns an error otherwise.
using Setter = std::function<std::string(AdNetworkSettings&, const json&)>;

struct Field {
    std::string key;
    // An owning function object, because the per-format setters capture which format they write
    // to.
    Setter set;
};

std::string readText(const json& value, std::string& out) {
    if (!value.is_string()) return rejected(value, "a text");
    out = value.get<std::string>();
    return {};
}

template <class Whole>
std::string readWhole(const json& value, Whole& out) {
    // The limit is that of the target type: for a 32-bit int, 2147483647 passes and 2147483648 is
    // rejected. A number written as 3.0 is a float to the JSON library and is rejected too.
    if (!value.is_number_integer() || value.get<long long>() < 0 ||
        value.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<Whole>::max()))
        return rejected(value, "a whole number, 0 or more");
    out = static_cast<Whole>(value.get<unsigned long long>());
    return {};
}

// The member pointer selects the format, so one list of setters serves all three: the name
// "banner" gives the keys "banner.fillRate", "banner.loadLatency" and so on.
void addFormatFields(std::vector<Field>& fields, const std::string& name, AdFormatSettings AdNetworkSettings::*format) {
    fields.push_back({name + ".fillRate", [format](auto& s, auto& v) { return readFraction(v, (s.*format).fillRate); }});
    fields.push_back({name + ".loadLatency", [format](auto& s, auto& v) { return readSeconds(v, (s.*format).loadLatency); }});
    fields.push_back({name + ".failLoad", [format](auto& s, auto& v) { return readFlag(v, (s.*format).failLoad); }});
    fields.push_back({name + ".failShow", [format](auto& s, auto& v) { return readFlag(v, (s.*format).failShow); }});
    fields.push_back({name + ".noFill", [format](auto& s, auto& v) { return readFlag(v, (s.*format).noFill); }});
}

const std::vector<Field>& fields() {
    // Built on first use and not changed afterwards, so the pointers fieldNamed returns into it
    // stay valid.
    static const std::vector<Field> all = [] {
        std::vector<Field> f;
        addFormatFields(f, "banner", &AdNetworkSettings::banner);
        addFormatFields(f, "interstitial", &AdNetworkSettings::interstitial);
        addFormatFields(f, "rewardedVideo", &AdNetworkSettings::rewardedVideo);
        f.push_back({"videoSeconds", [](auto& s, auto& v) { return readSeconds(v, s.videoSeconds); }});
        f.push_back({"seed", [](auto& s, auto& v) { return readWhole(v, s.seed); }});
        f.push_back({"rewardName", [](auto& s, auto& v) { return readText(v, s.rewardName); }});
        f.push_back({"rewardAmount", [](auto& s, auto& v) { return readWhole(v, s.rewardAmount); }});
        f.push_back({"country", [](auto& s, auto& v) { return readText(v, s.country); }});
        f.push_back({"revenueReported", [](auto& s, auto& v) { return readFlag(v, s.revenueReported); }});
        return f;
    }();
    return all;
}

const Field* fieldNamed(std::string_view key) {
    for (const Field& f : fields())
        if (f.key == key) return &f;
    return nullptr;
}

std::string unknownKey(const std::string& key) { return "unknown ad network setting \"" + sdk::printable(key) + "\""; }

// What a document did not apply: the first wrong value, and every key that
// names no setting (a typo, or a setting of another build).
struct DocumentProblems {
    std::string wrongValue;
    std::vector<std::string> unknownKeys;
};

void applyOne(AdNetworkSettings& settings, const std::string& key, const json& value, DocumentProblems& problems) {
    const Field* field = fieldNamed(key);
    if (field == nullptr) {
        // An unknown key is only noted and does not stop the document; a wrong value does.
        problems.unknownKeys.push_back(key);
        return;
    }
    if (const std::string error = field->set(settings, value); !error.empty()) problems.wrongValue = key + ": " + error;
}

DocumentProblems applyDocument(AdNetworkSettings& settings, const json& document) {
    DocumentProblems problems;
    if (!document.is_object()) {
        problems.wrongValue = "the settings must be a JSON object";
        return problems;
    }
    for (const auto& [key, value] : document.items()) {
        // A nested {"banner": {"fillRate": 0.5}} and a flat {"banner.fillRate": 0.5} both end up
        // at the key banner.fillRate. One level is unfolded: an object nested deeper is passed on
        // as a plain value under its joined key.
        if (!value.is_object()) {
            applyOne(settings, key, value, problems);
        } else {
            for (const auto& [innerKey, innerValue] : value.items())
                applyOne(settings, key + "." + innerKey, innerValue, problems);
        }
        if (!problems.wrongValue.empty()) break;
    }
    return problems;
}

AdNetworkSettingsResult fromDocument(const std::optional<json>& document, const JsonReadFailure& failure) {
    AdNetworkSettingsResult result;
    if (!document) {
        result.error = failure.message;
        return result;
    }
    const DocumentProblems problems = applyDocument(result.settings, *document);
    result.error = problems.wrongValue;
    // A half-applied file would mix the file's intent with the defaults.
    if (!result.error.empty()) {
        // Entries before the wrong value may already have been written, so the whole set is
        // replaced. Unknown keys found so far are not reported in this case.
        result.settings = AdNetworkSettings{};
        return result;
    }
    // Keys that name nothing change nothing: the others apply, and each
    // one is reported as the command line reports it.
    for (const std::string& key : problems.unknownKeys)
        result.error += (result.error.empty() ? "" : "; ") + unknownKey(key);
    return result;
}

}  // namespace

AdNetworkSettingsResult parseAdNetworkSettings(std::string_view jsonText, const std::string& source) {
    JsonReadFailure failure;
    const std::optional<json> document = readJson(jsonText, source, failure);
    return fromDocument(document, failure);
}

AdNetworkSettingsResult loadAdNetworkSettings(const std::filesystem::path& file) {
    JsonReadFailure failure;
    const std::optional<json> document = readJsonFile(file, failure);
    AdNetworkSettingsResult result = fromDocument(document, failure);
    // Only errors found inside a document that was read get the path in front; the reader's own
    // failure message is passed on unchanged.
    if (document && !result.error.empty()) result.error = file.string() + ": " + result.error;
    return result;
}

std::string applyAdNetworkSetting(AdNetworkSettings& settings, std::string_view keyValue) {
    // The first equals sign splits the text, so a value may contain more of them: rewardName=a=b
    // has the value a=b.
    const auto equals = keyValue.find('=');
    if (equals == std::string_view::npos) return "expected key=value, got \"" + sdk::printable(keyValue) + "\"";
    const std::string key(keyValue.substr(0, equals));
    const std::string valueText(keyValue.substr(equals + 1));
    const Field* field = fieldNamed(key);
    if (field == nullptr) return unknownKey(key);
    // Plain text is taken as a JSON string, so that rewardName=Fuel needs no quotes.
    JsonReadFailure failure;
    std::optional<json> read = readJson(valueText, key, failure);
    // Only a syntax failure means the text may be plain words; other failures of the reader are
    // returned to the caller.
    if (!read && !failure.syntax) return failure.message;
    // Text that does parse keeps its JSON type: rewardName=5 becomes a number, which readText
    // rejects, while rewardName="5" with its quotes is accepted.
    const json value = read ? std::move(*read) : json(valueText);
    AdNetworkSettings changed = settings;
    if (auto error = field->set(changed, value); !error.empty()) return key + ": " + error;
    settings = std::move(changed);
    return {};
}

}  // namespace busrun
