"""The pieces the console's browser tests stand on: a live-ops server of its
own on a free loopback port with a fresh data folder, a headless Chromium
driven by Selenium, and headless games played against the server, either
to the end (a campaign) or step by step through their standard input."""

import json
import os
import queue
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

SKIPPED = 77
WAIT_SECONDS = 60
TOKEN_LINE = re.compile(r"operator token: ([0-9A-Za-z]+)")


def missing_browser():
    """What is missing to drive a browser, or None."""
    for program in ("chromium", "chromedriver"):
        if shutil.which(program) is None:
            return program
    try:
        import selenium  # noqa: F401
    except ImportError:
        return "python3-selenium"
    return None


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Lines:
    """The lines a process writes to one of its pipes, gathered by a thread."""

    def __init__(self, pipe):
        self.lines = []
        self._queue = queue.Queue()
        self._lock = threading.Lock()
        self._pipe = pipe
        self._thread = threading.Thread(target=self._read, args=(pipe,), daemon=True)
        self._thread.start()

    def _read(self, pipe):
        for raw in iter(pipe.readline, ""):
            line = raw.rstrip("\n")
            with self._lock:
                self.lines.append(line)
            self._queue.put(line)
        self._queue.put(None)

    def next(self, timeout):
        try:
            return self._queue.get(timeout=timeout)
        except queue.Empty:
            return None

    def close(self):
        """Once the process is gone: reads what is left and closes the pipe."""
        self._thread.join(timeout=WAIT_SECONDS)
        self._pipe.close()

    def text(self):
        with self._lock:
            return "\n".join(self.lines)


class LiveOpsServer:
    """busrun-liveops on a free port with a fresh data folder; its operator
    token read from the line it prints at its first start."""

    def __init__(self, exe, console_dir):
        self.data = tempfile.mkdtemp(prefix="liveops-")
        self.port = free_port()
        self.url = f"http://127.0.0.1:{self.port}"
        self.process = subprocess.Popen(
            [exe, "--port", str(self.port), "--data-dir", self.data, "--console-dir", console_dir],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self.output = Lines(self.process.stdout)
        self.token = self._read_token()
        self._wait_until_listening()

    def _read_token(self):
        deadline = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < deadline:
            line = self.output.next(deadline - time.monotonic())
            if line is None:
                break
            found = TOKEN_LINE.search(line)
            if found:
                return found.group(1)
        self.stop()
        raise RuntimeError("the server printed no operator token:\n" + self.output.text())

    def _wait_until_listening(self):
        deadline = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < deadline:
            try:
                with socket.create_connection(("127.0.0.1", self.port), timeout=1):
                    return
            except OSError:
                if self.process.poll() is not None:
                    break
                time.sleep(0.05)
        raise RuntimeError("the server does not listen:\n" + self.output.text())

    def admin(self, method, path, body=None):
        """A console call made directly, with the operator token."""
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(self.url + path, data=data, method=method,
                                         headers={"Authorization": "Bearer " + self.token, "Content-Type": "application/json"})
        with urllib.request.urlopen(request, timeout=10) as answer:
            return json.load(answer)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
            self.output.close()
        shutil.rmtree(self.data, ignore_errors=True)


class Game:
    """A headless game against the server, driven line by line through its
    standard input: frames only pass when the test says so, and the test
    waits for what the game shows, not for a time."""

    def __init__(self, exe, services, data_dir, now, extra=()):
        self.process = subprocess.Popen(
            [exe, "--headless", "--script", "-", "--log", "--data-dir", data_dir,
             "--services", services, "--now", now, *extra],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, bufsize=1)
        self.out = Lines(self.process.stdout)
        self.log = Lines(self.process.stderr)

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def value(self, expr):
        """The value of a runner expression now."""
        self.send("print " + expr)
        deadline = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < deadline:
            line = self.out.next(deadline - time.monotonic())
            if line is None:
                break
            try:
                printed = json.loads(line)
            except ValueError:
                continue
            if isinstance(printed, dict) and printed.get("expr") == expr:
                return printed.get("value")
        raise AssertionError(f"the game printed nothing for {expr}:\n{self.log.text()}")

    def frames_until(self, holds, what, step_frames=6, pause=0.01):
        """Plays a few frames at a time, leaving the network time to answer
        in between, until holds(game) is true."""
        deadline = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < deadline:
            if holds(self):
                return
            self.send(f"frames {step_frames}")
            time.sleep(pause)
        raise AssertionError(f"the game never showed {what}; its log:\n{self.log.text()[-4000:]}")

    def logged(self, line):
        return line in self.log.lines

    def finish(self):
        """Ends the script; the game's exit status."""
        if self.process.poll() is None:
            try:
                self.process.stdin.close()
            except OSError:
                pass
            try:
                self.process.wait(timeout=WAIT_SECONDS)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
            self.out.close()
            self.log.close()
        return self.process.returncode


def boot_to_menu(game):
    """Starts as a player who accepted the privacy gate before, holding the
    start-up until the remote values arrived, then plays on to the menu."""
    game.send("prefs int PrivacyAccepted 1")
    game.send("ads appopen fails")
    game.send("boot")
    game.frames_until(lambda g: (g.value("remote.status") or {}).get("fetch") == "success",
                      "remote values fetched from the server", step_frames=1)
    game.frames_until(lambda g: g.value("scene") == "Menu", "the menu", step_frames=30, pause=0)


def browser():
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service

    options = webdriver.ChromeOptions()
    for argument in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage", "--window-size=1280,900",
                     "--disable-gpu", "--lang=en-US"):
        options.add_argument(argument)
    chromium = shutil.which("chromium")
    if chromium:
        options.binary_location = chromium
    return webdriver.Chrome(service=Service(executable_path=shutil.which("chromedriver")), options=options)


def main_or_skip(unittest_main):
    lacking = missing_browser()
    if lacking:
        print(f"SKIPPED: the browser tests need chromium, chromedriver and python3-selenium; {lacking} is missing "
              "(./scripts/install-deps installs them)")
        sys.exit(SKIPPED)
    unittest_main()
