/*
 * Turns remote text into campaign records in two stages. readDocument() bounds and parses the text
 * and is the one place that reports an error; readList() then picks out what has the expected
 * shape and passes over the rest silently. Both public readers share these stages and differ in
 * the list's key and the extra members they fill.
 */
#include "promo/PromoCampaigns.h"

#include <nlohmann/json.hpp>

namespace busrun::promo {
namespace {

using Json = nlohmann::json;

// The document's root, or null with the reason in error.
Json readDocument(const std::string& text, std::string& error) {
    // Checked before parsing, so an oversized text costs no parsing work. Exactly 262144 bytes
    // still passes.
    if (text.size() > kMaxDocumentBytes) {
        error = "longer than " + std::to_string(kMaxDocumentBytes) + " bytes";
        return nullptr;
    }
    bool tooDeep = false;
    const Json::parser_callback_t depthCheck = [&tooDeep](int depth, Json::parse_event_t, Json&) {
        // Depth counts the containers around a value, so one inside 17 nested arrays is refused.
        // Returning false makes the parser discard what it reads from then on.
        if (depth > kMaxDocumentDepth) tooDeep = true;
        return !tooDeep;
    };
    Json root;
    try {
        root = Json::parse(text, depthCheck);
    } catch (const Json::exception& e) {
        error = e.what();
        return nullptr;
    }
    // This comes before the object test because discarding may have left no object, and the error
    // would then name the wrong reason.
    if (tooDeep) {
        error = "deeper than " + std::to_string(kMaxDocumentDepth);
        return nullptr;
    }
    if (!root.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    return root;
}

void member(const Json& entry, const char* name, std::string& into) {
    const auto it = entry.find(name);
    // A missing member or one of another type leaves the field as it was, which is empty for a new
    // record.
    if (it != entry.end() && it->is_string()) into = it->get<std::string>();
}

// The entries of the list under key, each filled by fill; no list, no entries.
template <class Campaign, class Fill>
std::vector<Campaign> readList(const Json& root, const char* key, Fill fill) {
    std::vector<Campaign> list;
    const auto it = root.find(key);
    if (it == root.end() || !it->is_array()) return list;
    for (const Json& entry : *it) {
        // One entry of the wrong type costs only itself; the others are still read.
        if (!entry.is_object()) continue;
        Campaign c;
        member(entry, "campaign_name", c.campaign_name);
        member(entry, "store_url", c.store_url);
        member(entry, "promoImage_url", c.promoImage_url);
        fill(entry, c);
        list.push_back(std::move(c));
    }
    return list;
}

}  // namespace

XPromoCampaignsData readPopupCampaigns(const std::string& text, std::string& error) {
    // An empty error is the test for success below, so text left over from an earlier call would
    // look like a failure.
    error.clear();
    const Json root = readDocument(text, error);
    if (!error.empty()) return {};
    return {readList<XPromoCampaign>(root, "xpromo_campaigns",
                                     [](const Json& entry, XPromoCampaign& c) { member(entry, "buttonText", c.buttonText); })};
}

CrossPromoCampaignsData readIconCampaigns(const std::string& text, std::string& error) {
    error.clear();
    const Json root = readDocument(text, error);
    if (!error.empty()) return {};
    return {readList<CrossPromoCampaign>(root, "xpromo_campaigns_icon", [](const Json&, CrossPromoCampaign&) {})};
}

}  // namespace busrun::promo
