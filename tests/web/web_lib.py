# SPDX-License-Identifier: MIT
"""The page in a real browser: headless Chromium driven through Selenium.

Serves a folder holding only the page's three files on 127.0.0.1 (a free
port, nothing else listening), opens it in a fresh Chromium profile, and
reads the client canvas back as RGB bytes to hold against the frames that
frelna-frames writes.
"""

import base64
import contextlib
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service

PAGE_FILES = ("frelna.html", "frelna.js", "frelna.wasm")


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


@contextlib.contextmanager
def served_page(build_dir, extra_files=()):
    """Yields the page's URL, served from a copy of its three files alone
    (and of `extra_files`, beside them)."""
    root = tempfile.mkdtemp(prefix="frelna-web-")
    try:
        for name in PAGE_FILES:
            shutil.copy(os.path.join(build_dir, name), root)
        for path in extra_files:
            shutil.copy(path, root)
        with served_folder(root) as base:
            yield base + "frelna.html"
    finally:
        shutil.rmtree(root, ignore_errors=True)


@contextlib.contextmanager
def served_folder(root):
    """Yields the URL of the folder `root`, served on 127.0.0.1 once the
    server listens."""
    port = free_port()
    server = subprocess.Popen(
        [sys.executable, "-m", "http.server", "--bind", "127.0.0.1", str(port)],
        cwd=root, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 10
        while True:
            with socket.socket() as s:
                if s.connect_ex(("127.0.0.1", port)) == 0:
                    break
            check(server.poll() is None, "the web server ended at start")
            check(time.monotonic() < deadline, "the web server did not start listening")
            time.sleep(0.02)
        yield "http://127.0.0.1:%d/" % port
    finally:
        server.terminate()
        server.wait()


def chromium_options(profile, extra=()):
    options = Options()
    chromium = shutil.which("chromium")
    check(chromium is not None, "chromium is not on the PATH")
    options.binary_location = chromium
    for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--user-data-dir=" + profile, "--window-size=900,700"):
        options.add_argument(flag)
    # Chromium's sandbox refuses to run as root.
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    for flag in extra:
        options.add_argument(flag)
    return options


@contextlib.contextmanager
def browser(extra_flags=(), throttle_background=False):
    """Headless Chromium through chromedriver. chromedriver turns off the
    throttling of background tabs' timers; throttle_background leaves it on,
    as a browser a person starts has it."""
    profile = tempfile.mkdtemp(prefix="frelna-chromium-")
    driver_path = shutil.which("chromedriver")
    check(driver_path is not None, "chromedriver is not on the PATH")
    options = chromium_options(profile, extra_flags)
    if throttle_background:
        options.add_experimental_option("excludeSwitches", ["disable-background-timer-throttling"])
    driver = webdriver.Chrome(options=options, service=Service(driver_path))
    try:
        yield driver
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


def wait_for(predicate, what, timeout=10.0):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        check(time.monotonic() < deadline, "timed out waiting for " + what)
        time.sleep(0.01)


# Makes the browser one that cannot suspend WebAssembly, run before the
# page's scripts: the page then waits by Asyncify's unwinding and rewinding.
WITHOUT_SUSPENDING = "delete WebAssembly.Suspending; delete WebAssembly.promising;"


# Records, from before the page's own scripts run, the time of every picture
# the client canvas is given.
RECORD_PRESENTS = """
(function () {
  if (window.frelnaPresents) return;
  window.frelnaPresents = [];
  window.frelnaVisibility = [];
  document.addEventListener('visibilitychange', function () {
    window.frelnaVisibility.push([performance.now(), document.visibilityState]);
  });
  var put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function () {
    if (this.canvas.id === 'client') window.frelnaPresents.push(performance.now());
    return put.apply(this, arguments);
  };
})();
"""


def open_page(driver, url):
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": RECORD_PRESENTS})
    driver.get(url)
    wait_for(lambda: driver.execute_script(
        "var c = document.getElementById('client');"
        "return c && !c.closest('[hidden]') && window.frelnaPresents.length > 0"),
        "the program's window with its first frame")


def presents(driver):
    return driver.execute_script("return window.frelnaPresents.slice()")


def canvas_rgb(driver):
    """The client canvas as (width, height, RGB bytes)."""
    width, height, data = driver.execute_script("""
      var c = document.getElementById('client');
      var d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      var s = '';
      for (var i = 0; i < d.length; i += 0x8000)
        s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
      return [c.width, c.height, btoa(s)];""")
    rgba = base64.b64decode(data)
    rgb = bytearray(width * height * 3)
    rgb[0::3] = rgba[0::4]
    rgb[1::3] = rgba[1::4]
    rgb[2::3] = rgba[2::4]
    return width, height, bytes(rgb)


def read_png_rgb(path):
    """An 8-bit RGB PNG without interlacing as (width, height, RGB bytes)."""
    with open(path, "rb") as f:
        data = f.read()
    check(data[:8] == b"\x89PNG\r\n\x1a\n", path + " is not a PNG file")
    pos, idat, width, height = 8, [], 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            check(depth == 8 and colour == 2 and interlace == 0,
                  path + ": not 8-bit RGB without interlacing")
        elif kind == b"IDAT":
            idat.append(body)
        pos += 12 + length
    raw = zlib.decompress(b"".join(idat))
    stride = width * 3
    out = bytearray(stride * height)
    previous = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = row[x - 3] if x >= 3 else 0
            up = previous[x]
            corner = previous[x - 3] if x >= 3 else 0
            if kind == 1:
                row[x] = (row[x] + left) & 0xFF
            elif kind == 2:
                row[x] = (row[x] + up) & 0xFF
            elif kind == 3:
                row[x] = (row[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                best = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                row[x] = (row[x] + best) & 0xFF
        out[y * stride:(y + 1) * stride] = row
        previous = row
    return width, height, bytes(out)


def crop(rgb, width, new_width, new_height):
    return b"".join(rgb[y * width * 3:(y * width + new_width) * 3] for y in range(new_height))


class Frames:
    """The cycle's frames as frelna-frames writes them, cut to the client."""

    def __init__(self, frelna_frames, client_width, client_height, count=20):
        out = tempfile.mkdtemp(prefix="frelna-frames-")
        try:
            subprocess.run([frelna_frames, "--count", str(count), "--out", out], check=True,
                           stdout=subprocess.DEVNULL)
            self.frames = []
            for i in range(count):
                w, h, rgb = read_png_rgb(os.path.join(out, "frame-%03d.png" % i))
                check(w >= client_width and h >= client_height,
                      "frame %d (%dx%d) is smaller than the client area" % (i, w, h))
                self.frames.append(crop(rgb, w, client_width, client_height))
        finally:
            shutil.rmtree(out, ignore_errors=True)
        self.index = {}
        for i, frame in enumerate(self.frames):
            self.index.setdefault(frame, i)

    def match(self, rgb):
        """The index of the frame equal to `rgb`, else None."""
        return self.index.get(rgb)

    def fewest_differing(self, rgb):
        """(frame, differing pixels) of the nearest frame."""
        best = None
        for i, frame in enumerate(self.frames):
            differ = sum(1 for p in range(0, len(rgb), 3) if rgb[p:p + 3] != frame[p:p + 3])
            if best is None or differ < best[1]:
                best = (i, differ)
        return best


def median(values):
    ordered = sorted(values)
    check(ordered, "no values to take the median of")
    middle = len(ordered) // 2
    return ordered[middle] if len(ordered) % 2 else (ordered[middle - 1] + ordered[middle]) / 2
