#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The page's budgets, measured in headless Chromium (not a test: figures).

  web-bench.py BUILD_WEB_DIR [--seconds N] [--rounds N]

Prints, as medians:
  - the three files' size (budget: 600 KB together, uncompressed);
  - the time from navigation to the first frame on the client canvas, with
    the browser's cache off (budget: 300 ms);
  - the renderer process's CPU while the program runs, beside the project's
    bare page (bench/web-bare/bare.html) drawing a 200 x 100 patch every
    50 ms, and while it is paused, beside the bare page ticking with nothing
    to draw (budget: 1.2 times the bare page's, each), measured in turns in
    one browser run;
  - what Chromium does to the ticks of a tab put in the background.
Exits 1 when a budget is missed.
"""

import argparse
import os
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "web"))

import web_lib  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402

SIZE_BUDGET = 600 * 1000
FIRST_FRAME_BUDGET_MS = 300
CPU_BUDGET = 1.2


def cpu_share(driver, seconds):
    """The renderer's CPU time over `seconds` of wall time, as a fraction."""
    def metrics():
        return {m["name"]: m["value"]
                for m in driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]}
    before = metrics()
    time.sleep(seconds)
    after = metrics()
    wall = after["Timestamp"] - before["Timestamp"]
    return ((after["ProcessTime"] - before["ProcessTime"]) / wall,
            (after["ThreadTime"] - before["ThreadTime"]) / wall)


def open_bare(driver, base, idle):
    driver.get(base + "bare.html" + ("?idle" if idle else ""))
    time.sleep(0.5)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("--seconds", type=float, default=5.0)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--loads", type=int, default=7)
    parser.add_argument("--background-seconds", type=float, default=15.0)
    args = parser.parse_args()
    missed = []

    sizes = {name: os.path.getsize(os.path.join(args.build_dir, name))
             for name in web_lib.PAGE_FILES}
    total = sum(sizes.values())
    print("files: " + ", ".join("%s %d B" % item for item in sizes.items()) +
          "; together %d B (%.1f KB; budget %d KB)" % (total, total / 1000, SIZE_BUDGET // 1000))
    if total > SIZE_BUDGET:
        missed.append("size")

    bare = os.path.join(here, "web-bare", "bare.html")
    with web_lib.served_page(args.build_dir, [bare]) as url, web_lib.browser() as driver:
        base = url[:url.rindex("/") + 1]
        driver.execute_cdp_cmd("Network.enable", {})
        driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                               {"source": web_lib.RECORD_PRESENTS})
        firsts = []
        for _ in range(args.loads):
            driver.get("about:blank")
            driver.get(url)
            firsts.append(web_lib.wait_for(lambda: driver.execute_script(
                "return window.frelnaPresents && window.frelnaPresents[0]"), "the first frame"))
        first = web_lib.median(firsts)
        print("navigation to first frame: median %.1f ms over %d loads (%s; budget %d ms)"
              % (first, len(firsts), ", ".join("%.0f" % f for f in firsts), FIRST_FRAME_BUDGET_MS))
        if first > FIRST_FRAME_BUDGET_MS:
            missed.append("first frame")

        driver.execute_cdp_cmd("Performance.enable", {})
        shares = {"running": [], "bare drawing": [], "paused": [], "bare idle": []}
        for _ in range(args.rounds):
            web_lib.open_page(driver, url)
            time.sleep(0.5)
            shares["running"].append(cpu_share(driver, args.seconds))
            ActionChains(driver).send_keys(Keys.SPACE).perform()
            time.sleep(0.5)
            shares["paused"].append(cpu_share(driver, args.seconds))
            open_bare(driver, base, idle=False)
            shares["bare drawing"].append(cpu_share(driver, args.seconds))
            open_bare(driver, base, idle=True)
            shares["bare idle"].append(cpu_share(driver, args.seconds))
        med = {k: (web_lib.median([p for p, _ in v]), web_lib.median([t for _, t in v]))
               for k, v in shares.items()}
        for k, (process, thread) in med.items():
            print("CPU %-13s renderer process %5.2f %%, its main thread %5.2f %% (median of %d;"
                  " process %s)" % (k + ":", process * 100, thread * 100, args.rounds,
                                   " ".join("%.2f" % (p * 100) for p, _ in shares[k])))
        for ours, yardstick in (("running", "bare drawing"), ("paused", "bare idle")):
            ratio = med[ours][0] / med[yardstick][0]
            print("CPU %s / %s: %.2f (budget %.1f; main threads alone %.2f)"
                  % (ours, yardstick, ratio, CPU_BUDGET, med[ours][1] / med[yardstick][1]))
            if ratio > CPU_BUDGET:
                missed.append("CPU " + ours)

        # A tab in the background: the program's ticks as Chromium lets them.
        web_lib.open_page(driver, url)
        first_tab = driver.current_window_handle
        start = driver.execute_script("return performance.now()")
        driver.switch_to.new_window("tab")
        driver.get(base + "bare.html?idle")
        time.sleep(args.background_seconds)
        driver.switch_to.window(first_tab)
        end, visibility = driver.execute_script(
            "return [performance.now(), window.frelnaVisibility.slice()]")
        hidden_at = next((t for t, s in visibility if s == "hidden"), None)
        shown_at = next((t for t, s in visibility if s == "visible" and hidden_at and t > hidden_at),
                        end)
        if hidden_at is None:
            print("background tab: the page was never hidden (visibility changes: %r)" % visibility)
        else:
            shown = [t for t in web_lib.presents(driver) if hidden_at < t < shown_at]
            gaps = [b - a for a, b in zip(shown, shown[1:])]
            print("background tab: hidden for %.1f s, %d frames meanwhile%s" % (
                (shown_at - hidden_at) / 1000, len(shown),
                "; median gap %.0f ms, longest %.0f ms" % (web_lib.median(gaps), max(gaps))
                if gaps else ""))
        del start

    if missed:
        print("budgets missed: " + ", ".join(missed))
        return 1
    print("every budget met")
    return 0


if __name__ == "__main__":
    sys.exit(main())
