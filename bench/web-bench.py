#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The page's budgets, measured in headless Chromium (not a test: figures).

  web-bench.py BUILD_WEB_DIR [--seconds N] [--rounds N] [--settle N]

Prints, as medians:
  - the three files' size (budget: 600 KB together, uncompressed);
  - the time from navigation to the first frame on the client canvas, with
    the browser's cache off (budget: 300 ms);
  - the page's renderer CPU while the program runs, beside the project's
    bare page (bench/web-bare/bare.html) drawing a 200 x 100 patch every
    50 ms, and while it is paused, beside the bare page ticking with nothing
    to draw (budget: 1.2 times the bare page's, each): the two side by side
    in one browser, on one CPU, counted over the same seconds, round after
    round, their windows and sites swapped each round;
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
from web_cpu import count_side_by_side, one_cpu, paired, perf_works, rounds_in_pairs  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402

SIZE_BUDGET = 600 * 1000
FIRST_FRAME_BUDGET_MS = 300
CPU_BUDGET = 1.2


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--rounds", type=rounds_in_pairs, default=6,
                        help="an even number: pairs of rounds")
    parser.add_argument("--settle", type=float, default=3.0,
                        help="seconds a page runs before its CPU is counted (the browser's"
                             " compiling and the page before's clean-up are not its own)")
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

        # The page and the bare page side by side, each in a window of its
        # own and, being of two sites (127.0.0.1 and localhost), in a renderer
        # process of its own, both held to one CPU, counted over the same
        # seconds: whatever else the machine does then weighs on both alike.
        # They swap windows and sites each round, and the budget is held to
        # the pairs of rounds (web_cpu.paired).
        use_perf = perf_works()
        cpu = one_cpu()
        print("CPU counted by " + ("perf's task-clock" if use_perf else
                                   "the kernel's process times (perf is missing): steps of 10 ms")
              + ", %d rounds of %g s, each page %g s after it started, both renderers on CPU %d"
              % (args.rounds, args.seconds, args.settle, cpu))
        port = url.split(":")[2].split("/")[0]
        places = [(driver.current_window_handle, "127.0.0.1")]
        driver.switch_to.new_window("window")
        places.append((driver.current_window_handle, "localhost"))
        shares = {"running": [], "bare drawing": [], "paused": [], "bare idle": []}

        def side_by_side(page_window, bare_window, ours, yardstick):
            time.sleep(args.settle)
            bare_share, page_share = count_side_by_side(driver, [bare_window, page_window],
                                                        args.seconds, use_perf, cpu)
            shares[ours].append(page_share)
            shares[yardstick].append(bare_share)

        for round_ in range(args.rounds):
            (page_window, page_host), (bare_window, bare_host) = (
                places if round_ % 2 == 0 else places[::-1])
            bare_url = "http://%s:%s/bare.html" % (bare_host, port)
            driver.switch_to.window(bare_window)
            driver.get(bare_url)
            driver.switch_to.window(page_window)
            web_lib.open_page(driver, url.replace("127.0.0.1", page_host))
            side_by_side(page_window, bare_window, "running", "bare drawing")
            driver.switch_to.window(bare_window)
            driver.get(bare_url + "?idle")
            driver.switch_to.window(page_window)
            ActionChains(driver).send_keys(Keys.SPACE).perform()
            side_by_side(page_window, bare_window, "paused", "bare idle")
            # The next round's page starts on the other site, with a lock of
            # its own: this one ends first all the same.
            driver.get("about:blank")
        driver.switch_to.window(places[1][0])
        driver.close()
        driver.switch_to.window(places[0][0])
        med = {k: web_lib.median(v) for k, v in shares.items()}
        for k, v in med.items():
            print("CPU %-13s %6.3f %% (rounds: %s)"
                  % (k + ":", v * 100, " ".join("%.3f" % (x * 100) for x in shares[k])))
        for ours, yardstick in (("running", "bare drawing"), ("paused", "bare idle")):
            rounds = [a / b for a, b in zip(shares[ours], shares[yardstick])]
            pairs = paired(rounds)
            ratio = web_lib.median(pairs)
            print("CPU %s / %s: median %.2f of the %d pairs' %s; rounds %s (budget %.1f)"
                  % (ours, yardstick, ratio, len(pairs), " ".join("%.2f" % p for p in pairs),
                     " ".join("%.2f" % r for r in rounds), CPU_BUDGET))
            if ratio > CPU_BUDGET:
                missed.append("CPU " + ours)

    # A tab in the background: the program's ticks as Chromium lets them, in
    # a browser that throttles background tabs as one a person starts does.
    with web_lib.served_page(args.build_dir, [bare]) as url, \
            web_lib.browser(throttle_background=True) as driver:
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                               {"source": web_lib.RECORD_PRESENTS})
        web_lib.open_page(driver, url)
        first_tab = driver.current_window_handle
        driver.switch_to.new_window("tab")
        driver.get(url[:url.rindex("/") + 1] + "bare.html?idle")
        time.sleep(args.background_seconds)
        driver.switch_to.window(first_tab)
        time.sleep(2)
        end, visibility = driver.execute_script(
            "return [performance.now(), window.frelnaVisibility.slice()]")
        hidden_at = next((t for t, s in visibility if s == "hidden"), None)
        shown_at = next((t for t, s in visibility if s == "visible" and hidden_at and t > hidden_at),
                        end)
        if hidden_at is None:
            print("background tab: the page was never hidden (visibility changes: %r)" % visibility)
        else:
            frames = web_lib.presents(driver)

            def gaps_between(since, until):
                shown = [t for t in frames if since < t < until]
                gaps = [b - a for a, b in zip(shown, shown[1:])]
                return "%d frames%s" % (len(shown), "; median gap %.0f ms, longest %.0f ms" % (
                    web_lib.median(gaps), max(gaps)) if gaps else "")
            print("background tab: hidden for %.1f s, %s; in the 2 s shown again after, %s" % (
                (shown_at - hidden_at) / 1000, gaps_between(hidden_at, shown_at),
                gaps_between(shown_at, end)))

    if missed:
        print("budgets missed: " + ", ".join(missed))
        return 1
    print("every budget met")
    return 0


if __name__ == "__main__":
    sys.exit(main())
