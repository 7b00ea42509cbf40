// The console's values are checked before they are kept: a value the game
// could not use is refused with the field at fault, and the one served
// stays as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/server/LiveOpsFixture.h"

namespace busrun {
namespace {

using Json = nlohmann::json;

constexpr const char* kEvents = "QXR417_Live_Ops_Event_Info";

// A document as the game ships it, which a fresh server starts with.
Json shippedValue(const std::string& key) {
    // The result is parsed JSON, so a caller can index straight into it. A key that is not there
    // gives null.
    std::ifstream in(std::filesystem::path(BUSRUN_ASSET_DIR) / "remote" / "config.json");
    return Json::parse(in)["values"][key];
}

Json goodEvent(const std::string& name) {
    // An event that passes the checks, so that a test can spoil one member and know which check
    // refused it. Numbers are written as text, the steps rise (50, 150, 300) and value2 is above
    // value1 (35 over 20). Dates are day first, with slashes or hyphens: 01-02-2027 is 1 February.
    // The picture must be one the server has.
    return {{"Actual_event", name},
            {"Event_start_date", "01/01/2027"},
            {"Event_end_date", "01-02-2027"},
            {"Event_step1_gold_reward", "1000"},
            {"Event_step2_gold_reward", "3000"},
            {"Event_step3_skin_reward", "Frost Runner"},
            {"Step_1_needed_currency_event", "50"},
            {"Step_2_needed_currency_event", "150"},
            {"Step_3_needed_currency_event", "300"},
            {"Event_title", "New Year Dash"},
            {"Event_currency_reward_value1", "20"},
            {"Event_currency_reward_value2", "35"},
            {"Event_skin_img", "winter_rush.png"}};
}

// The shipped winter event first, then the one under test.
Json documentOf(const Json& event) {
    // Winter runs from 1 December 2026 to 1 March 2027 and so overlaps the new event, which is
    // allowed. Its place at index 0 puts the event under test at index 1, the index the refusals
    // must name.
    Json winter = goodEvent("Winter Rush");
    winter["Event_start_date"] = "01/12/2026";
    winter["Event_end_date"] = "01/03/2027";
    return {{"Live_Ops_Event_Info", Json::array({winter, event})}};
}

class ValueValidationTest : public testkit::LiveOpsFixture {
protected:
    // Asks the server again, to show what it really kept. A key it does not list gives null, on
    // which value() throws; the empty default covers just an entry without a value member.
    std::string served(const std::string& key) { return admin("GET", "/admin/values").body["values"][key].value("value", ""); }
};

TEST_F(ValueValidationTest, ABadEventDocumentIsRefusedNamingTheField) {
    // Each row spoils one member of goodEvent(). 31/02/2027 has the right form but is no real day;
    // 150 for step 3 equals step 2 and is refused, so the steps must rise strictly; 99999999999 is
    // beyond a 32-bit int. The picture rows try a name that was not uploaded, an address on
    // another host and a path out of the folder.
    const struct Case {
        const char* member;
        Json value;  // null: the member is left out
        const char* field;
    } cases[] = {
        {"Event_start_date", "2027-01-01", "Event_start_date"},
        {"Event_start_date", "31/02/2027", "Event_start_date"},
        {"Event_end_date", "1/2/2027", "Event_end_date"},
        {"Event_end_date", "31/12/2026", "Event_end_date"},  // before the start
        {"Event_end_date", nullptr, "Event_end_date"},
        {"Step_1_needed_currency_event", "0", "Step_1_needed_currency_event"},
        {"Step_2_needed_currency_event", "40", "Step_2_needed_currency_event"},  // below step 1
        {"Step_3_needed_currency_event", "150", "Step_3_needed_currency_event"},  // not above step 2
        {"Step_3_needed_currency_event", "many", "Step_3_needed_currency_event"},
        {"Event_step1_gold_reward", "-5", "Event_step1_gold_reward"},
        {"Event_currency_reward_value1", "0", "Event_currency_reward_value1"},
        {"Event_currency_reward_value2", "10", "Event_currency_reward_value2"},  // below value1
        {"Event_currency_reward_value2", "99999999999", "Event_currency_reward_value2"},
        {"Event_step3_skin_reward", "Golden Unicorn", "Event_step3_skin_reward"},
        {"Event_skin_img", "not_uploaded.png", "Event_skin_img"},
        {"Event_skin_img", "https://elsewhere.example/winter_rush.png", "Event_skin_img"},
        {"Event_skin_img", "../liveops.sqlite", "Event_skin_img"},
        {"Event_title", 7, "Event_title"},
        {"Actual_event", "", "Actual_event"},
        {"Actual_event", "Winter Rush", "Actual_event"},  // the name of the first one
    };
    const std::string before = served(kEvents);
    for (const Case& c : cases) {
        Json event = goodEvent("New Year Dash");
        if (c.value.is_null()) event.erase(c.member);
        else event[c.member] = c.value;
        const Answer a = putValue(kEvents, documentOf(event).dump());
        EXPECT_EQ(a.status, 400) << c.member << " = " << c.value;
        EXPECT_EQ(a.body.value("field", ""), std::string("Live_Ops_Event_Info[1].") + c.field) << c.member << " = " << c.value;
        EXPECT_FALSE(a.body.value("error", "").empty());
    }
    EXPECT_EQ(served(kEvents), before) << "nothing refused was kept";
}

TEST_F(ValueValidationTest, DocumentsOfTheWrongShapeAndSwitchesThatAreNoBooleanAreRefused) {
    // The expected field is a whole path, as deep as the fault lies: value for text that is no
    // JSON object or no boolean, the list's name when the list is missing, its index when an entry
    // is no object, and key for a bad name. One blank after true is enough for a refusal.
    const struct Case {
        const char* key;
        std::string text;
        const char* field;
    } cases[] = {
        {kEvents, "not json", "value"},
        {kEvents, "[1,2]", "value"},
        {kEvents, R"({"events":[]})", "Live_Ops_Event_Info"},
        {kEvents, R"({"Live_Ops_Event_Info":[3]})", "Live_Ops_Event_Info[0]"},
        {"QXR417_insterstitial_drive", "yes", "value"},
        {"QXR417_insterstitial_drive", "true ", "value"},
        {"QXR417_xpromo_campaigns", R"({"xpromo_campaigns":[{"campaign_name":"Bus Park","store_url":"store","promoImage_url":"winter_rush.png","buttonText":"Get"}]})",
         "xpromo_campaigns[0].store_url"},
        {"QXR417_xpromo_campaigns", R"({"xpromo_campaigns":[{"campaign_name":"Bus Park","store_url":"https://s.example","promoImage_url":"gone.png","buttonText":"Get"}]})",
         "xpromo_campaigns[0].promoImage_url"},
        {"QXR417_xpromo_campaigns_icon", R"({"xpromo_campaigns_icon":[{"store_url":"https://s.example","promoImage_url":"winter_rush.png"}]})",
         "xpromo_campaigns_icon[0].campaign_name"},
        {"bad key!", "x", "key"},
    };
    for (const Case& c : cases) {
        const Answer a = putValue(c.key, c.text);
        EXPECT_EQ(a.status, 400) << c.key << ": " << c.text;
        EXPECT_EQ(a.body.value("field", ""), c.field) << c.key << ": " << c.text;
    }
}

TEST_F(ValueValidationTest, AGoodEventIsKeptWithItsHistoryAndShowsInTheCalendar) {
    const std::string document = documentOf(goodEvent("New Year Dash")).dump();
    ASSERT_EQ(putValue(kEvents, document).status, 200);
    // Makes this event the current one, which the last check of the test expects; the shipped name
    // is Winter Rush.
    ASSERT_EQ(putValue("QXR417_Live_Ops_Event_Name", "New Year Dash").status, 200);
    EXPECT_EQ(served(kEvents), document) << "kept as the text it was given";

    const Answer history = admin("GET", std::string("/admin/values/") + kEvents + "/history");
    ASSERT_EQ(history.body["history"].size(), 2u) << "the shipped value, then this one";
    EXPECT_EQ(history.body["history"][0]["value"], document) << "newest first";

    // Both dates stand for the midnight that begins the day, and the start itself is not yet
    // inside: at 2026-12-01T00:00:00 winter is planned, one second later running. The new event
    // ends on 01-02-2027, so one second into 1 February it is past. On 15 January both run.
    const struct {
        const char* now;
        const char* winter;
        const char* newYear;
    } moments[] = {
        {"2026-11-15", "planned", "planned"},
        {"2026-12-01T00:00:00", "planned", "planned"},  // the start's midnight has not passed yet
        {"2026-12-01T00:00:01", "running", "planned"},
        {"2027-01-15", "running", "running"},
        {"2027-02-01T00:00:01", "running", "past"},
        {"2027-04-01", "past", "past"},
    };
    for (const auto& m : moments) {
        const Answer calendar = admin("GET", std::string("/admin/calendar?now=") + m.now);
        ASSERT_EQ(calendar.body["events"].size(), 2u);
        EXPECT_EQ(calendar.body["events"][0]["state"], m.winter) << m.now;
        EXPECT_EQ(calendar.body["events"][1]["state"], m.newYear) << m.now;
    }
    // With no now given, the state depends on the day of the run, so it is copied from the answer
    // instead of being fixed. The end date was given with hyphens and comes back with slashes.
    const Json newYear = admin("GET", "/admin/calendar").body["events"][1];
    EXPECT_EQ(newYear, (Json{{"name", "New Year Dash"}, {"title", "New Year Dash"}, {"start", "01/01/2027"}, {"end", "01/02/2027"},
                             {"state", newYear["state"]}, {"current", true}}));
}

TEST_F(ValueValidationTest, AnUploadedPictureMayBeNamedByACampaignAndIsServed) {
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "rest of the picture";
    // The content counts, not just the name and type sent: GIF89a is refused as a .png, while the
    // PNG signature followed by plain text is taken below.
    EXPECT_EQ(call("PUT", "/admin/pictures/bus_park.png", "GIF89a", signedIn(), "image/png").status, 400);
    EXPECT_EQ(call("PUT", "/admin/pictures/..hidden.png", png, signedIn(), "image/png").status, 400);
    // %2e%2e%2f is ../ in percent encoding. The refusal may have any status from 400 up, but a
    // call with no answer has status 0 and fails the check.
    EXPECT_GE(call("PUT", "/admin/pictures/%2e%2e%2fescape.png", png, signedIn(), "image/png").status, 400);
    EXPECT_FALSE(std::filesystem::exists(data.path() / "escape.png"));
    ASSERT_EQ(call("PUT", "/admin/pictures/bus_park.png", png, signedIn(), "image/png").status, 200);
    EXPECT_EQ(client().Get("/pictures/bus_park.png")->body, png);

    // The picture has to be uploaded before this is saved, as a campaign naming an unknown picture
    // is refused. Here it is named by its full address on this server, not by its bare file name.
    const Json popup = {{"xpromo_campaigns", Json::array({{{"campaign_name", "Bus Park"},
                                                           {"store_url", "https://store.example/bus-park"},
                                                           {"promoImage_url", url("/pictures/bus_park.png")},
                                                           {"buttonText", "Get it"}}})}};
    ASSERT_EQ(putValue("QXR417_xpromo_campaigns", popup.dump()).status, 200);
    ASSERT_EQ(putValue("QXR417_current_campaign", "Bus Park").status, 200);
    const Answer campaigns = admin("GET", "/admin/campaigns");
    EXPECT_EQ(campaigns.body["popup"], popup["xpromo_campaigns"]);
    EXPECT_EQ(campaigns.body["icon"], shippedValue("QXR417_xpromo_campaigns_icon")["xpromo_campaigns_icon"]);
    EXPECT_EQ(campaigns.body["current_popup"], "Bus Park");
    const Json names = admin("GET", "/admin/pictures").body["pictures"];
    // The upload joins the pictures the game ships, which the first start took in.
    std::vector<std::string> expected = {"bus_park.png"};
    for (const char* folder : {"remote", "promo"})
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(BUSRUN_ASSET_DIR) / folder))
            if (entry.path().extension() == ".png") expected.push_back(entry.path().filename().string());
    // A folder walk has no fixed order, so both lists are sorted before they are compared.
    std::sort(expected.begin(), expected.end());
    // This local hides the fixture's served() for the rest of the test.
    std::vector<std::string> served;
    for (const Json& p : names) {
        EXPECT_EQ(p["url"], "/pictures/" + p["name"].get<std::string>());
        served.push_back(p["name"]);
    }
    std::sort(served.begin(), served.end());
    EXPECT_EQ(served, expected);
}

}  // namespace
}  // namespace busrun
