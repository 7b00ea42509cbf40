"""The live-ops console in a real browser (headless Chromium through
Selenium) against a real busrun-liveops, with headless games played against
the same server.

    BUSRUN=build/debug/busrun LIVEOPS=build/debug/busrun-liveops \
        CONSOLE_DIR=server/console python3 tests/browser/test_console.py [Test.name]
"""

import json
import os
import shutil
import subprocess
import tempfile
import unittest

import harness

BUSRUN = os.environ.get("BUSRUN", "")
LIVEOPS = os.environ.get("LIVEOPS", "")
CONSOLE_DIR = os.environ.get("CONSOLE_DIR", "")
PICTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "remote", "winter_rush.png")

SPRING = {
    "Actual_event": "Spring Sprint",
    "Event_title": "Spring Sprint <b>races</b>",
    "Event_start_date": "01/03/2027",
    "Event_end_date": "01/04/2027",
}
INSIDE_SPRING = "2027-03-10T10:00:00"


class ConsoleTest(unittest.TestCase):
    def setUp(self):
        from console_page import ConsolePage

        self.server = harness.LiveOpsServer(LIVEOPS, CONSOLE_DIR)
        self.addCleanup(self.server.stop)
        self.driver = harness.browser()
        self.addCleanup(self.driver.quit)
        self.page = ConsolePage(self.driver, self.server.url)
        self.data = tempfile.mkdtemp(prefix="busrun-")
        self.addCleanup(shutil.rmtree, self.data, True)

    def admin(self, path):
        return self.server.admin("GET", path)

    def game(self, now=INSIDE_SPRING):
        game = harness.Game(BUSRUN, self.server.url, self.data, now)
        self.addCleanup(game.finish)
        return game

    def uploaded(self, level):
        return any(r["level"] == level for r in self.admin("/admin/stats/funnel")["levels"])

    def signed_in(self):
        self.page.open()
        self.page.sign_in(self.server.token)
        self.page.until(self.page.signed_in, "the pages after signing in")

    def test_only_the_operator_token_signs_in(self):
        self.page.open()
        self.page.sign_in("0" * 64)
        self.page.until(lambda: self.page.text_of("#sign-in-error"), "a refusal")
        self.assertIn("not the operator token", self.page.text_of("#sign-in-error"))
        self.assertFalse(self.page.find("#tabs").is_displayed())
        self.assertIsNone(self.driver.execute_script("return sessionStorage.getItem('busrun.operatorToken')"))

        self.page.sign_in(self.server.token)
        self.page.until(self.page.signed_in, "the pages after signing in")
        self.page.until(lambda: self.page.all('[data-key="QXR417_insterstitial_drive"]'), "the remote values")
        # The token stays with this tab: a reload keeps the console open.
        self.driver.refresh()
        self.page.until(lambda: self.page.find("body").get_attribute("data-ready") == "true", "the page again")
        self.assertTrue(self.page.signed_in())

        # A token the server stops taking sends the console back to the sign-in.
        self.driver.execute_script("sessionStorage.setItem('busrun.operatorToken', 'stale')")
        self.page.find('#tabs [data-tab="calendar"]').click()
        self.page.until(lambda: self.page.find("#sign-in").is_displayed(), "the sign-in again")
        self.assertIn("sign in again", self.page.text_of("#sign-in-error"))

    def test_a_value_is_checked_before_it_is_saved_and_shown_as_text(self):
        self.signed_in()
        self.page.tab("values")
        card = '[data-key="QXR417_Live_Ops_Event_Info"]'
        self.page.until(lambda: self.page.all(card), "the event document")
        editor = self.page.find(card + " textarea")
        document = json.loads(editor.get_attribute("value") or '{"Live_Ops_Event_Info": []}')
        bad = {"Actual_event": "Bad Dates", "Event_start_date": "31/02/2027", "Event_end_date": "01/01/2027",
               "Step_1_needed_currency_event": "100", "Step_2_needed_currency_event": "90",
               "Step_3_needed_currency_event": "500", "Event_step1_gold_reward": "1", "Event_step2_gold_reward": "2",
               "Event_currency_reward_value1": "60", "Event_currency_reward_value2": "40",
               "Event_step3_skin_reward": "Frost Runner", "Event_skin_img": "nowhere.png", "Event_title": "x"}
        document["Live_Ops_Event_Info"].append(bad)
        at = "Live_Ops_Event_Info[%d]." % (len(document["Live_Ops_Event_Info"]) - 1)
        self.driver.execute_script("arguments[0].value = arguments[1]", editor, json.dumps(document))
        before = self.admin("/admin/values").get("values", {}).get("QXR417_Live_Ops_Event_Info")
        self.page.find(card + " button.save").click()
        self.page.until(lambda: self.page.all(card + " li.problem"), "the problems of the document")
        fields = [e.text for e in self.page.all(card + " li.problem code.field")]
        for member in ("Event_start_date", "Step_2_needed_currency_event", "Event_currency_reward_value2",
                       "Event_skin_img"):
            self.assertIn(at + member, fields)
        self.assertEqual(before, self.admin("/admin/values").get("values", {}).get("QXR417_Live_Ops_Event_Info"))

        # What only the server can know, it refuses, and the console shows
        # its reason beside the member: here a picture gone from its folder
        # after the page was loaded.
        os.remove(os.path.join(self.server.data, "pictures", "winter_rush.png"))
        del document["Live_Ops_Event_Info"][-1]
        self.driver.execute_script("arguments[0].value = arguments[1]", editor, json.dumps(document))
        self.page.find(card + " button.save").click()
        self.page.until(lambda: self.page.all(card + " li.problem"), "the server's refusal")
        self.assertEqual(["Live_Ops_Event_Info[0].Event_skin_img"], [e.text for e in self.page.all(card + " li.problem code.field")])
        self.assertIn("upload it first", self.page.text_of(card + " li.problem"))
        self.assertEqual(before, self.admin("/admin/values").get("values", {}).get("QXR417_Live_Ops_Event_Info"))

        # The drive switch is a boolean; a text with markup is shown as it is.
        name_card = '[data-key="QXR417_current_campaign"]'
        markup = '<img id="injected" src="x" onerror="document.title=1">'
        field = self.page.find(name_card + " input")
        field.clear()
        field.send_keys(markup)
        self.page.find(name_card + " button.save").click()
        self.page.until(lambda: self.page.text_of(name_card + " .status") == "Saved.", "the saved value")
        self.assertEqual(markup, self.admin("/admin/values")["values"]["QXR417_current_campaign"]["value"])
        self.driver.refresh()
        self.page.until(lambda: self.page.all(name_card + " input"), "the values again")
        self.assertEqual(markup, self.page.find(name_card + " input").get_attribute("value"))
        self.page.find(name_card + " button.history").click()
        self.page.until(lambda: markup in self.page.text_of(name_card + " .history-list"), "the history")
        self.assertEqual([], self.page.all("#injected"))

    def save_value(self, key, text):
        card = f'[data-key="{key}"]'
        self.page.until(lambda: self.page.all(card + " .value-editor"), key)
        editor = self.page.find(card + " .value-editor")
        self.driver.execute_script("arguments[0].value = arguments[1]", editor, text)
        self.page.find(card + " button.save").click()
        self.page.until(lambda: self.page.text_of(card + " .status") or self.page.all(card + " li.problem"), "an answer for " + key)
        return [e.text for e in self.page.all(card + " li.problem")]

    def test_the_campaign_lists_show_their_pictures(self):
        self.signed_in()
        self.page.tab("values")
        popup = {"campaign_name": "VRN352", "store_url": "javascript:alert(1)",
                 "promoImage_url": self.server.url + "/pictures/winter_rush.png", "buttonText": "Continue"}
        refused = self.save_value("QXR417_xpromo_campaigns", json.dumps({"xpromo_campaigns": [popup]}))
        self.assertEqual(1, len(refused))
        self.assertIn("xpromo_campaigns[0].store_url", refused[0])
        popup["store_url"] = "https://links.busrun.example/vrn352"
        icon = {"campaign_name": "VRN347", "store_url": "https://links.busrun.example/vrn347", "promoImage_url": "winter_rush.png"}
        self.assertEqual([], self.save_value("QXR417_xpromo_campaigns", json.dumps({"xpromo_campaigns": [popup]})))
        self.assertEqual([], self.save_value("QXR417_xpromo_campaigns_icon", json.dumps({"xpromo_campaigns_icon": [icon]})))
        self.assertEqual([], self.save_value("QXR417_current_campaign", "VRN352"))

        self.page.tab("campaigns")
        card = '#campaigns-popup [data-campaign="VRN352"]'
        self.page.until(lambda: self.page.all(card), "the popup campaign")
        self.assertIn("current", self.page.find(card).get_attribute("class"))
        self.assertIn("Button: Continue", self.page.text_of(card))
        self.assertEqual(popup["store_url"], self.page.find(card + " a").get_attribute("href"))
        for shown in (card, '#campaigns-icon [data-campaign="VRN347"]'):
            picture = self.page.find(shown + " img")
            self.page.until(lambda: self.driver.execute_script("return arguments[0].complete && arguments[0].naturalWidth", picture),
                            "the picture of " + shown)
            self.assertTrue(picture.get_attribute("src").endswith("/pictures/winter_rush.png"))
        self.assertNotIn("current", self.page.find('#campaigns-icon [data-campaign="VRN347"]').get_attribute("class"))

    def test_a_scheduled_event_shows_at_the_next_start_of_a_game(self):
        first = self.game()
        harness.boot_to_menu(first)
        self.assertNotEqual("Spring Sprint", first.value("LiveOpsEventsManager.currentEvent"))
        self.assertEqual(0, first.finish())

        self.signed_in()
        self.page.tab("campaigns")
        self.page.upload_picture("spring_sprint.png", os.path.abspath(PICTURE))
        self.page.tab("calendar")
        # Thresholds that do not climb are refused next to their member.
        self.page.fill("#schedule-form", {**SPRING, "Step_2_needed_currency_event": "90"})
        self.page.find("#schedule-button").click()
        self.page.until(lambda: "Step_2_needed_currency_event" in self.page.text_of("#schedule-errors"), "the refusal")
        self.assertEqual([], self.page.all('#calendar-table [data-event="Spring Sprint"]'))

        self.page.fill("#schedule-form", {**SPRING, "Step_2_needed_currency_event": "250", "Event_skin_img": "spring_sprint.png"})
        self.page.find("#schedule-button").click()
        self.page.until(lambda: "scheduled and saved" in self.page.text_of("#schedule-status"), "the saved event")
        row = '#calendar-table [data-event="Spring Sprint"]'
        self.page.until(lambda: self.page.all(row), "the event in the calendar")
        self.assertIn(SPRING["Event_title"], self.page.text_of(row))
        self.assertIn("current", self.page.text_of(row))

        second = self.game()
        harness.boot_to_menu(second)
        self.assertEqual("Spring Sprint", second.value("LiveOpsEventsManager.currentEvent"))
        second.frames_until(lambda g: g.value('prefs "Event_Spring Sprint_started"') == 1, "the event started")
        self.assertEqual(0, second.finish())

    def test_a_push_from_the_console_reaches_a_running_game(self):
        game = self.game()
        harness.boot_to_menu(game)
        game.frames_until(lambda g: g.logged("SubscribeAsync completed"), "the topic subscribed")

        self.signed_in()
        self.page.tab("push")
        self.page.fill("#push-form", {"title": "Road works", "body": "The bridge is open again", "link": "https://busrun.example/news"})
        self.page.find("#push-add-pair").click()
        self.page.find("#push-data .pair-key").send_keys("level")
        self.page.find("#push-data .pair-value").send_keys("7")

        def reached():
            return int(self.page.find("#push-result").get_attribute("data-reached") or 0)

        # The game's stream may still be opening: send once it is there.
        def sent():
            self.page.find("#push-send").click()
            self.page.until(lambda: self.page.text_of("#push-result") or self.page.text_of("#push-error"), "the answer")
            return reached() >= 1
        game.frames_until(lambda g: sent(), "a stream to reach", step_frames=30, pause=0.2)
        self.assertRegex(self.page.text_of("#push-result"), r"reached [1-9]\d* game")
        game.frames_until(lambda g: g.logged("title: Road works"), "the message in its log")
        for line in ("body: The bridge is open again", "link: https://busrun.example/news", "  level: 7"):
            self.assertTrue(game.logged(line), line)

    def test_the_chart_shows_the_events_a_campaign_uploaded(self):
        # Levels 1 and 3 report their completion, each when the player
        # moves on to the next level.
        run = subprocess.run([BUSRUN, "--headless", "--campaign-levels", "1-4", "--data-dir", self.data,
                              "--services", self.server.url], capture_output=True, text=True, timeout=600)
        self.assertEqual(0, run.returncode, run.stdout + run.stderr)
        if not self.uploaded(3):
            # What the campaign left in its outbox goes at the next start.
            harness.boot_to_menu(self.game())
            self.assertTrue(self.uploaded(3))

        self.signed_in()
        self.page.tab("players")
        counted = {r["name"]: r["count"] for r in self.admin("/admin/stats/events")["by_name"]}
        for name in ("complete_level_1", "complete_level_3"):
            bar = f'#chart-by-name g.row[data-name="{name}"]'
            self.page.until(lambda: self.page.all(bar), f"a bar for {name}")
            self.assertEqual(str(counted[name]), self.page.find(bar).get_attribute("data-count"))
            self.assertEqual(str(counted[name]), self.page.find(bar + " text.count").text)
        total = sum(counted.values())
        days = self.page.all("#chart-by-day g.column")
        self.assertEqual(total, sum(int(d.get_attribute("data-count")) for d in days))
        self.assertEqual(["level 1", "level 3"], [c.get_attribute("data-name") for c in self.page.all("#chart-funnel g.column")])
        for level in (1, 3):
            column = self.page.find(f'#chart-funnel g.column[data-name="level {level}"]')
            self.assertEqual("1", column.get_attribute("data-count"))


if __name__ == "__main__":
    harness.main_or_skip(unittest.main)
