#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Where the page's renderer CPU goes, beside the bare page's (not a test:
figures).

  web-split.py BUILD_WEB_DIR [--paused] [--unwinding] [--seconds N] [--settle N]

Runs the page (127.0.0.1, first window) and the bare page (localhost,
second window) side by side, both renderers held to one CPU as web-bench.py
holds them, samples each with `perf record` over the same seconds, and
prints each renderer's CPU time split by thread and by what ran: the
browser's own code, the kernel, the C library, and the code V8 compiled
(the page's WebAssembly and both pages' scripts, named through Chromium's
--perf-basic-prof). With --paused the page is paused (Space) and the bare
page ticks with nothing to draw.

One run with fixed places: the place a page has moves its total by up to a
tenth (see bench/README.md), so web-bench.py, not this, holds the budget.
This tells which part of the difference is the program's own code and
which the browser's work around it.
"""

import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "web"))

import web_lib  # noqa: E402
from web_cpu import hold_renderers, one_cpu  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402

TICK_S = 0.05


def what_ran(dso):
    if dso.startswith("[JIT]"):
        return "compiled by V8 (wasm, script)"
    if dso.startswith("[kernel"):
        return "kernel"
    if dso.startswith("libc.") or dso.startswith("libm."):
        return "C library"
    return dso


def split(data):
    """{(thread, what ran): milliseconds} of one perf record file."""
    report = subprocess.run(
        ["perf", "report", "-i", data, "--stdio", "--no-children", "-g", "none",
         "--sort", "comm,dso"], capture_output=True, text=True)
    web_lib.check(report.returncode == 0, "perf report failed: " + report.stderr.strip())
    total = re.search(r"Event count \(approx\.\): (\d+)", report.stdout)
    web_lib.check(total is not None, "perf report gave no event count (no samples?)")
    total_ms = int(total.group(1)) / 1e6  # cpu-clock's count is in nanoseconds
    parts = {}
    for line in report.stdout.splitlines():
        fields = re.match(r"\s+([\d.]+)%\s+(\S+)\s+(.+?)\s*$", line)
        if fields:
            key = (fields.group(2), what_ran(fields.group(3)))
            parts[key] = parts.get(key, 0.0) + float(fields.group(1)) / 100 * total_ms
    return parts


def remove_maps_of_ended(maps_before):
    """The code maps each of the browser's processes wrote to /tmp and left
    there: the new ones whose process has ended."""
    for path in set(glob.glob("/tmp/perf-*.map")) - maps_before:
        pid = path[len("/tmp/perf-"):-len(".map")]
        if pid.isdigit() and not os.path.exists("/proc/" + pid):
            try:
                os.remove(path)
            except OSError:
                pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("--paused", action="store_true")
    parser.add_argument("--unwinding", action="store_true",
                        help="the page made to wait by Asyncify's unwinding, as in a browser"
                             " that cannot suspend WebAssembly")
    parser.add_argument("--seconds", type=float, default=15.0)
    parser.add_argument("--settle", type=float, default=5.0,
                        help="seconds both pages run before they are sampled")
    args = parser.parse_args()
    web_lib.check(subprocess.run(["perf", "record", "-o", os.devnull, "--", "true"],
                                 capture_output=True).returncode == 0,
                  "perf record does not work here (missing, or not allowed)")

    bare = os.path.join(here, "web-bare", "bare.html")
    args.build_dir = os.path.abspath(args.build_dir)
    out = tempfile.mkdtemp(prefix="frelna-web-split-")
    # V8 writes a log per isolate into the browser's working folder when it
    # names its code for perf: keep them with the samples.
    cwd = os.getcwd()
    os.chdir(out)
    maps_before = set(glob.glob("/tmp/perf-*.map"))
    try:
        page, bare_parts, cpu = sample(args, bare, out)
    finally:
        os.chdir(cwd)
        shutil.rmtree(out, ignore_errors=True)
        remove_maps_of_ended(maps_before)
    report(args, page, bare_parts, cpu)


def sample(args, bare, out):
    with web_lib.served_page(args.build_dir, [bare]) as url, \
            web_lib.browser(["--js-flags=--perf-basic-prof"]) as driver:
        port = url.split(":")[2].split("/")[0]
        page_window = driver.current_window_handle
        if args.unwinding:
            driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                   {"source": web_lib.WITHOUT_SUSPENDING})
        web_lib.open_page(driver, url)
        if args.paused:
            ActionChains(driver).send_keys(Keys.SPACE).perform()
        driver.switch_to.new_window("window")
        bare_window = driver.current_window_handle
        driver.get("http://localhost:%s/bare.html%s" % (port, "?idle" if args.paused else ""))
        time.sleep(args.settle)
        cpu = one_cpu()
        found = hold_renderers(driver, [page_window, bare_window], cpu)
        records = []
        for name, pid in zip(("page", "bare"), found):
            data = os.path.join(out, name + ".data")
            records.append((data, subprocess.Popen(
                ["perf", "record", "-e", "cpu-clock", "-F", "4000", "-o", data, "-p", str(pid), "--",
                 "sleep", str(args.seconds)],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)))
        for _, record in records:
            record.wait()
        # The names of V8's code are in /tmp/perf-PID.map while the browser
        # runs: report before it ends.
        return split(records[0][0]), split(records[1][0]), cpu


def report(args, page, bare_parts, cpu):
    ticks = args.seconds / TICK_S
    print("renderer CPU over %g s on CPU %d, %s; ms in all, and µs a tick of 50 ms"
          % (args.seconds, cpu, "both paused (bare: idle)" if args.paused else "both running"))
    print("%-16s %-30s %9s %9s %9s %9s" % ("thread", "what ran", "page ms", "bare ms",
                                         "page-bare", "µs/tick"))
    keys = sorted(set(page) | set(bare_parts),
                  key=lambda k: -(page.get(k, 0.0) + bare_parts.get(k, 0.0)))
    for key in keys:
        a, b = page.get(key, 0.0), bare_parts.get(key, 0.0)
        if a < 0.5 and b < 0.5:
            continue
        print("%-16s %-30s %9.1f %9.1f %+9.1f %+9.0f" % (key[0][:16], key[1][:30], a, b, a - b,
                                                        (a - b) * 1000 / ticks))
    a, b = sum(page.values()), sum(bare_parts.values())
    print("%-47s %9.1f %9.1f %+9.1f %+9.0f  (page / bare %.2f)"
          % ("all", a, b, a - b, (a - b) * 1000 / ticks, a / b))


if __name__ == "__main__":
    main()
