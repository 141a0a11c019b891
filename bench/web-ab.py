#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Two builds of the page side by side (not a test: figures).

  web-ab.py BUILD_A BUILD_B [--paused] [--seconds N] [--rounds N] [--settle N]

Runs build A's page and build B's page at once, each in a window of its own
and, served to one as 127.0.0.1 and to the other as localhost, in a
renderer process of its own, and counts both over the same seconds: what
else the machine does weighs on both alike, which counting them in turns
cannot promise for figures this small. Both renderers are held to one CPU.
The two swap hosts and windows each round; each pair of rounds has each
build once in each place. Prints each round's A / B and the median of the
pairs' geometric means: the way to tell whether a change to the page costs
less.
"""

import argparse
import os
import shutil
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "web"))

import web_lib  # noqa: E402
from web_cpu import count_side_by_side, one_cpu, paired, perf_works, rounds_in_pairs  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_a")
    parser.add_argument("build_b")
    parser.add_argument("--paused", action="store_true", help="both paused (Space) while counted")
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--rounds", type=rounds_in_pairs, default=12,
                        help="an even number: pairs of rounds")
    parser.add_argument("--settle", type=float, default=3.0)
    args = parser.parse_args()

    root = tempfile.mkdtemp(prefix="frelna-web-ab-")
    for name, build in (("a", args.build_a), ("b", args.build_b)):
        os.mkdir(os.path.join(root, name))
        for file in web_lib.PAGE_FILES:
            shutil.copy(os.path.join(build, file), os.path.join(root, name))
    use_perf = perf_works()
    cpu = one_cpu()
    ratios = []
    try:
        with web_lib.served_folder(root) as base, web_lib.browser() as driver:
            windows = [driver.current_window_handle]
            driver.switch_to.new_window("window")
            windows.append(driver.current_window_handle)
            for round_ in range(args.rounds):
                # Each host holds its own one-copy lock: the pages of the
                # round before go first.
                for window in windows:
                    driver.switch_to.window(window)
                    driver.get("about:blank")
                hosts = ["127.0.0.1", "localhost"]
                order = ["a", "b"] if round_ % 2 == 0 else ["b", "a"]
                for window, name, host in zip(windows, order, hosts):
                    driver.switch_to.window(window)
                    web_lib.open_page(driver, base.replace("127.0.0.1", host) + name + "/frelna.html")
                    if args.paused:
                        ActionChains(driver).send_keys(Keys.SPACE).perform()
                time.sleep(args.settle)
                share = dict(zip(order, count_side_by_side(driver, windows, args.seconds,
                                                           use_perf, cpu)))
                ratios.append(share["a"] / share["b"])
                print("round %d: A %.3f %%, B %.3f %%, A / B %.2f"
                      % (round_ + 1, share["a"] * 100, share["b"] * 100, ratios[-1]), flush=True)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    pairs = paired(ratios)
    print("A / B, %s: median %.2f over %d pairs of rounds of %g s, the places swapped within"
          " each (%s), both renderers on CPU %d (counted by %s); A above B in %d"
          % ("paused" if args.paused else "running", web_lib.median(pairs), len(pairs),
             args.seconds, " ".join("%.2f" % p for p in pairs), cpu,
             "perf's task-clock" if use_perf else "the kernel's process times",
             sum(1 for p in pairs if p > 1)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
