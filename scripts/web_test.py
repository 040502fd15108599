#!/usr/bin/env python3
"""web_test.py [BUILD_DIR]: plays level 1 of the browser build in headless Chromium.

Serves the build on the loopback, opens it with the level, a seed and the input script of
tests/web/level1.txt in the address, and reads the run report from the page's console. Then opens
the page again with the same browser profile and checks that the saved progress came back from
IndexedDB. Exits non-zero when the page cannot reach the battle, or the battle is not won."""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONSOLE = re.compile(r':CONSOLE(?:\(\d+\))?:?\d*\] "(.*)", source:')


def chromium():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    sys.exit("web test: Chromium is not installed (apt-get install chromium)")


def serve(build):
    server = subprocess.Popen([sys.executable, os.path.join(ROOT, "scripts/web_serve.py"), build, "0"],
                              stdout=subprocess.PIPE, text=True,
                              env={**os.environ, "LAWN_WEB_QUIET": "1"})
    line = server.stdout.readline()
    m = re.search(r"(http://127\.0\.0\.1:\d+/)", line)
    if not m:
        server.kill()
        sys.exit("web test: the server did not start: " + line)
    return server, m.group(1)


def run_page(url, profile, until, timeout):
    """Console lines of one page visit, up to the line for which until() is true."""
    cmd = [chromium(), "--headless=new", "--no-sandbox", "--use-angle=swiftshader",
           "--enable-unsafe-swiftshader", "--enable-logging=stderr", "--v=0",
           "--window-size=1280,720", "--autoplay-policy=no-user-gesture-required",
           "--user-data-dir=" + profile, url]
    browser = subprocess.Popen(cmd, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, text=True,
                               errors="replace")
    lines = []
    timer = threading.Timer(timeout, browser.kill)
    timer.start()
    try:
        for raw in browser.stderr:
            m = CONSOLE.search(raw)
            if not m:
                continue
            text = m.group(1)
            lines.append(text)
            if until(text):
                time.sleep(1)  # let the last copy to IndexedDB finish
                break
    finally:
        timer.cancel()
        browser.kill()
        browser.wait()
    return lines


# The same rule as the desktop's end-to-end scripts: a level's dialogue opens 4.5 s in and takes
# one click per step and one to close; the rest of the script moves later by that time.
DIALOGUE_OPENS, FIRST_CLICK, CLICK_EVERY = 4.5, 0.1, 0.05


def through_dialogue(level, script):
    with open(os.path.join(ROOT, "assets/Json/Dialog/LevelDialogs.json"), encoding="utf-8") as f:
        table = json.load(f)
    entry = table.get("LevelDialog" + str(level))
    clicks = len(entry["steps"]) + 1 if entry else 0
    shift = FIRST_CLICK + CLICK_EVERY * (clicks - 1) + 0.01 if clicks else 0
    out = [f"{DIALOGUE_OPENS + FIRST_CLICK + CLICK_EVERY * i:.6f} click-px 4 4" for i in range(clicks)]
    for line in script.splitlines():
        parts = line.split(" ", 1)
        try:
            t = float(parts[0])
        except ValueError:
            out.append(line)
            continue
        out.append(f"{t + shift:.6f} {parts[1]}" if t >= DIALOGUE_OPENS else line)
    return "\n".join(out) + "\n"


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/web"))
    if not os.path.isfile(os.path.join(build, "index.html")):
        sys.exit("web test: no browser build in " + build + " (run scripts/web.sh)")
    with open(os.path.join(ROOT, "tests/web/level1.txt")) as f:
        script = through_dialogue(1, f.read())
    server, base = serve(build)
    profile = tempfile.mkdtemp(prefix="lawn-web-test-")
    failures = []
    try:
        started = time.monotonic()
        query = urllib.parse.urlencode({"level": "1", "seed": "3", "fast": "", "report": "",
                                        "seconds": "420", "input": script})
        lines = run_page(base + "index.html?" + query, profile,
                         lambda t: t.startswith("lawn-defence: finished"), 240)
        for t in lines:
            if t.startswith("lawn-defence: first frame"):
                print("web test:", t)
        reports = [json.loads(t.replace('\\"', '"')) for t in lines if t.startswith("{")]
        if not reports:
            failures.append("no run report on the console; the last lines were:\n  " +
                            "\n  ".join(lines[-15:]))
        else:
            report = reports[-1]
            print("web test: level 1 report:", json.dumps(report, ensure_ascii=False))
            if report.get("level") != 1 or report.get("outcome") != "won":
                failures.append("level 1 was not won in the browser")
        print(f"web test: the battle took {time.monotonic() - started:.1f} s in the browser")
        if not any("Level status saved" in t for t in lines):
            failures.append("the battle saved no progress")

        # The same profile again: the slot's progress must come back from IndexedDB.
        again = run_page(base + "index.html?" + urllib.parse.urlencode({"level": "1", "frames": "30"}),
                         profile, lambda t: t.startswith("lawn-defence: finished"), 120)
        if any("not found" in t for t in again) or \
                not any("currentSave.txt" in t for t in again):
            failures.append("the saved progress did not survive a reload:\n  " +
                            "\n  ".join(again[-15:]))
        else:
            print("web test: the saved progress came back after a reload")
    finally:
        server.kill()
        shutil.rmtree(profile, ignore_errors=True)
    for f in failures:
        print("web test: FAILED:", f, file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
