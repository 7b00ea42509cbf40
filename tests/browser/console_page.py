"""The console as a user works it in the browser: by the fields, buttons
and texts on the page."""

from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

WAIT_SECONDS = 30


class ConsolePage:
    def __init__(self, driver, url):
        self.driver = driver
        self.url = url

    def find(self, css):
        return self.driver.find_element(By.CSS_SELECTOR, css)

    def all(self, css):
        return self.driver.find_elements(By.CSS_SELECTOR, css)

    def until(self, holds, what):
        return WebDriverWait(self.driver, WAIT_SECONDS, poll_frequency=0.1).until(
            lambda d: holds(), message="the console never showed " + what)

    def text_of(self, css):
        found = self.all(css)
        return found[0].text if found else ""

    def open(self):
        self.driver.get(self.url + "/")
        self.until(lambda: self.find("body").get_attribute("data-ready") == "true", "its page ready")

    def sign_in(self, token):
        field = self.find("#token")
        field.clear()
        field.send_keys(token)
        self.find("#sign-in-button").click()

    def signed_in(self):
        return self.find("#tabs").is_displayed() and not self.find("#sign-in").is_displayed()

    def tab(self, name):
        self.find(f'#tabs [data-tab="{name}"]').click()
        self.until(lambda: self.find("body").get_attribute("data-page") == name and self.find(f"#page-{name}").is_displayed(),
                   f"the {name} page")

    def fill(self, form_css, values):
        form = self.find(form_css)
        for name, value in values.items():
            field = form.find_element(By.NAME, name)
            if field.tag_name == "select":
                from selenium.webdriver.support.ui import Select
                Select(field).select_by_visible_text(value)
            else:
                field.clear()
                field.send_keys(value)

    def upload_picture(self, name, path):
        self.fill("#picture-form", {"name": name})
        self.find('#picture-form input[name="file"]').send_keys(path)
        self.find('#picture-form button[type="submit"]').click()
        self.until(lambda: self.all(f'#pictures [data-picture="{name}"]'), f"the picture {name}")
