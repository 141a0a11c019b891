# SPDX-License-Identifier: MIT
"""The page in headless Chromium, one case per run:

  page_test.py CASE BUILD_WEB_DIR FRELNA_FRAMES [--unwinding]

CASE is one of the functions named in CASES below. Each case starts its own
web server and browser and fails with one line saying what it saw. With
--unwinding the browser is made one that cannot suspend WebAssembly (as
some browsers still are), so that the program waits the other way, by
Asyncify's unwinding and rewinding.
"""

import sys
import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import web_lib
from web_lib import check, wait_for

CAPTION = "Фрельна"
MENU = [("Выход", ["Выход"]), ("Помощь", ["Помощь"])]
BOX_TITLE = "О программе"
# The box's controls as its template gives them: id, text, rectangle in
# dialog units (x, y, cx, cy).
BOX_CONTROLS = [
    (1, "OK", (56, 60, 50, 14)),
    (111, "Курсовая работа по компьютерной графике", (4, 4, 152, 16)),
    (113, "Фларисова Е.М. ВК-618", (36, 16, 84, 9)),
    (101, "Пауза - при нажатии любой клавиши.", (16, 28, 140, 12)),
    (102, "Изменение скорости - при нажатии -> и <-", (8, 40, 144, 17)),
]
BOX_SIZE = (159, 87)
TICK_MS = 50


def actions(driver):
    return ActionChains(driver)


def press(driver, key):
    actions(driver).send_keys(key).perform()


def client(driver):
    return driver.find_element(By.ID, "client")


def menu_titles(driver):
    return driver.find_elements(By.CSS_SELECTOR, ".frelna-main .frelna-menu-title")


def open_menu_item(driver, title_index, item_index):
    menu_titles(driver)[title_index].find_element(By.CSS_SELECTOR, ".frelna-menu-text").click()
    item = menu_titles(driver)[title_index].find_elements(By.CSS_SELECTOR,
                                                          ".frelna-menu-item")[item_index]
    wait_for(item.is_displayed, "the menu's pop-up")
    item.click()


def frames_for(driver, frelna_frames):
    c = client(driver)
    return web_lib.Frames(frelna_frames, int(c.get_attribute("width")),
                          int(c.get_attribute("height")))


def presents_since(driver, since):
    return [t for t in web_lib.presents(driver) if t > since]


def page_now(driver):
    return driver.execute_script("return performance.now()")


def assert_running(driver, what, within_ms=600):
    start = page_now(driver)
    wait_for(lambda: len(presents_since(driver, start)) >= 2, "frames " + what,
             timeout=within_ms / 1000.0 + 2)


def assert_still(driver, what, for_ms=400):
    time.sleep(0.1)  # the input reaches the program at its next wait
    start = page_now(driver)
    before = web_lib.canvas_rgb(driver)
    time.sleep(for_ms / 1000.0)
    shown = presents_since(driver, start)
    check(not shown, "%d frames came %s" % (len(shown), what))
    check(web_lib.canvas_rgb(driver) == before, "the picture changed " + what)


def measured_interval(driver, intervals, key_presses=()):
    """The median time between frames after the keys, over `intervals`."""
    for key in key_presses:
        press(driver, key)
    time.sleep(0.05)
    start = page_now(driver)
    wait_for(lambda: len(presents_since(driver, start)) >= 2, "a frame after the keys")
    first = presents_since(driver, start)[0]
    times = wait_for(lambda: (lambda t: t if len(t) > intervals else None)(
        [t for t in web_lib.presents(driver) if t >= first]),
        "%d frame intervals" % intervals, timeout=intervals * 1.2 + 3)
    return web_lib.median([b - a for a, b in zip(times, times[1:])][:intervals])


def box(driver):
    found = driver.find_elements(By.CSS_SELECTOR, ".frelna-box")
    return found[0] if found and found[0].is_displayed() else None


def open_box(driver):
    open_menu_item(driver, 1, 0)
    return wait_for(lambda: box(driver), "the About box")


def dialog_rect(units, metrics):
    """Dialog units to pixels as the window manager converts them."""
    def mul_div(value, numerator, denominator):
        return (abs(value * numerator) + denominator // 2) // denominator
    x, y, cx, cy = units
    average, height = metrics
    left, top = mul_div(x, average, 4), mul_div(y, height, 8)
    return left, top, left + mul_div(cx, average, 4), top + mul_div(cy, height, 8)


# ---- The cases. ----

def window(driver, url, frelna_frames):
    """The window: caption, icon, menu bar, client canvas, browser keys."""
    web_lib.open_page(driver, url)
    check(driver.title == CAPTION, "document.title is %r, not %r" % (driver.title, CAPTION))
    caption = driver.find_element(By.CSS_SELECTOR, ".frelna-main .frelna-caption").text
    check(caption == CAPTION, "the title bar says %r" % caption)
    icon_pixels = driver.execute_script("""
      var i = document.querySelector('.frelna-main .frelna-title-bar canvas.frelna-icon');
      if (!i) return null;
      var d = i.getContext('2d').getImageData(0, 0, i.width, i.height).data;
      var opaque = 0, colours = {};
      for (var p = 0; p < d.length; p += 4) if (d[p + 3]) { opaque++; colours[d[p]+','+d[p+1]+','+d[p+2]] = 1; }
      return [i.width, i.height, opaque, Object.keys(colours).length];""")
    check(icon_pixels is not None, "the title bar has no icon")
    check(icon_pixels[0] == 32 and icon_pixels[1] == 32 and icon_pixels[2] > 0 and
          icon_pixels[3] > 1, "the icon is empty or flat: %r" % (icon_pixels,))

    titles = [t.find_element(By.CSS_SELECTOR, ".frelna-menu-text").text for t in menu_titles(driver)]
    check(titles == [m[0] for m in MENU], "the menu bar reads %r" % titles)
    for index, (title, items) in enumerate(MENU):
        menu_titles(driver)[index].find_element(By.CSS_SELECTOR, ".frelna-menu-text").click()
        shown = [e.text for e in menu_titles(driver)[index].find_elements(
            By.CSS_SELECTOR, ".frelna-menu-item") if e.is_displayed()]
        check(shown == items, "the %s menu shows %r" % (title, shown))
        press(driver, Keys.ESCAPE)
        wait_for(lambda: not driver.find_elements(By.CSS_SELECTOR, ".frelna-menu-popup.frelna-shown"),
                 "Esc to close the %s menu" % title)

    menu_bar = driver.find_element(By.CSS_SELECTOR, ".frelna-main .frelna-menu-bar")
    bar_height = menu_bar.size["height"]
    c = client(driver)
    backing = (int(c.get_attribute("width")), int(c.get_attribute("height")))
    css = (c.size["width"], c.size["height"])
    expected = (640, 480 - bar_height)
    check(backing == expected and css == expected,
          "the client canvas is %r pixels and %r CSS pixels, not %r" % (backing, css, expected))
    rendering = driver.execute_script(
        "return getComputedStyle(document.getElementById('client')).imageRendering")
    check(rendering in ("pixelated", "crisp-edges"), "the canvas is drawn %r" % rendering)

    # Keyboard menu mode: F10, and Alt pressed and released alone.
    for name, keys in (("F10", [Keys.F10]), ("Alt", [Keys.ALT])):
        for key in keys:
            press(driver, key)
        wait_for(lambda: driver.find_elements(By.CSS_SELECTOR, ".frelna-menu-popup.frelna-shown"),
                 "%s to open the menu" % name)
        press(driver, Keys.ESCAPE)
        wait_for(lambda: not driver.find_elements(By.CSS_SELECTOR, ".frelna-menu-popup.frelna-shown"),
                 "Esc to leave the menu opened by " + name)
    # Alt with another key between its press and release opens nothing.
    actions(driver).key_down(Keys.ALT).send_keys("x").key_up(Keys.ALT).perform()
    time.sleep(0.3)
    check(not driver.find_elements(By.CSS_SELECTOR, ".frelna-menu-popup.frelna-shown"),
          "Alt released after another key opened the menu")
    # From the keyboard to the second menu's item: the About box.
    press(driver, Keys.F10)
    wait_for(lambda: driver.find_elements(By.CSS_SELECTOR, ".frelna-menu-popup.frelna-shown"),
             "F10 to open the menu")
    press(driver, Keys.ARROW_RIGHT)
    press(driver, Keys.ENTER)
    wait_for(lambda: box(driver), "the About box chosen from the keyboard")

    # Keys the browser answers keep their default; the program's keys do not.
    kept = driver.execute_script("""
      var cases = [['F5', 'F5', {}], ['r', 'KeyR', {ctrlKey: true}], ['w', 'KeyW', {ctrlKey: true}],
                   ['F12', 'F12', {}], ['I', 'KeyI', {ctrlKey: true, shiftKey: true}],
                   ['ArrowLeft', 'ArrowLeft', {altKey: true}],
                   ['ArrowLeft', 'ArrowLeft', {}], [' ', 'Space', {}], ['F10', 'F10', {}]];
      return cases.map(function (c) {
        var init = Object.assign({key: c[0], code: c[1], cancelable: true, bubbles: true}, c[2]);
        var e = new KeyboardEvent('keyup', init);
        window.dispatchEvent(e);
        return [c[0] + JSON.stringify(c[2]), !e.defaultPrevented];
      });""")
    want = [True, True, True, True, True, True, False, False, False]
    check([k for _, k in kept] == want, "default kept per key: %r" % kept)


def frame_on_canvas(driver, cycle, what):
    """The index of the exported frame the canvas equals; fails if none."""
    rgb = web_lib.canvas_rgb(driver)[2]
    index = cycle.match(rgb)
    if index is None:
        frame, differ = cycle.fewest_differing(rgb)
        raise web_lib.Failure("%s: the canvas is no frame (nearest %d, %d px differ)"
                              % (what, frame, differ))
    return index


def frames(driver, url, frelna_frames):
    """The canvas equals the exported frames, pixel for pixel."""
    web_lib.open_page(driver, url)
    cycle = frames_for(driver, frelna_frames)
    seen = set()
    # Running: whatever frame is on the canvas when it is read is one of them.
    for _ in range(8):
        seen.add(frame_on_canvas(driver, cycle, "running"))
        time.sleep(0.07)
    check(len(seen) >= 3, "running, the canvas showed only frames %r" % sorted(seen))
    # Paused by a key release at several points of the cycle.
    paused_at = []
    for wait_ms in (0, 170, 330, 520, 740):
        time.sleep(wait_ms / 1000.0)
        press(driver, Keys.SPACE)
        assert_still(driver, "after the pause at %d ms" % wait_ms, for_ms=250)
        paused_at.append(frame_on_canvas(driver, cycle, "paused"))
        press(driver, Keys.SPACE)
        assert_running(driver, "after resuming")
    check(len(set(paused_at)) >= 3, "the pauses met only frames %r" % paused_at)
    print("running: frames %r; paused: frames %r; every one equal pixel for pixel"
          % (sorted(seen), paused_at))


def speed(driver, url, frelna_frames):
    """Left is faster, Right slower, 50 to 1000 ms a frame."""
    web_lib.open_page(driver, url)
    steps = [
        ("at start", [], 8, TICK_MS),
        ("after Right x3", [Keys.ARROW_RIGHT] * 3, 4, 4 * TICK_MS),
        ("after Left x1", [Keys.ARROW_LEFT], 4, 3 * TICK_MS),
        ("after Right x25", [Keys.ARROW_RIGHT] * 25, 2, 20 * TICK_MS),
        ("after Left x25", [Keys.ARROW_LEFT] * 25, 8, TICK_MS),
    ]
    report = []
    for what, keys, intervals, want in steps:
        got = measured_interval(driver, intervals, keys)
        told = int(client(driver).get_attribute("data-frame-interval-ms"))
        report.append("%s %.1f ms" % (what, got))
        check(abs(got - want) <= max(10, want * 0.1),
              "%s: a frame every %.1f ms, not %d" % (what, got, want))
        check(told == want, "%s: the canvas tells %d ms, not %d" % (what, told, want))
    print("; ".join(report))


def pause(driver, url, frelna_frames):
    """Key and click releases pause and resume; presses alone do nothing."""
    web_lib.open_page(driver, url)
    actions(driver).key_down("a").perform()
    assert_running(driver, "with a key held down")
    actions(driver).key_up("a").perform()
    assert_still(driver, "after the key's release")
    check(client(driver).get_attribute("data-animation") == "paused",
          "the canvas does not tell that the picture is paused")
    press(driver, "b")
    assert_running(driver, "after another key's release")
    canvas = client(driver)
    actions(driver).move_to_element(canvas).click().perform()
    assert_still(driver, "after a click on the picture")
    actions(driver).move_to_element(canvas).click().perform()
    assert_running(driver, "after a second click")
    # A press on the picture released elsewhere is no click of the picture.
    title = driver.find_element(By.CSS_SELECTOR, ".frelna-main .frelna-caption")
    actions(driver).move_to_element(canvas).click_and_hold().move_to_element(title).release().perform()
    assert_running(driver, "after a button released off the picture")
    check(client(driver).get_attribute("data-animation") == "running",
          "the canvas does not tell that the picture runs")


def about(driver, url, frelna_frames):
    """Help opens the box with its texts; only OK closes it, and resumes."""
    web_lib.open_page(driver, url)
    for close_with in ("click", "Enter", "Space"):
        b = open_box(driver)
        title = b.find_element(By.CSS_SELECTOR, ".frelna-caption").text
        check(title == BOX_TITLE, "the box's title is %r" % title)
        metrics = driver.execute_script("""
          var font = getComputedStyle(document.querySelector('.frelna-box-client')).font;
          var c = document.createElement('canvas').getContext('2d');
          c.font = font;
          var m = c.measureText('ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz');
          return [Math.round(m.width / 52),
                  Math.round(m.fontBoundingBoxAscent + m.fontBoundingBoxDescent)];""")
        origin = driver.execute_script(
            "var r = document.querySelector('.frelna-box-client').getBoundingClientRect();"
            "return [r.left, r.top, r.width, r.height];")
        size = dialog_rect((0, 0) + BOX_SIZE, metrics)
        check((origin[2], origin[3]) == (size[2], size[3]),
              "the box's client area is %r, not %r" % (origin[2:], size[2:]))
        for control_id, text, units in BOX_CONTROLS:
            el = b.find_element(By.CSS_SELECTOR, '[data-control-id="%d"]' % control_id)
            check(el.text.replace("\n", " ") == text,
                  "control %d reads %r, not %r" % (control_id, el.text, text))
            rect = driver.execute_script(
                "var r = arguments[0].getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom];",
                el)
            placed = (rect[0] - origin[0], rect[1] - origin[1], rect[2] - origin[0],
                      rect[3] - origin[1])
            want = dialog_rect(units, metrics)
            check(placed == want, "control %d is at %r, not %r (base units %r)"
                  % (control_id, placed, want, metrics))
        focused = driver.execute_script("return document.activeElement.dataset.controlId")
        check(focused == "1", "the focus is on control %r, not OK" % focused)
        # Ticks go on in the box's loop: they tell that the picture stands.
        wait_for(lambda: client(driver).get_attribute("data-animation") == "paused",
                 "a tick while the box is up")
        # Esc and the close box leave it open; the main window takes no input.
        press(driver, Keys.ESCAPE)
        b.find_element(By.CSS_SELECTOR, ".frelna-close-box").click()
        for key in (Keys.ARROW_RIGHT, Keys.ARROW_RIGHT, "x"):
            press(driver, key)
        actions(driver).move_to_element_with_offset(client(driver), 5, 5).click().perform()
        actions(driver).move_to_element(menu_titles(driver)[0]).click().perform()
        assert_still(driver, "while the box is up", for_ms=300)
        check(box(driver) is not None, "Esc or the close box closed the box")
        ok = b.find_element(By.CSS_SELECTOR, '[data-control-id="1"]')
        if close_with == "click":
            ok.click()
        elif close_with == "Enter":
            press(driver, Keys.ENTER)
        else:
            press(driver, Keys.SPACE)
        wait_for(lambda: box(driver) is None, "OK (%s) to close the box" % close_with)
        assert_running(driver, "after OK (%s)" % close_with)
        # Nothing typed at the box reached the main window: same speed as before.
        got = measured_interval(driver, 4)
        check(abs(got - TICK_MS) <= 10, "after the box a frame every %.1f ms, not %d"
              % (got, TICK_MS))
    print("the box opened and closed by click, Enter and Space")


def second_tab(driver, url, frelna_frames):
    """A second tab of the page starts nothing while the first runs."""
    web_lib.open_page(driver, url)
    first = driver.current_window_handle
    driver.switch_to.new_window("tab")
    driver.get(url)
    status = wait_for(lambda: driver.find_element(By.ID, "status").text, "the second tab's line")
    check("already running" in status, "the second tab says %r" % status)
    check("\n" not in status, "the second tab says more than one line: %r" % status)
    check(not driver.find_elements(By.ID, "client"), "the second tab made a window")
    check(driver.title != CAPTION, "the second tab took the program's caption")
    driver.close()
    driver.switch_to.window(first)
    assert_running(driver, "in the first tab")


# Counts the page's repeating timers still set.
TRACK_INTERVALS = """
(function () {
  var set = window.setInterval, clear = window.clearInterval, live = new Set();
  window.setInterval = function () { var id = set.apply(window, arguments); live.add(id); return id; };
  window.clearInterval = function (id) { live.delete(id); return clear.call(window, id); };
  window.frelnaLiveIntervals = function () { return live.size; };
})();
"""


def assert_no_timer_left(driver, what):
    time.sleep(3 * TICK_MS / 1000)
    live = driver.execute_script("return window.frelnaLiveIntervals()")
    check(live == 0, "%d repeating timer(s) still set %s" % (live, what))


def exit_(driver, url, frelna_frames):
    """Exit ends the program with status 0, leaving no timer behind; it can
    be started again."""
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": TRACK_INTERVALS})
    web_lib.open_page(driver, url)
    # Running steadily, the ticks have a repeating timer.
    wait_for(lambda: driver.execute_script("return window.frelnaLiveIntervals() > 0"),
             "the ticks' repeating timer")
    open_menu_item(driver, 0, 0)
    status = wait_for(lambda: driver.find_element(By.ID, "status").text, "the page's last line")
    check("ended" in status and "exit status 0" in status, "the page says %r" % status)
    check(driver.execute_script("return window.frelnaExitStatus") == 0, "exit status is not 0")
    assert_no_timer_left(driver, "after Exit")
    check(not driver.find_elements(By.ID, "client"), "the window stayed after Exit")
    check(not driver.find_elements(By.CSS_SELECTOR, ".frelna-window"), "a window stayed after Exit")
    driver.find_element(By.ID, "start-again").click()
    wait_for(lambda: driver.find_elements(By.ID, "client"), "the window of the new start")
    assert_running(driver, "after starting again")
    # The close box ends it as well, with status 0.
    driver.find_element(By.CSS_SELECTOR, ".frelna-main .frelna-close-box").click()
    status = wait_for(lambda: driver.find_element(By.ID, "status").text, "the page's last line")
    check("exit status 0" in status, "after the close box the page says %r" % status)
    assert_no_timer_left(driver, "after the close box")


CASES = {"window": window, "frames": frames, "speed": speed, "pause": pause, "about": about,
         "second_tab": second_tab, "exit": exit_}


def main():
    args = sys.argv[1:]
    unwinding = "--unwinding" in args
    if unwinding:
        args.remove("--unwinding")
    if len(args) != 3 or args[0] not in CASES:
        print("usage: page_test.py {%s} BUILD_WEB_DIR FRELNA_FRAMES [--unwinding]"
              % ",".join(CASES), file=sys.stderr)
        return 2
    case, build_dir, frelna_frames = args
    try:
        with web_lib.served_page(build_dir) as url, web_lib.browser() as driver:
            if unwinding:
                driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                       {"source": web_lib.WITHOUT_SUSPENDING})
            CASES[case](driver, url, frelna_frames)
            waits = driver.execute_script(
                "return document.getElementById('desktop').dataset.waits || null")
            want = "unwinding" if unwinding else "suspending"
            check(waits == want, "the program waited by %s, not by %s" % (waits, want))
    except web_lib.Failure as e:
        print("FAIL %s: %s" % (case, e), file=sys.stderr)
        return 1
    print("PASS " + case)
    return 0


if __name__ == "__main__":
    sys.exit(main())
