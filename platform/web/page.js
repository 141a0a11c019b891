// The page's side of the web backend (an Emscripten JavaScript library; the
// functions the backend calls are declared in page.h). It builds the
// program's windows as DOM elements on the desktop element the page hands
// over (Module.frelnaDesktop): the main window with its title bar, menu bar
// and client canvas, and the modal box. What the user does there is queued
// as events, which the backend takes when the program next waits; nothing
// here calls into the program.

var LibraryFrelnaPage = {
  $FrelnaPage: {
    // Kinds of queued events (web_backend.cpp: EventKind).
    EVENT_INPUT: 0,
    EVENT_MESSAGE: 1,
    EVENT_BUTTON_ELSEWHERE: 2,

    WM_KILLFOCUS: 0x0008,
    WM_CLOSE: 0x0010,
    WM_KEYDOWN: 0x0100,
    WM_KEYUP: 0x0101,
    WM_SYSKEYDOWN: 0x0104,
    WM_SYSKEYUP: 0x0105,
    WM_COMMAND: 0x0111,
    WM_LBUTTONDOWN: 0x0201,
    WM_LBUTTONUP: 0x0202,
    WM_RBUTTONDOWN: 0x0204,
    WM_RBUTTONUP: 0x0205,
    WM_MBUTTONDOWN: 0x0207,
    WM_MBUTTONUP: 0x0208,
    IDCANCEL: 2,
    MAIN_EXPORT: 'main',  // export names are kept whole (CMakeLists.txt)
    VK_MENU: 0x12,
    VK_F10: 0x79,

    desktop: null,
    queue: [],
    wakeUp: null,  // what resumes or rewinds the program while it sleeps
    timer: 0,      // the pending deadline's timeout, 0 when none
    deadline: Infinity,  // the sleep's deadline (Infinity: none)
    sleepStart: 0,       // when that sleep started
    lastDeadline: -1,    // the last deadline the clock reached
    lastStep: 0,         // its step from the one before
    interval: 0,         // a repeating timer for deadlines a step apart
    intervalStep: 0,     // its step
    intervalDeadline: 0, // the deadline its next firing serves
    windows: {},  // id -> record
    nextId: 1,
    main: null,   // the main window's record
    box: null,    // the box's record while one is up
    menu: null,   // the open menu: {win, index, item, keyboard}
    // Keys whose press the box or an open menu took: their release is theirs
    // too, not the main window's, even after the box or the menu has gone.
    takenKeys: {},
    listening: false,

    // Virtual-key codes by KeyboardEvent.code: the key's place on a US
    // keyboard, whatever layout the user has.
    KEY_CODES: {
      Backspace: 0x08, Tab: 0x09, Enter: 0x0D, NumpadEnter: 0x0D,
      ShiftLeft: 0x10, ShiftRight: 0x10, ControlLeft: 0x11, ControlRight: 0x11,
      AltLeft: 0x12, AltRight: 0x12, Pause: 0x13, CapsLock: 0x14, Escape: 0x1B,
      Space: 0x20, PageUp: 0x21, PageDown: 0x22, End: 0x23, Home: 0x24,
      ArrowLeft: 0x25, ArrowUp: 0x26, ArrowRight: 0x27, ArrowDown: 0x28,
      PrintScreen: 0x2C, Insert: 0x2D, Delete: 0x2E,
      MetaLeft: 0x5B, MetaRight: 0x5C, OSLeft: 0x5B, OSRight: 0x5C, ContextMenu: 0x5D,
      NumpadMultiply: 0x6A, NumpadAdd: 0x6B, NumpadSubtract: 0x6D,
      NumpadDecimal: 0x6E, NumpadDivide: 0x6F, NumLock: 0x90, ScrollLock: 0x91,
      Semicolon: 0xBA, Equal: 0xBB, Comma: 0xBC, Minus: 0xBD, Period: 0xBE,
      Slash: 0xBF, Backquote: 0xC0, BracketLeft: 0xDB, Backslash: 0xDC,
      BracketRight: 0xDD, Quote: 0xDE, IntlBackslash: 0xE2
    },

    virtualKey: function(e) {
      var P = FrelnaPage;
      // A Latin letter or digit the layout gives names the key; else its place.
      if (typeof e.key === 'string' && e.key.length === 1 && /[A-Za-z0-9]/.test(e.key)) {
        return e.key.toUpperCase().charCodeAt(0);
      }
      var code = e.code || '';
      var m;
      if ((m = /^Key([A-Z])$/.exec(code))) return m[1].charCodeAt(0);
      if ((m = /^Digit([0-9])$/.exec(code))) return m[1].charCodeAt(0);
      if ((m = /^Numpad([0-9])$/.exec(code))) return 0x60 + Number(m[1]);
      if ((m = /^F([0-9]+)$/.exec(code)) && Number(m[1]) >= 1 && Number(m[1]) <= 24) {
        return 0x6F + Number(m[1]);
      }
      if (P.KEY_CODES.hasOwnProperty(code)) return P.KEY_CODES[code];
      return 0xFF;
    },

    // The keys the browser itself answers (reload, close the tab, the
    // developer tools, back and forward, full screen, the address bar): the
    // program still hears them, but the page keeps none of them from the
    // browser.
    browserKey: function(e) {
      if (e.ctrlKey || e.metaKey) return true;
      if (e.key === 'F5' || e.key === 'F11' || e.key === 'F12') return true;
      return e.altKey && e.key !== 'Alt';
    },

    post: function(kind, hwnd, message, wParam, lParam) {
      var P = FrelnaPage;
      P.queue.push([kind, hwnd, message, wParam | 0, lParam | 0]);
      P.wake();
    },

    // Rewinds or resumes the sleeping program, if it sleeps, with the number
    // of events waiting (it takes them without asking first). A deadline's
    // own timeout has fired and is not cleared again; a repeating timer stays
    // for the deadlines to come.
    wake: function() {
      var P = FrelnaPage, wakeUp = P.wakeUp;
      if (!wakeUp) return;
      P.wakeUp = null;
      if (P.timer) {
        clearTimeout(P.timer);
        P.timer = 0;
      }
      wakeUp(P.queue.length);
    },

    // Whether the program must sleep until deadlineMs (Infinity: until an
    // event), noting the deadline if so. A deadline the repeating timer
    // serves needs no look at the clock, which costs a call into the
    // browser: the timer fires after it in any case.
    mustSleep: function(deadlineMs) {
      var P = FrelnaPage;
      if (P.queue.length > 0) return false;
      P.deadline = deadlineMs;
      if (P.interval && deadlineMs === P.intervalDeadline) return true;
      var now = performance.now();
      P.sleepStart = now;
      return now < deadlineMs;
    },

    // The start of a sleep until P.deadline, given what wakes the program.
    startSleep: function(wakeUp) {
      var P = FrelnaPage;
      P.wakeUp = wakeUp;
      P.armDeadline();
    },

    // Arms the wake-up at the deadline. A periodic timer's deadlines come one
    // step apart: once two steps in a row were equal, one repeating timer,
    // started just after a deadline, wakes the program at each of the ones
    // to come, for starting a timeout at every wait costs the page more than
    // all the rest a paused tick does. Any other deadline has a timeout.
    armDeadline: function() {
      var P = FrelnaPage, deadline = P.deadline, now = P.sleepStart;
      if (P.interval && deadline === P.intervalDeadline) return;
      P.stopInterval();
      if (deadline === Infinity) return;
      var step = deadline - P.lastDeadline;
      if (step > 0 && step === P.lastStep && now >= P.lastDeadline &&
          now - P.lastDeadline < P.INTERVAL_PHASE_MS) {
        // Its firings come at now + k * step: after each deadline, by the
        // time this wait started after the last one.
        P.interval = setInterval(P.onInterval, step);
        P.intervalStep = step;
        P.intervalDeadline = deadline;
        return;
      }
      P.timer = setTimeout(P.onDeadline, Math.ceil(deadline - now));
    },

    // How soon after a deadline a repeating timer may start: the lateness of
    // every wake-up it gives.
    INTERVAL_PHASE_MS: 2,

    stopInterval: function() {
      var P = FrelnaPage;
      if (!P.interval) return;
      clearInterval(P.interval);
      P.interval = 0;
    },

    // The clock has reached the sleep's deadline: the step from the one
    // before is noted for the deadlines to come.
    reachedDeadline: function() {
      var P = FrelnaPage;
      P.lastStep = P.deadline - P.lastDeadline;
      P.lastDeadline = P.deadline;
    },

    onDeadline: function() {
      var P = FrelnaPage;
      P.timer = 0;
      P.reachedDeadline();
      P.wake();
    },

    // A firing serves the deadline the program sleeps for (the browser's
    // repeating timers do not fire early). Should it come before it all the
    // same, the program finds its timer not yet due and sleeps again for the
    // same deadline, which is then a timeout's; a firing the browser held
    // back past the next deadline as well makes the program's deadline leap
    // a step, and the timer starts afresh.
    onInterval: function() {
      var P = FrelnaPage;
      if (!P.wakeUp) {
        // The program has ended.
        P.stopInterval();
        return;
      }
      P.reachedDeadline();
      P.intervalDeadline = P.deadline + P.intervalStep;
      P.wake();
    },

    // main() has returned: the program ends with its status.
    mainReturned: function(status) {
      FrelnaPage.stopTimers();
      runtimeKeepalivePop();
      try {
        exit(status);
      } catch (e) {
        if (!(e instanceof ExitStatus)) throw e;
      }
    },

    // The program has ended: nothing more to wake.
    stopTimers: function() {
      var P = FrelnaPage;
      P.stopInterval();
      if (P.timer) clearTimeout(P.timer);
      P.timer = 0;
      P.wakeUp = null;
    },

    // ---- Waiting by suspending the program's stack. ----

    // Where the browser can suspend WebAssembly itself (JavaScript Promise
    // Integration), a wait leaves the program's stack as it stands and the
    // browser resumes it on waking. Asyncify's way, unwinding the stack to
    // the browser and rewinding it through the program's code at every
    // wake-up, is the way where it cannot; the same frelna.wasm serves both.
    canSuspend: function() {
      return typeof WebAssembly.Suspending === 'function' &&
             typeof WebAssembly.promising === 'function';
    },

    // The sleep the program's frelna_page_sleep becomes when it can suspend:
    // a number at once when nothing is to be waited for, else a promise of
    // the number of events waiting, kept at the deadline or the first event.
    suspendingSleep: function(deadlineMs) {
      var P = FrelnaPage;
      if (!P.mustSleep(deadlineMs)) return P.queue.length;
      return new Promise(P.startSleep);
    },

    // main() as a promise of its status. The runtime is kept alive while it
    // runs, whether it ever sleeps or not; its return ends the program with
    // its status, and a fault in it ends the program as an abort.
    promisingMain: function(main) {
      return function() {
        runtimeKeepalivePush();
        main.apply(null, arguments).then(FrelnaPage.mainReturned, function(e) {
          if (e instanceof ExitStatus) return;
          FrelnaPage.stopTimers();
          runtimeKeepalivePop();
          abort(e);
        });
        return 0;
      };
    },

    // Module.instantiateWasm: fetches and instantiates frelna.wasm as the
    // runtime would, with the sleep and main() made suspending and promising
    // where the browser can.
    instantiate: function(info, receiveInstance) {
      var P = FrelnaPage;
      var suspend = P.canSuspend();
      var imports = info;
      // Which way the program waits, for whoever looks at the page.
      if (Module['frelnaDesktop']) {
        Module['frelnaDesktop'].dataset.waits = suspend ? 'suspending' : 'unwinding';
      }
      if (suspend) {
        imports = {};
        for (var module in info) {
          imports[module] = Object.assign({}, info[module]);
          for (var name in imports[module]) {
            if (imports[module][name] === _frelna_page_sleep) {
              imports[module][name] = new WebAssembly.Suspending(P.suspendingSleep);
            }
          }
        }
      }
      function instantiated(result) {
        var exports = result.instance.exports;
        if (suspend) {
          exports = Object.assign({}, exports);
          exports[P.MAIN_EXPORT] = P.promisingMain(WebAssembly.promising(exports[P.MAIN_EXPORT]));
        }
        receiveInstance({exports: exports}, result.module);
      }
      function fromBytes() {
        return fetch(wasmBinaryFile, {credentials: 'same-origin'}).then(function(response) {
          if (!response.ok) throw new Error(wasmBinaryFile + ': HTTP ' + response.status);
          return response.arrayBuffer();
        }).then(function(bytes) {
          return WebAssembly.instantiate(bytes, imports);
        });
      }
      // A server that does not say application/wasm defeats streaming.
      var streamed = typeof WebAssembly.instantiateStreaming === 'function'
          ? WebAssembly.instantiateStreaming(fetch(wasmBinaryFile, {credentials: 'same-origin'}),
                                             imports).catch(fromBytes)
          : fromBytes();
      streamed.then(instantiated).catch(function(reason) {
        err('frelna.wasm could not be loaded: ' + reason);
        abort(reason);
      });
      return {};
    },

    command: function(win, id) {
      FrelnaPage.post(FrelnaPage.EVENT_MESSAGE, win.hwnd, FrelnaPage.WM_COMMAND, id, 0);
    },

    keyKey: function(e) {
      return e.code || e.key;
    },

    // Repeat count 1, the Alt context bit, the previous-state and transition
    // bits; the browser tells no scan code.
    keyData: function(e, alt, released) {
      var data = 1;
      if (alt) data |= 1 << 29;
      if (released) data |= (1 << 30) | (1 << 31);
      else if (e.repeat) data |= 1 << 30;
      return data | 0;
    },

    queueKey: function(win, e, released) {
      var P = FrelnaPage;
      var vk = P.virtualKey(e);
      var system = e.altKey || vk === P.VK_MENU || vk === P.VK_F10;
      var message = released ? (system ? P.WM_SYSKEYUP : P.WM_KEYUP)
                             : (system ? P.WM_SYSKEYDOWN : P.WM_KEYDOWN);
      P.post(P.EVENT_INPUT, win.hwnd, message, vk,
             P.keyData(e, e.altKey || vk === P.VK_MENU, released));
    },

    onKey: function(e, released) {
      var P = FrelnaPage;
      var key = P.keyKey(e);
      if (P.menu) {
        P.menuKey(e, released, key);
        return;
      }
      if (P.box && P.box.shown) {
        P.boxKey(e, released, key);
        return;
      }
      if (released && P.takenKeys[key]) {
        delete P.takenKeys[key];
        if (!P.browserKey(e)) e.preventDefault();
        return;
      }
      var win = P.main;
      if (!win || !win.shown || !win.enabled) return;
      P.queueKey(win, e, released);
      if (!P.browserKey(e)) e.preventDefault();
    },

    // ---- The main window. ----

    listen: function() {
      var P = FrelnaPage;
      if (P.listening) return;
      P.listening = true;
      P.onKeyDown = function(e) { P.onKey(e, false); };
      P.onKeyUp = function(e) { P.onKey(e, true); };
      P.onBlur = function() {
        if (P.menu) P.closeMenu();
        if (P.main && P.main.enabled) P.post(P.EVENT_MESSAGE, P.main.hwnd, P.WM_KILLFOCUS, 0, 0);
      };
      P.onDocumentDown = function(e) {
        if (P.menu && !P.menu.win.menuBar.contains(e.target)) P.closeMenu();
        if (!P.main || P.main.canvas !== e.target) P.post(P.EVENT_BUTTON_ELSEWHERE, 0, 0, 0, 0);
      };
      window.addEventListener('keydown', P.onKeyDown, true);
      window.addEventListener('keyup', P.onKeyUp, true);
      window.addEventListener('blur', P.onBlur);
      document.addEventListener('mousedown', P.onDocumentDown, true);
    },

    unlisten: function() {
      var P = FrelnaPage;
      if (!P.listening) return;
      P.listening = false;
      window.removeEventListener('keydown', P.onKeyDown, true);
      window.removeEventListener('keyup', P.onKeyUp, true);
      window.removeEventListener('blur', P.onBlur);
      document.removeEventListener('mousedown', P.onDocumentDown, true);
    },

    element: function(tag, className, text) {
      var el = document.createElement(tag);
      if (className) el.className = className;
      if (text !== undefined) el.textContent = text;
      return el;
    },

    buildTitleBar: function(win, caption, closeBoxLabel, icon) {
      var P = FrelnaPage;
      var bar = P.element('div', 'frelna-title-bar');
      if (icon) bar.appendChild(icon);
      bar.appendChild(P.element('span', 'frelna-caption', caption));
      var close = P.element('button', 'frelna-close-box', '\u00D7');
      close.type = 'button';
      close.tabIndex = -1;
      close.setAttribute('aria-label', closeBoxLabel);
      // A frame's button takes no focus from the box's controls.
      close.addEventListener('mousedown', function(e) { e.preventDefault(); });
      close.addEventListener('click', function() {
        if (!win.enabled) return;
        if (win.isDialog) P.command(win, P.IDCANCEL);
        else P.post(P.EVENT_MESSAGE, win.hwnd, P.WM_CLOSE, 0, 0);
      });
      bar.appendChild(close);
      return bar;
    },

    buildMenuBar: function(win, items) {
      var P = FrelnaPage;
      var bar = P.element('div', 'frelna-menu-bar');
      bar.setAttribute('role', 'menubar');
      win.menuTitles = [];
      items.forEach(function(item, index) {
        var title = P.element('div', 'frelna-menu-title');
        title.setAttribute('role', 'menuitem');
        title.appendChild(P.element('span', 'frelna-menu-text', item.text));
        var entry = {title: title, item: item, popup: null, rows: []};
        if (item.items) {
          title.setAttribute('aria-haspopup', 'true');
          var popup = P.element('div', 'frelna-menu-popup');
          popup.setAttribute('role', 'menu');
          item.items.forEach(function(child, row) {
            var el = P.element('div', 'frelna-menu-item', child.text);
            el.setAttribute('role', 'menuitem');
            el.addEventListener('mouseenter', function() { P.highlight(row); });
            el.addEventListener('click', function(e) {
              e.stopPropagation();
              if (child.items === undefined) P.chooseMenuItem(win, child.id);
            });
            popup.appendChild(el);
            entry.rows.push({el: el, item: child});
          });
          title.appendChild(popup);
          entry.popup = popup;
        }
        title.addEventListener('mousedown', function(e) {
          if (!win.enabled || e.button !== 0) return;
          if (entry.popup && e.target !== title && !title.firstChild.contains(e.target)) return;
          if (P.menu && P.menu.index === index) P.closeMenu();
          else P.openMenu(win, index, false);
        });
        title.addEventListener('mouseenter', function() {
          if (P.menu && P.menu.win === win && P.menu.index !== index) P.openMenu(win, index, false);
        });
        title.addEventListener('click', function() {
          if (!entry.popup && win.enabled) P.chooseMenuItem(win, item.id);
        });
        win.menuTitles.push(entry);
        bar.appendChild(title);
      });
      return bar;
    },

    openMenu: function(win, index, keyboard) {
      var P = FrelnaPage;
      P.closeMenu();
      var entry = win.menuTitles[index];
      if (!entry) return;
      P.menu = {win: win, index: index, item: -1, keyboard: keyboard};
      entry.title.classList.add('frelna-open');
      if (entry.popup) entry.popup.classList.add('frelna-shown');
      if (keyboard && entry.rows.length > 0) P.highlight(0);
    },

    highlight: function(row) {
      var P = FrelnaPage;
      if (!P.menu) return;
      var entry = P.menu.win.menuTitles[P.menu.index];
      entry.rows.forEach(function(r, i) { r.el.classList.toggle('frelna-highlight', i === row); });
      P.menu.item = row;
    },

    closeMenu: function() {
      var P = FrelnaPage;
      if (!P.menu) return;
      P.menu.win.menuTitles.forEach(function(entry) {
        entry.title.classList.remove('frelna-open');
        if (entry.popup) entry.popup.classList.remove('frelna-shown');
        entry.rows.forEach(function(r) { r.el.classList.remove('frelna-highlight'); });
      });
      P.menu = null;
    },

    chooseMenuItem: function(win, id) {
      var P = FrelnaPage;
      P.closeMenu();
      if (win.enabled) P.command(win, id);
    },

    // An open menu has the keyboard: the arrows move in it, Enter and Space
    // choose, Esc, F10 and Alt close it.
    menuKey: function(e, released, key) {
      var P = FrelnaPage;
      if (!P.browserKey(e)) e.preventDefault();
      if (released) {
        delete P.takenKeys[key];
        return;
      }
      P.takenKeys[key] = true;
      var menu = P.menu, titles = menu.win.menuTitles;
      var entry = titles[menu.index];
      switch (e.key) {
        case 'ArrowLeft':
          P.openMenu(menu.win, (menu.index + titles.length - 1) % titles.length, true);
          break;
        case 'ArrowRight':
          P.openMenu(menu.win, (menu.index + 1) % titles.length, true);
          break;
        case 'ArrowDown':
          if (entry.rows.length) P.highlight((menu.item + 1) % entry.rows.length);
          break;
        case 'ArrowUp':
          if (entry.rows.length) {
            P.highlight((menu.item + entry.rows.length - 1) % entry.rows.length);
          }
          break;
        case 'Enter':
        case ' ':
          if (!entry.popup) P.chooseMenuItem(menu.win, entry.item.id);
          else if (menu.item >= 0 && entry.rows[menu.item].item.items === undefined) {
            P.chooseMenuItem(menu.win, entry.rows[menu.item].item.id);
          }
          break;
        case 'Escape':
        case 'F10':
        case 'Alt':
          P.closeMenu();
          break;
        default:
          break;
      }
    },

    // ---- The modal box. ----

    pushButtons: function(box) {
      return box.controls.filter(function(c) { return c.desc.kind === 'button'; });
    },

    focusedButton: function(box) {
      var active = document.activeElement;
      var found = box.controls.filter(function(c) {
        return c.desc.kind === 'button' && c.el === active;
      });
      return found.length ? found[0] : null;
    },

    // The box has the keyboard while it is up: Enter gives the focused push
    // button (else the default id), Space released on a push button clicks
    // it, Esc gives the cancel command, Tab moves the focus between the
    // controls that take it.
    boxKey: function(e, released, key) {
      var P = FrelnaPage, box = P.box;
      var browser = P.browserKey(e);
      if (!browser) e.preventDefault();
      if (!released) P.takenKeys[key] = true;
      else delete P.takenKeys[key];
      if (!box.enabled) return;
      var focused = P.focusedButton(box);
      if (!released) {
        if (e.key === 'Enter') {
          P.command(box, focused ? focused.desc.id : box.desc.defaultId);
        } else if (e.key === 'Escape') {
          P.command(box, P.IDCANCEL);
        } else if (e.key === ' ') {
          box.spaceOn = focused;
          if (focused) focused.el.classList.add('frelna-pushed');
        } else if (e.key === 'F4' && e.altKey) {
          P.command(box, P.IDCANCEL);
        } else if (e.key === 'Tab' && !e.ctrlKey && !e.metaKey && !e.altKey) {
          var stops = box.controls.filter(function(c) { return c.desc.tabStop; });
          if (stops.length) {
            var at = stops.indexOf(focused);
            var next = e.shiftKey ? (at <= 0 ? stops.length - 1 : at - 1) : (at + 1) % stops.length;
            stops[next].el.focus();
          }
        }
      } else if (e.key === ' ') {
        var pushed = box.spaceOn;
        box.spaceOn = null;
        if (pushed) pushed.el.classList.remove('frelna-pushed');
        if (pushed && pushed === focused) P.command(box, pushed.desc.id);
      }
    },

    buildDialog: function(desc) {
      var P = FrelnaPage;
      var win = {isDialog: true, hwnd: desc.hwnd, desc: desc, enabled: true, shown: false,
                 controls: [], spaceOn: null};
      var font = P.cssFont(desc.font.face, desc.font.pointSize);
      var backdrop = P.element('div', 'frelna-backdrop');
      var frame = P.element('div', 'frelna-window frelna-box');
      frame.setAttribute('role', 'dialog');
      frame.setAttribute('aria-modal', 'true');
      frame.setAttribute('aria-label', desc.title);
      frame.appendChild(P.buildTitleBar(win, desc.title, 'Закрыть', null));
      var client = P.element('div', 'frelna-box-client');
      client.style.width = desc.width + 'px';
      client.style.height = desc.height + 'px';
      client.style.font = font;
      desc.controls.forEach(function(c) {
        var el;
        if (c.kind === 'button') {
          el = P.element('button', 'frelna-push-button', c.text);
          el.type = 'button';
          el.tabIndex = c.tabStop ? 0 : -1;
          el.addEventListener('click', function(e) {
            // Keyboard clicks are the box's key handling's (boxKey).
            if (e.detail === 0 || !win.enabled) return;
            P.command(win, c.id);
          });
        } else {
          el = P.element('div', 'frelna-static', c.text);
        }
        el.dataset.controlId = String(c.id);
        el.style.left = c.left + 'px';
        el.style.top = c.top + 'px';
        el.style.width = (c.right - c.left) + 'px';
        el.style.height = (c.bottom - c.top) + 'px';
        el.style.font = font;
        client.appendChild(el);
        win.controls.push({desc: c, el: el});
      });
      frame.appendChild(client);
      // A press on the box's frame, its texts or the page around it leaves
      // the focus where it is: only a push button takes it.
      var keepFocus = function(e) {
        if (!(e.target instanceof HTMLButtonElement && e.target.tabIndex >= 0)) e.preventDefault();
      };
      frame.addEventListener('mousedown', keepFocus);
      backdrop.addEventListener('mousedown', keepFocus);
      win.backdrop = backdrop;
      win.frame = frame;
      win.client = client;
      return win;
    },

    // Puts the box's client area at its page position: the frame's border
    // and title bar go above and to the left of it.
    placeDialog: function(win) {
      var rect = win.client.getBoundingClientRect();
      var frameRect = win.frame.getBoundingClientRect();
      var dx = rect.left - frameRect.left, dy = rect.top - frameRect.top;
      win.frame.style.left = Math.max(0, win.desc.x - dx) + 'px';
      win.frame.style.top = Math.max(0, win.desc.y - dy) + 'px';
    },

    // Mouse buttons over the client canvas, at client pixels.
    mouse: function(win, e, released) {
      var P = FrelnaPage;
      if (!win.enabled || !win.shown) return;
      var messages = released ? [P.WM_LBUTTONUP, P.WM_MBUTTONUP, P.WM_RBUTTONUP]
                              : [P.WM_LBUTTONDOWN, P.WM_MBUTTONDOWN, P.WM_RBUTTONDOWN];
      if (e.button < 0 || e.button > 2) return;
      var rect = win.canvas.getBoundingClientRect();
      var x = Math.floor((e.clientX - rect.left) * win.canvas.width / rect.width);
      var y = Math.floor((e.clientY - rect.top) * win.canvas.height / rect.height);
      // MK_LBUTTON, MK_RBUTTON, MK_MBUTTON of the buttons held after this event.
      var held = (e.buttons & 1 ? 0x0001 : 0) | (e.buttons & 2 ? 0x0002 : 0) |
                 (e.buttons & 4 ? 0x0010 : 0);
      P.post(P.EVENT_INPUT, win.hwnd, messages[e.button], held, ((y & 0xFFFF) << 16) | (x & 0xFFFF));
    },

    cssFont: function(face, pointSize) {
      var family = face ? '"' + face.replace(/["\\]/g, '') + '", ' : '';
      return (pointSize > 0 ? pointSize : 8) + 'pt ' + family + 'sans-serif';
    }
  },

  frelna_page_open: function() {
    var P = FrelnaPage;
    P.desktop = Module['frelnaDesktop'] || null;
    return P.desktop ? 1 : 0;
  },

  frelna_page_now: function() {
    return performance.now();
  },

  $FrelnaPage__deps: ['$runtimeKeepalivePush', '$runtimeKeepalivePop', 'frelna_page_sleep'],
  $FrelnaPage__postset: "Module['instantiateWasm'] = FrelnaPage.instantiate;",
  frelna_page_sleep__deps: ['$Asyncify', '$runtimeKeepalivePush', '$runtimeKeepalivePop'],
  frelna_page_sleep: function(deadlineMs) {
    var P = FrelnaPage;
    if (Asyncify.state === Asyncify.State.Normal) {
      // Nothing to wait for: no unwinding, which costs more than the wait's
      // checks (the program asks to wait on every pass of its loops).
      if (!P.mustSleep(deadlineMs)) return P.queue.length;
      // The first wait unwinds main() to the browser, which would take that
      // for its end: the runtime is kept alive instead, and the program's
      // real return, when a rewound main() finally returns, ends it with its
      // status.
      if (!P.mainAwaited) {
        P.mainAwaited = true;
        runtimeKeepalivePush();
        Asyncify.whenDone().then(P.mainReturned);
      }
    }
    return Asyncify.handleSleep(P.startSleep);
  },

  frelna_page_take_event: function(out) {
    var P = FrelnaPage;
    if (P.queue.length === 0) return 0;
    var e = P.queue.shift();
    for (var i = 0; i < 5; i++) HEAP32[(out >> 2) + i] = e[i];
    return 1;
  },

  frelna_page_create_top_level: function(descJson, iconRgba, iconWidth, iconHeight,
                                         clientWidth, clientHeight) {
    var P = FrelnaPage;
    if (!P.desktop) return 0;
    var desc = JSON.parse(UTF8ToString(descJson));
    var win = {isDialog: false, hwnd: desc.hwnd, desc: desc, enabled: true, shown: false};
    var frame = P.element('div', 'frelna-window frelna-main');
    frame.hidden = true;
    var icon = null;
    if (iconRgba && iconWidth > 0 && iconHeight > 0) {
      icon = document.createElement('canvas');
      icon.className = 'frelna-icon';
      icon.width = iconWidth;
      icon.height = iconHeight;
      var bytes = new Uint8ClampedArray(HEAPU8.buffer, iconRgba, iconWidth * iconHeight * 4);
      icon.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(bytes),
                                                       iconWidth, iconHeight), 0, 0);
      win.iconUrl = icon.toDataURL('image/png');
    }
    frame.appendChild(P.buildTitleBar(win, desc.caption, 'Закрыть', icon));
    var menuHeight = 0;
    if (desc.menu) {
      win.menuBar = P.buildMenuBar(win, desc.menu);
      frame.appendChild(win.menuBar);
    }
    var canvas = document.createElement('canvas');
    canvas.id = 'client';
    canvas.setAttribute('role', 'img');
    canvas.setAttribute('aria-label', desc.pictureName);
    canvas.setAttribute('aria-description', desc.pictureDescription);
    frame.appendChild(canvas);
    P.desktop.appendChild(frame);
    // The menu bar is measured where it sits, styled, as the window is laid
    // out before it shows: the content (menu bar and client area) is the size
    // the program asked for, the title bar and border outside it.
    if (win.menuBar) {
      frame.hidden = false;
      frame.style.visibility = 'hidden';
      menuHeight = Math.round(win.menuBar.getBoundingClientRect().height);
      frame.style.visibility = '';
      frame.hidden = true;
    }
    var width = Math.max(0, desc.outerWidth), height = Math.max(0, desc.outerHeight - menuHeight);
    canvas.width = width;
    canvas.height = height;
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    win.canvas = canvas;
    win.context = canvas.getContext('2d', {alpha: false});
    win.context.imageSmoothingEnabled = false;
    win.frame = frame;
    canvas.addEventListener('mousedown', function(e) { P.mouse(win, e, false); });
    canvas.addEventListener('mouseup', function(e) { P.mouse(win, e, true); });
    canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    var id = P.nextId++;
    P.windows[id] = win;
    P.main = win;
    document.title = desc.caption;
    if (win.iconUrl) {
      var link = document.querySelector('link[rel~="icon"]') || document.createElement('link');
      link.rel = 'icon';
      link.href = win.iconUrl;
      document.head.appendChild(link);
    }
    P.listen();
    HEAP32[clientWidth >> 2] = width;
    HEAP32[clientHeight >> 2] = height;
    return id;
  },

  frelna_page_create_dialog: function(descJson) {
    var P = FrelnaPage;
    if (!P.desktop) return 0;
    var win = P.buildDialog(JSON.parse(UTF8ToString(descJson)));
    win.backdrop.hidden = true;
    win.frame.hidden = true;
    P.desktop.appendChild(win.backdrop);
    P.desktop.appendChild(win.frame);
    var id = P.nextId++;
    P.windows[id] = win;
    P.box = win;
    return id;
  },

  frelna_page_set_focus: function(id, controlId) {
    var win = FrelnaPage.windows[id];
    if (!win || !win.controls) return;
    win.focusId = controlId;
    win.controls.forEach(function(c) {
      if (c.desc.id === controlId && c.desc.kind === 'button') c.el.focus();
    });
  },

  frelna_page_client_origin: function(id, x, y) {
    var win = FrelnaPage.windows[id];
    var left = 0, top = 0;
    if (win) {
      var client = win.isDialog ? win.client : win.canvas;
      var rect = client.getBoundingClientRect();
      left = Math.round(rect.left + window.scrollX);
      top = Math.round(rect.top + window.scrollY);
    }
    HEAP32[x >> 2] = left;
    HEAP32[y >> 2] = top;
  },

  frelna_page_show: function(id, shown) {
    var P = FrelnaPage, win = P.windows[id];
    if (!win) return;
    win.shown = !!shown;
    win.frame.hidden = !shown;
    if (win.isDialog) {
      win.backdrop.hidden = !shown;
      if (shown) {
        P.closeMenu();
        P.placeDialog(win);
        win.controls.forEach(function(c) {
          if (c.desc.id === win.focusId && c.desc.kind === 'button') c.el.focus();
        });
      }
    }
  },

  frelna_page_destroy: function(id) {
    var P = FrelnaPage, win = P.windows[id];
    if (!win) return;
    delete P.windows[id];
    if (win.isDialog) {
      win.backdrop.remove();
      if (P.box === win) P.box = null;
    } else {
      if (P.menu && P.menu.win === win) P.closeMenu();
      if (P.main === win) {
        P.main = null;
        P.unlisten();
      }
    }
    win.frame.remove();
  },

  frelna_page_set_enabled: function(id, enabled) {
    var P = FrelnaPage, win = P.windows[id];
    if (!win) return;
    win.enabled = !!enabled;
    win.frame.classList.toggle('frelna-disabled', !enabled);
    if (!enabled && P.menu && P.menu.win === win) P.closeMenu();
  },

  frelna_page_enter_menu_mode: function(id) {
    var P = FrelnaPage, win = P.windows[id];
    if (!win || !win.menuTitles || !win.menuTitles.length || !win.enabled || !win.shown) return;
    P.openMenu(win, 0, true);
  },

  frelna_page_present: function(id, rgba, left, top, width, height) {
    var win = FrelnaPage.windows[id];
    if (!win || !win.context) return;
    // The backend hands the same buffer frame after frame while the damaged
    // rectangle keeps its size: the picture over it is made once (again when
    // the memory grows, which replaces the buffer under it).
    var image = win.image;
    if (!image || win.imageAt !== rgba || image.width !== width || image.height !== height ||
        win.imageBuffer !== HEAPU8.buffer) {
      image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4),
                            width, height);
      win.image = image;
      win.imageAt = rgba;
      win.imageBuffer = HEAPU8.buffer;
    }
    win.context.putImageData(image, left, top);
  },

  frelna_page_animation_state: function(id, running, frameIntervalMs) {
    var win = FrelnaPage.windows[id];
    if (!win || !win.canvas) return;
    win.canvas.dataset.animation = running ? 'running' : 'paused';
    win.canvas.dataset.frameIntervalMs = String(frameIntervalMs);
  },

  frelna_page_font_metrics: function(face, pointSize, averageWidth, height) {
    var P = FrelnaPage;
    if (!P.measure) P.measure = document.createElement('canvas').getContext('2d');
    P.measure.font = P.cssFont(UTF8ToString(face), pointSize);
    var m = P.measure.measureText('ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz');
    HEAP32[averageWidth >> 2] = Math.round(m.width / 52);
    HEAP32[height >> 2] = Math.round(m.fontBoundingBoxAscent + m.fontBoundingBoxDescent);
  }
};

autoAddDeps(LibraryFrelnaPage, '$FrelnaPage');
mergeInto(LibraryManager.library, LibraryFrelnaPage);
