# SPDX-License-Identifier: MIT
"""The CPU of pages in headless Chromium, counted per renderer process (for
web-bench.py and web-ab.py)."""

import argparse
import os
import subprocess
import time

import web_lib


def renderer_pids(driver):
    """The browser's renderer processes (not its extensions' or its own UI's)."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                stat = f.read()
        except OSError:
            continue
        children.setdefault(int(stat[stat.rindex(")") + 2:].split()[1]), []).append(int(entry))
    found, todo = [], [driver.service.process.pid]
    while todo:
        pid = todo.pop()
        todo += children.get(pid, [])
        try:
            with open("/proc/%d/cmdline" % pid, "rb") as f:
                command = f.read().replace(b"\0", b" ")
        except OSError:
            continue
        if (b"--type=renderer" in command and b"--extension-process" not in command
                and b"--top-chrome-webui" not in command):
            found.append(pid)
    return found


def perf_works():
    try:
        return subprocess.run(["perf", "stat", "-x,", "-e", "task-clock", "true"],
                              capture_output=True).returncode == 0
    except OSError:
        return False


def cpu_ticks(pid):
    """The process's user and system time so far, in clock ticks."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def renderer_of_window(driver, pids):
    """Which of the renderer processes draws the current window: the one
    whose CPU rises while the window's page is kept busy for a moment."""
    before = {pid: cpu_ticks(pid) for pid in pids}
    driver.execute_script("var t = performance.now(); while (performance.now() - t < 400) {}")
    return max(pids, key=lambda pid: cpu_ticks(pid) - before[pid])


def cpu_shares(pids, seconds, use_perf):
    """Each process's CPU time over the same `seconds` of wall time, as a
    fraction: counted by perf to the nanosecond, or else in the kernel's
    steps of 10 ms."""
    if not use_perf:
        before = {pid: cpu_ticks(pid) for pid in pids}
        time.sleep(seconds)
        hz = os.sysconf("SC_CLK_TCK")
        return {pid: (cpu_ticks(pid) - before[pid]) / hz / seconds for pid in pids}
    counters = {pid: subprocess.Popen(["perf", "stat", "-x,", "-e", "task-clock", "-p", str(pid),
                                       "--", "sleep", str(seconds)],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
                for pid in pids}
    shares = {}
    for pid, counter in counters.items():
        shares[pid] = 0.0  # "<not counted>": it did not run
        for line in counter.communicate()[1].splitlines():
            fields = line.split(",")
            if len(fields) > 2 and fields[2] == "task-clock":
                try:
                    shares[pid] = float(fields[0]) / 1000 / seconds
                except ValueError:
                    pass
    return shares


def one_cpu():
    """The CPU both pages' renderers are held to: the last this process may
    use."""
    return max(os.sched_getaffinity(0))


def hold_to_cpu(pids, cpu):
    """Holds every thread of each process to the one CPU, so that the pages
    counted side by side run at the same clock, over the same caches. Apart,
    each on whichever core the kernel gave it, their figures moved more
    from round to round than the changes to be told apart."""
    for pid in pids:
        for entry in os.listdir("/proc/%d/task" % pid):
            try:
                os.sched_setaffinity(int(entry), {cpu})
            except OSError:
                pass  # a thread that has ended meanwhile


def paired(ratios):
    """Rounds taken two by two, the two pages' places swapped between the
    two: each pair's geometric mean. Whichever window or site a page has
    weighs on its figure (the same build set against itself came out 1.11
    one way round and 0.99 the other), and a pair has each page once in each
    place."""
    return [(ratios[i] * ratios[i + 1]) ** 0.5 for i in range(0, len(ratios) - 1, 2)]


def rounds_in_pairs(text):
    """--rounds: an even number, 2 or more, since the rounds are paired."""
    rounds = int(text)
    if rounds < 2 or rounds % 2:
        raise argparse.ArgumentTypeError("an even number, 2 or more: the rounds are taken in pairs")
    return rounds


def hold_renderers(driver, windows, cpu):
    """The renderer processes drawing `windows`, in their order, each found
    and all held to `cpu`."""
    pids = renderer_pids(driver)
    found = []
    for window in windows:
        driver.switch_to.window(window)
        found.append(renderer_of_window(driver, pids))
    web_lib.check(len(set(found)) == len(found), "the pages share a renderer process")
    hold_to_cpu(found, cpu)
    return found


def count_side_by_side(driver, windows, seconds, use_perf, cpu):
    """The CPU shares of the renderers drawing `windows`, in their order: each
    page's renderer found, all held to `cpu`, counted over the same
    `seconds`."""
    found = hold_renderers(driver, windows, cpu)
    shares = cpu_shares(found, seconds, use_perf)
    return [shares[pid] for pid in found]
