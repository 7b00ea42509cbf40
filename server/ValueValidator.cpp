/*
 * Judges a value by its key and answers the first thing wrong with it, as a reason and a path such
 * as "list[2].member". check picks the rules: the drive switch is a word, three keys hold JSON
 * documents, and other keys have only the size limit. A document goes through readDocument and
 * then checkEvents or checkCampaigns, which walk their list and finish each entry's picture in
 * checkPicture. Types are tested before contents, because textOf gives empty text for a member of
 * the wrong type.
 */
#include "server/ValueValidator.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>
#include <set>

#include "server/UtcTime.h"

namespace busrun::liveops {
namespace {

using Json = nlohmann::json;

// The place reported when the fault lies in the value itself and not in one member.
constexpr const char* kWholeValue = "value";

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// from_chars takes no leading space or '+', and p has to reach the end, so " 5", "+5" and "12.0"
// give nothing, as does a number too large for long long. "-3" is read, so callers test the sign.
std::optional<long long> wholeNumber(const std::string& text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || p != end) return std::nullopt;
    return value;
}

std::string path(const std::string& at, const char* member) { return at + "." + member; }

// The member as text; a member that is missing reads as empty text, as in
// the game, but one of another type is refused.
struct TextMember {
    std::string text;
    bool wrongType = false;
};
// Callers that read only text depend on an earlier wrongType test; without it a number would pass
// for a missing member.
TextMember textOf(const Json& entry, const char* member) {
    const auto it = entry.find(member);
    if (it == entry.end()) return {};
    if (!it->is_string()) return {{}, true};
    return {it->get<std::string>(), false};
}

bool isWebAddress(const std::string& text) { return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0; }

constexpr const char* kThresholds[] = {"Step_1_needed_currency_event", "Step_2_needed_currency_event", "Step_3_needed_currency_event"};
constexpr const char* kGoldRewards[] = {"Event_step1_gold_reward", "Event_step2_gold_reward"};
// The members whose type checkEvent tests before reading them. A new member read there belongs in
// this list too, or one of the wrong type would be reported as empty.
constexpr const char* kEventMembers[] = {
    "Actual_event", "Event_start_date", "Event_end_date", "Event_step1_gold_reward", "Event_step2_gold_reward",
    "Event_step3_skin_reward", "Step_1_needed_currency_event", "Step_2_needed_currency_event", "Step_3_needed_currency_event",
    "Event_title", "Event_currency_reward_value1", "Event_currency_reward_value2", "Event_skin_img"};

}  // namespace

bool ValueValidator::isKey(const std::string& key) {
    if (key.empty() || key.size() > kMaxKeyLength) return false;
    return std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-' || c == '.'; });
}

// Answers JSON null for every failure, which callers can tell from success because a good document
// is an object.
Json ValueValidator::readDocument(const std::string& text, std::size_t maxBytes) {
    if (text.size() > maxBytes) return nullptr;
    bool tooDeep = false;
    const Json::parser_callback_t depthCheck = [&tooDeep](int depth, Json::parse_event_t, Json&) {
        // Answering false makes the parser drop the value and carry on, which could leave a
        // document that looks whole with a piece missing. The flag remembers that the limit was
        // passed, so the entire document is refused below.
        if (depth > kMaxDepth) tooDeep = true;
        return !tooDeep;
    };
    Json document = Json::parse(text, depthCheck, false);
    if (tooDeep || document.is_discarded() || !document.is_object()) return nullptr;
    return document;
}

// Finds the bare file name in an address, or answers empty when there is none.
// "/pictures/bus.png?v=2" loses "?v=2" and then the folder, leaving "bus.png"; a plain "bus.png"
// stays as it is, and "/other/bus.png" gives empty.
std::string ValueValidator::pictureName(const std::string& address) {
    static constexpr std::string_view kFolder = "/pictures/";
    std::string rest = address;
    if (isWebAddress(rest)) {
        // The + 3 steps over "://", or the search would stop at the scheme's own slashes.
        const auto hostEnd = rest.find('/', rest.find("://") + 3);
        if (hostEnd == std::string::npos) return {};
        rest = rest.substr(hostEnd);
    }
    // Cut before the slash tests, so a '/' inside the query does not spoil the name.
    const auto cut = rest.find_first_of("?#");
    if (cut != std::string::npos) rest = rest.substr(0, cut);
    if (rest.rfind(kFolder, 0) == 0) rest = rest.substr(kFolder.size());
    else if (!rest.empty() && rest.front() == '/') return {};
    // A slash still left would mean a subfolder, and the pictures lie in one flat folder.
    return rest.find('/') == std::string::npos ? rest : std::string();
}

ValueCheck ValueValidator::check(const std::string& key, const std::string& text) const {
    // Holds for every key, also for those without rules of their own.
    if (text.size() > kMaxValueBytes) return ValueCheck::refused("the value is over 1 MB", kWholeValue);
    if (key == kDriveSwitch) {
        // "TRUE" and "True" pass too; only the comparison is in lower case, the value is not
        // changed.
        const std::string l = lower(text);
        if (l != "true" && l != "false") return ValueCheck::refused("the drive switch is true or false", kWholeValue);
        return ValueCheck::fine();
    }
    const bool events = key == kEventDocument, popup = key == kPopupCampaigns, icon = key == kIconCampaigns;
    if (!events && !popup && !icon) return ValueCheck::fine();
    // The event document may use the full value limit, while campaigns have their own.
    const Json document = readDocument(text, events ? kMaxValueBytes : kMaxCampaignBytes);
    if (document.is_null())
        return ValueCheck::refused("the value is not a JSON object the game can read (at most " +
                                       std::to_string((events ? kMaxValueBytes : kMaxCampaignBytes) / 1024) + " KB, " +
                                       std::to_string(kMaxDepth) + " levels deep)",
                                   kWholeValue);
    if (events) return checkEvents(document);
    // popup chooses the list's name and also whether a button text is needed.
    return checkCampaigns(document, popup ? kPopupList : kIconList, popup);
}

ValueCheck ValueValidator::checkEvents(const Json& document) const {
    const auto list = document.find(kEventList);
    // An empty list passes; only a missing one or another type is refused.
    if (list == document.end() || !list->is_array()) return ValueCheck::refused("the document needs a list of events", kEventList);
    std::set<std::string> names;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string at = std::string(kEventList) + "[" + std::to_string(i) + "]";
        if (ValueCheck c = checkEvent((*list)[i], at); !c.ok()) return c;
        // checkEvent has just shown that the name is there and is text. Without that order this
        // read would have no member to rely on.
        const std::string name = (*list)[i]["Actual_event"].get<std::string>();
        // insert answers false in second for a name already seen. Names are compared exactly, so
        // "Cup" and "cup" are two events, and the path points at the later of two equal ones.
        if (!names.insert(name).second) return ValueCheck::refused("two events are named \"" + name + "\"", path(at, "Actual_event"));
    }
    return ValueCheck::fine();
}

ValueCheck ValueValidator::checkEvent(const Json& event, const std::string& at) const {
    if (!event.is_object()) return ValueCheck::refused("an event is an object", at);
    for (const char* member : kEventMembers)
        if (textOf(event, member).wrongType) return ValueCheck::refused("every member of an event is text", path(at, member));
    if (textOf(event, "Actual_event").text.empty()) return ValueCheck::refused("the event needs a name", path(at, "Actual_event"));

    std::optional<std::int64_t> dates[2];
    const char* dateMembers[] = {"Event_start_date", "Event_end_date"};
    for (int d = 0; d < 2; ++d) {
        // A missing date reads as empty text, which readGameDate refuses for its length.
        dates[d] = utc::readGameDate(textOf(event, dateMembers[d]).text);
        if (!dates[d]) return ValueCheck::refused("a date is dd/MM/yyyy, a day of the calendar", path(at, dateMembers[d]));
    }
    // Both dates are midnights, so an event has to end at least one day after it starts; the same
    // day twice is refused.
    if (*dates[1] <= *dates[0]) return ValueCheck::refused("the event ends after it starts", path(at, "Event_end_date"));

    // Starting at 0 lets any first step above 0 pass. With 100, 250 and 250 the third is refused,
    // as 250 is not more than 250.
    long long previous = 0;
    for (const char* member : kThresholds) {
        const auto n = wholeNumber(textOf(event, member).text);
        if (!n || *n <= 0) return ValueCheck::refused("a step's points are a whole number above 0", path(at, member));
        if (*n <= previous) return ValueCheck::refused("each step needs more points than the one before", path(at, member));
        previous = *n;
    }
    // Only the first two steps give gold, and 0 is allowed; the third step's reward is the skin
    // checked below.
    for (const char* member : kGoldRewards) {
        const auto n = wholeNumber(textOf(event, member).text);
        if (!n || *n < 0) return ValueCheck::refused("a gold reward is a whole number, 0 or more", path(at, member));
    }
    const auto lo = wholeNumber(textOf(event, "Event_currency_reward_value1").text);
    const auto hi = wholeNumber(textOf(event, "Event_currency_reward_value2").text);
    // The number is read as long long, so one over INT32_MAX is still seen at its true size and
    // refused. !lo stands first because *lo needs a value.
    if (!lo || *lo <= 0 || *lo > INT32_MAX)
        return ValueCheck::refused("the fewest points a level gives are a whole number above 0", path(at, "Event_currency_reward_value1"));
    // Equal bounds pass, so a level may give a fixed number of points.
    if (!hi || *hi < *lo || *hi > INT32_MAX)
        return ValueCheck::refused("the most points a level gives are a whole number, at least the fewest",
                                   path(at, "Event_currency_reward_value2"));

    const std::string skin = textOf(event, "Event_step3_skin_reward").text;
    // The spelling has to match exactly. When busNames_ is empty, no event gets past this line.
    if (!busNames_.count(skin)) return ValueCheck::refused("the skin is the name of a bus of the store", path(at, "Event_step3_skin_reward"));
    return checkPicture(event, "Event_skin_img", at);
}

ValueCheck ValueValidator::checkPicture(const Json& entry, const char* member, const std::string& at) const {
    const std::string name = pictureName(textOf(entry, member).text);
    // The empty test comes first, so pictureServed_ is not asked about a picture without a name.
    if (name.empty() || !pictureServed_(name))
        return ValueCheck::refused("the picture is one this server serves (upload it first)", path(at, member));
    return ValueCheck::fine();
}

ValueCheck ValueValidator::checkCampaigns(const Json& document, const char* list, bool withButton) const {
    const auto campaigns = document.find(list);
    if (campaigns == document.end() || !campaigns->is_array()) return ValueCheck::refused("the document needs a list of campaigns", list);
    for (std::size_t i = 0; i < campaigns->size(); ++i) {
        const Json& c = (*campaigns)[i];
        const std::string at = std::string(list) + "[" + std::to_string(i) + "]";
        if (!c.is_object()) return ValueCheck::refused("a campaign is an object", at);
        // buttonText has to be text in both lists when it is present, though only the popup list
        // insists on it further down.
        for (const char* member : {"campaign_name", "store_url", "promoImage_url", "buttonText"})
            if (textOf(c, member).wrongType) return ValueCheck::refused("every member of a campaign is text", path(at, member));
        if (textOf(c, "campaign_name").text.empty()) return ValueCheck::refused("the campaign needs a name", path(at, "campaign_name"));
        // A missing store_url reads as empty text and is refused here.
        if (!isWebAddress(textOf(c, "store_url").text))
            return ValueCheck::refused("the store address begins with http:// or https://", path(at, "store_url"));
        if (ValueCheck p = checkPicture(c, "promoImage_url", at); !p.ok()) return p;
        if (withButton && textOf(c, "buttonText").text.empty())
            return ValueCheck::refused("the popup needs a button text", path(at, "buttonText"));
    }
    return ValueCheck::fine();
}

}  // namespace busrun::liveops
