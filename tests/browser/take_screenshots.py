"""Takes the console's pictures in docs/screenshots/console_*.png: the
sign-in refusing a wrong token, the remote values, the calendar with a scheduled event, the campaigns, the push
composer after a message reached a game, and the players' charts after a
campaign played against the server.

    python3 tests/browser/take_screenshots.py build/debug/busrun build/debug/server/busrun-liveops
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile

import harness
from console_page import ConsolePage

TOP = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SHOTS = os.path.join(TOP, "docs", "screenshots")
WIDTH = 1280
MAX_HEIGHT = 1600


def shoot(page, name):
    """The whole page, up to a height, as docs/screenshots/console_NAME.png."""
    height = page.driver.execute_script("return document.documentElement.scrollHeight")
    metrics = {"width": WIDTH, "height": min(max(height, 720), MAX_HEIGHT), "deviceScaleFactor": 1, "mobile": False}
    page.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", metrics)
    page.driver.save_screenshot(os.path.join(SHOTS, f"console_{name}.png"))
    page.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


def main(busrun, liveops):
    server = harness.LiveOpsServer(liveops, os.path.join(TOP, "server", "console"))
    data = tempfile.mkdtemp(prefix="busrun-")
    driver = harness.browser()
    game = None
    try:
        picture = server.url + "/pictures/winter_rush.png"
        popup = [{"campaign_name": "VRN352", "store_url": "https://links.busrun.example/vrn352", "promoImage_url": picture,
                  "buttonText": "Continue"},
                 {"campaign_name": "VRN347", "store_url": "https://links.busrun.example/vrn347", "promoImage_url": picture,
                  "buttonText": "Download Now!"}]
        server.admin("PUT", "/admin/values/QXR417_xpromo_campaigns", {"value": json.dumps({"xpromo_campaigns": popup})})
        server.admin("PUT", "/admin/values/QXR417_xpromo_campaigns_icon", {"value": json.dumps({"xpromo_campaigns_icon": [
            {k: v for k, v in popup[0].items() if k != "buttonText"}]})})
        server.admin("PUT", "/admin/values/QXR417_current_campaign_icon", {"value": "VRN352"})
        server.admin("PUT", "/admin/values/QXR417_current_campaign", {"value": "VRN352"})
        page = ConsolePage(driver, server.url)
        page.open()
        page.sign_in("not-the-token")
        page.until(lambda: page.text_of("#sign-in-error"), "the refusal")
        shoot(page, "sign_in")
        page.sign_in(server.token)
        page.until(page.signed_in, "the pages")
        page.until(lambda: page.all('[data-key="QXR417_insterstitial_drive"]'), "the values")
        shoot(page, "values")

        page.tab("calendar")
        page.fill("#schedule-form", {"Actual_event": "Spring Sprint", "Event_title": "Spring Sprint",
                                     "Event_start_date": "01/03/2027", "Event_end_date": "01/04/2027"})
        page.find("#schedule-button").click()
        page.until(lambda: page.all('#calendar-table [data-event="Spring Sprint"]'), "the scheduled event")
        shoot(page, "calendar")

        page.tab("campaigns")
        page.until(lambda: page.all('#campaigns-popup [data-campaign="VRN347"]'), "the campaigns")
        page.until(lambda: driver.execute_script("return [...document.images].every(i => i.complete && i.naturalWidth)"), "the pictures")
        shoot(page, "campaigns")

        game = harness.Game(busrun, server.url, data, "2026-12-25T10:00:00")
        harness.boot_to_menu(game)
        game.frames_until(lambda g: g.logged("SubscribeAsync completed"), "the topic subscribed")
        page.tab("push")
        page.fill("#push-form", {"title": "Winter Rush is on", "body": "Collect snowflakes on every route until March.",
                                 "link": "https://busrun.example/winter"})
        page.find("#push-add-pair").click()
        page.find("#push-data .pair-key").send_keys("event")
        page.find("#push-data .pair-value").send_keys("Winter Rush")

        def reached():
            page.find("#push-send").click()
            page.until(lambda: page.text_of("#push-result"), "the answer")
            return page.find("#push-result").get_attribute("data-reached") != "0"
        game.frames_until(lambda g: reached(), "a stream to reach", step_frames=30, pause=0.2)
        shoot(page, "push")

        # The events of a campaign, for the charts.
        subprocess.run([busrun, "--headless", "--campaign-levels", "1-4", "--data-dir", os.path.join(data, "campaign"),
                        "--services", server.url],
                       check=True, capture_output=True)
        page.tab("players")
        page.until(lambda: page.all("#chart-by-name g.row"), "the chart")
        shoot(page, "chart")
    finally:
        if game:
            game.finish()
        driver.quit()
        server.stop()
        shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]))
