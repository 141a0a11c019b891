// SPDX-License-Identifier: MIT
// A storm through the real program: a long seeded run of key presses and
// releases (Shift, Control, Alt and F10 among them), clicks, menu commands,
// About boxes opened and closed, uncovered areas, busy spells and ticks. It
// is steered towards the states that matter (the box up while keys arrive,
// the menu entered by F10 or Alt, keys while paused, the speed at both
// limits, input arriving in the same instant as a command) and checks the
// program's invariants after every event and every frame. An exit or a close
// request ends the program; the storm then starts it afresh and goes on.
//
// FRELNA_STORM_SEED chooses the run and FRELNA_STORM_EVENTS its length. A
// failure prints both and the events that led to it: the clock is virtual
// and nothing else varies, so the same two values replay it exactly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "gfx/surface.h"
#include "platform/headless/headless.h"
#include "platform/user/window_dc_observer.h"
#include "res/resource.h"
#include "scene/app_state.h"
#include "scene/scene.h"
#include "tests/app/app_fixture.h"
#include "win32/windows.h"

namespace {

namespace headless = platform::headless;
using headless::At;
using headless::Now;

constexpr std::uint64_t kDefaultSeed = 1;
// A few seconds under the sanitizers on a small machine.
constexpr std::uint64_t kDefaultEvents = 5000;
constexpr int kCycle = 20;  // frames before the picture repeats
constexpr std::size_t kEventsShownOnFailure = 24;

std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  return std::strtoull(text, nullptr, 0);
}

long ResidentKiB() {
  long pages = 0, resident = 0;
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return -1;
  if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = -1;
  std::fclose(statm);
  return resident < 0 ? -1 : resident * (sysconf(_SC_PAGESIZE) / 1024);
}

DWORD LiveDrawingObjects() {
  return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
}

std::size_t HashPixels(const std::vector<std::uint32_t>& pixels) {
  return std::hash<std::string_view>{}(std::string_view(
      reinterpret_cast<const char*>(pixels.data()), pixels.size() * sizeof(std::uint32_t)));
}

// Hashes of the client picture (width x height) after 1, 2, ... `frames`
// frames drawn from the start, composed as the program composes them.
// Leaves appState as it found it.
std::vector<std::size_t> FrameHashes(int width, int height, int frames) {
  std::vector<std::size_t> hashes;
  for (int i = 1; i <= frames; ++i)
    hashes.push_back(HashPixels(app_test::ExpectedFrame(i, width, height)));
  return hashes;
}

// Seeded choices. Plain modulo of the engine's output, so that a seed means
// the same run with any standard library.
class Dice {
 public:
  explicit Dice(std::uint64_t seed) : engine_(seed) {}
  std::uint64_t Below(std::uint64_t n) { return engine_() % n; }
  bool Percent(std::uint64_t p) { return Below(100) < p; }
  template <class T, std::size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[Below(N)];
  }
  int Between(int low, int high) {
    const std::uint64_t span = static_cast<std::uint64_t>(std::int64_t{high} - low) + 1;
    return static_cast<int>(low + static_cast<std::int64_t>(Below(span)));
  }

 private:
  std::mt19937_64 engine_;
};

// What the storm can do next.
enum class Act {
  ArrowTap,         // Left or Right pressed and released, mostly one way for a while
  SpeedBurst,       // 5 to 25 arrow taps in one instant
  OtherKeyTap,      // a key that pauses or resumes
  HoldKey,          // a key goes down and repeats; its release comes later
  ReleaseKey,       // one of the held keys comes up
  ModifierDown,     // Shift or Control held
  AltDown,          // Alt held: keys now make system key messages
  AltUp,            // Alt released: the menu
  F10Tap,           // F10: the menu
  Click,            // the left button anywhere, in the client area or not
  OtherMouse,       // other buttons, moves, a press without its release
  Help,             // Help on the menu
  OtherCommand,     // a command the menu does not have
  Exit,             // Exit on the menu
  CloseMain,        // the main window's close box
  Expose,           // part of the window uncovered
  Busy,             // the thread busy for a while
  BoxOk,            // the box's OK clicked
  BoxEnter,         // Enter in the box
  BoxEscape,        // Esc in the box
  BoxCloseBox,      // the box's close box
  BoxCloseRequest,  // Alt+F4 on the box
  BoxOtherControl,  // a command from another control of the box
  StrayInput,       // input that the backend reports for the main window anyway
};

struct Weighted {
  Act act;
  int weight;
};

// clang-format off
const Weighted kBoxClosed[] = {
    {Act::ArrowTap, 24}, {Act::SpeedBurst, 2}, {Act::OtherKeyTap, 8}, {Act::HoldKey, 4},
    {Act::ReleaseKey, 6}, {Act::ModifierDown, 4}, {Act::AltDown, 2}, {Act::AltUp, 5},
    {Act::F10Tap, 3}, {Act::Click, 8}, {Act::OtherMouse, 3}, {Act::Help, 5},
    {Act::OtherCommand, 1}, {Act::Expose, 2}, {Act::Busy, 1},
};
// Exit and the close box end the program: one run in about 4000 events.
constexpr int kEndOneIn = 4000;
const Weighted kBoxUp[] = {
    {Act::BoxOk, 5}, {Act::BoxEnter, 3}, {Act::BoxEscape, 3}, {Act::BoxCloseBox, 2},
    {Act::BoxCloseRequest, 2}, {Act::BoxOtherControl, 1}, {Act::ArrowTap, 8},
    {Act::OtherKeyTap, 6}, {Act::HoldKey, 2}, {Act::ReleaseKey, 4}, {Act::ModifierDown, 2},
    {Act::AltDown, 1}, {Act::AltUp, 3}, {Act::F10Tap, 2}, {Act::StrayInput, 6},
    {Act::Help, 2}, {Act::Exit, 1}, {Act::CloseMain, 1}, {Act::Expose, 1}, {Act::Busy, 1},
};
// clang-format on

const UINT kPausingKeys[] = {VK_SPACE, 'A',   'Z',        VK_RETURN, VK_ESCAPE, VK_UP,
                             VK_DOWN,  VK_F1, VK_NUMPAD0, VK_TAB,    VK_HOME,   VK_DELETE};
const UINT kHeldKeys[] = {VK_LEFT, VK_RIGHT, VK_SPACE, 'Q', VK_DOWN};
const UINT kModifiers[] = {VK_SHIFT, VK_CONTROL};

std::string Hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

std::string KeyName(UINT vk) {
  switch (vk) {
    case VK_LEFT:
      return "Left";
    case VK_RIGHT:
      return "Right";
    case VK_SPACE:
      return "Space";
    case VK_RETURN:
      return "Enter";
    case VK_ESCAPE:
      return "Esc";
    case VK_SHIFT:
      return "Shift";
    case VK_CONTROL:
      return "Control";
    case VK_MENU:
      return "Alt";
    case VK_F10:
      return "F10";
    default:
      return "key " + Hex(vk);
  }
}

class Storm;
Storm* activeStorm = nullptr;
void ObserveRelease(HWND hwnd);

class Storm {
 public:
  Storm(std::uint64_t seed, std::uint64_t budget, std::vector<std::size_t> frames)
      : seed_(seed), budget_(budget), dice_(seed), frames_(std::move(frames)) {}

  // Runs the program again and again until the events are spent or an
  // invariant breaks. The first run starts from the fixture's fresh state.
  void Run() {
    activeStorm = this;
    platform::SetReleaseDCObserverForTests(ObserveRelease);
    const DWORD objectsBetweenRuns = LiveDrawingObjects();
    rssStart_ = ResidentKiB();
    started_ = std::chrono::steady_clock::now();
    while (events_ < budget_ && !failed_) {
      StartRun();
      static char commandLine[] = "";
      const int code = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWDEFAULT);
      if (code != 0) Fail("the program ended with " + std::to_string(code) + ", not 0");
      headless::Reset();
      app_test::ResetAppState();
      if (LiveDrawingObjects() != objectsBetweenRuns)
        Fail("the run left " + std::to_string(LiveDrawingObjects()) +
             " drawing objects alive, not " + std::to_string(objectsBetweenRuns));
    }
    seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    rssEnd_ = ResidentKiB();
    platform::SetReleaseDCObserverForTests(nullptr);
    activeStorm = nullptr;
  }

  void Report() const {
    std::printf("storm: seed %llu, %llu events, %llu runs, %llu ticks, %.2f s, %.0f events/s\n",
                static_cast<unsigned long long>(seed_), static_cast<unsigned long long>(events_),
                static_cast<unsigned long long>(runs_), static_cast<unsigned long long>(ticks_),
                seconds_, seconds_ > 0 ? static_cast<double>(events_) / seconds_ : 0.0);
    std::printf("storm: resident memory %ld KiB at the start, %ld KiB at the end\n", rssStart_,
                rssEnd_);
    std::printf("storm: states at each event (box, animation, speed, Alt):\n");
    for (const auto& [state, count] : states_) std::printf("  %8ld  %s\n", count, state.c_str());
    std::printf("storm: what happened:\n");
    for (const auto& [what, count] : counts_) std::printf("  %8ld  %s\n", count, what.c_str());
  }

  // Every event was made and every invariant held.
  bool Completed() const { return !failed_ && events_ >= budget_; }

  long Count(const std::string& what) const {
    auto it = counts_.find(what);
    return it == counts_.end() ? 0 : it->second;
  }

  // The main window's ReleaseDC: at start-up (the surface made), then at
  // every frame tick.
  void OnMainRelease() {
    if (++releases_ == 1) return;
    ++ticks_;
    const bool boxUp = headless::OpenDialogCount() > 0;
    const bool drew = !appState.paused;
    Tally(boxUp ? "tick with the box up" : drew ? "tick, running" : "tick, paused");
    if (boxUp && drew) Fail("a frame was drawn while the About box is up");
    if (drew) ++drawn_;
    exposedSinceTick_ = false;  // the tick copies the whole frame
    CheckObjects("after a frame");
    CheckPicture("after a frame");
  }

 private:
  // ---- the runs ------------------------------------------------------------

  void StartRun() {
    ++runs_;
    releases_ = 0;
    drawn_ = 0;
    checkedPresents_ = -1;
    exposedSinceTick_ = false;
    objectsInRun_ = -1;
    ending_ = false;
    held_.clear();
    heldInBox_.clear();
    lastBox_ = nullptr;
    menuModes_ = 0;
    steerToMenu_ = false;
    sameInstantAsHelp_ = false;
    At(Delay(), [this] { Step(); });
  }

  // Closes the box if one is up, then the main window. The guard ends the
  // program if it does not end by itself.
  void EndRun() {
    if (ending_) return;
    ending_ = true;
    At(Now() + 60000, [] { PostQuitMessage(app_test::kGuardCode); });
    CloseWhenTheBoxIsGone();
  }

  void CloseWhenTheBoxIsGone() {
    if (headless::OpenDialog() != nullptr) {
      headless::PressDialogButton(IDOK);
      At(Now() + 1, [this] { CloseWhenTheBoxIsGone(); });
      return;
    }
    headless::RequestClose(appState.mainWindow);
  }

  // One event: the invariants of the state the last ones left, then the
  // next event, then the next step after a delay.
  void Step() {
    if (ending_) return;
    CheckState();
    if (failed_ || events_ >= budget_) {
      EndRun();
      return;
    }
    NoteState();
    ++events_;
    if (budget_ >= 100000 && events_ % (budget_ / 10) == 0) {
      std::printf("storm: %llu events, %llu runs, %ld KiB resident\n",
                  static_cast<unsigned long long>(events_), static_cast<unsigned long long>(runs_),
                  ResidentKiB());
      std::fflush(stdout);
    }
    if (sameInstantAsHelp_) Tally("events in the same instant as a Help");
    const Act act = Choose();
    Perform(act);
    const std::uint64_t delay = Delay();
    sameInstantAsHelp_ = delay == 0 && (act == Act::Help || sameInstantAsHelp_);
    At(Now() + delay, [this] { Step(); });
  }

  // Mostly short gaps, often none (the next event is queued before this one
  // is handled), sometimes long enough for the slowest ticks.
  std::uint64_t Delay() {
    const std::uint64_t roll = dice_.Below(100);
    if (roll < 20) return 0;
    if (roll < 60) return dice_.Between(1, 20);
    if (roll < 94) return dice_.Between(21, 200);
    return dice_.Between(201, 1500);
  }

  Act Choose() {
    const bool boxUp = headless::OpenDialog() != nullptr;
    if (!boxUp && steerToMenu_) {
      steerToMenu_ = false;
      if (dice_.Percent(50)) {  // the menu entered, then Help picked
        Tally("Help picked after the menu was entered");
        return Act::Help;
      }
    }
    if (!boxUp && dice_.Below(kEndOneIn) == 0)
      return dice_.Percent(50) ? Act::Exit : Act::CloseMain;
    return boxUp ? Pick(kBoxUp) : Pick(kBoxClosed);
  }

  template <std::size_t N>
  Act Pick(const Weighted (&table)[N]) {
    int total = 0;
    for (const Weighted& w : table) total += w.weight;
    int roll = static_cast<int>(dice_.Below(total));
    for (const Weighted& w : table) {
      if (roll < w.weight) return w.act;
      roll -= w.weight;
    }
    return table[0].act;
  }

  // ---- the events ----------------------------------------------------------

  void Perform(Act act) {
    const HWND main = appState.mainWindow;
    switch (act) {
      case Act::ArrowTap:
        return Tap(ArrowKey());
      case Act::SpeedBurst: {
        const UINT key = ArrowKey();
        const int taps = dice_.Between(5, 25);
        Tally("speed bursts");
        for (int i = 0; i < taps; ++i) Tap(key);
        return;
      }
      case Act::OtherKeyTap:
        return Tap(dice_.Pick(kPausingKeys));
      case Act::HoldKey: {
        const UINT key = dice_.Pick(kHeldKeys);
        const int repeats = dice_.Between(1, 6);
        for (int i = 0; i < repeats; ++i) Press(key);
        return;
      }
      case Act::ReleaseKey: {
        if (held_.empty()) return Tap(dice_.Pick(kPausingKeys));
        auto it = held_.begin();
        std::advance(it, dice_.Below(held_.size()));
        return Release(*it);
      }
      case Act::ModifierDown:
        return Press(dice_.Pick(kModifiers));
      case Act::AltDown:
        return Press(VK_MENU);
      case Act::AltUp:
        return AltDown() ? Release(VK_MENU) : Tap(VK_MENU);
      case Act::F10Tap:
        return Tap(VK_F10);
      case Act::Click:
        return Click(main);
      case Act::OtherMouse:
        return OtherMouse(main);
      case Act::Help:
        return Command(main, IDM_HELP, "Help");
      case Act::OtherCommand: {
        const UINT commands[] = {0, 1, 2, 100, 102, 104, 0x10065, 0x10067};
        return Command(main, dice_.Pick(commands), "another command");
      }
      case Act::Exit:
        return Command(main, IDM_EXIT, "Exit");
      case Act::CloseMain:
        Log("close box of the main window");
        Tally(headless::OpenDialog() != nullptr ? "close box of the main window with the box up"
                                                : "close box of the main window");
        return headless::RequestClose(main);
      case Act::Expose:
        return Expose(main);
      case Act::Busy: {
        const int ms = dice_.Between(50, 3000);
        Log("busy for " + std::to_string(ms) + " ms");
        Tally("busy spells");
        return headless::Busy(ms);
      }
      case Act::BoxOk:
        return BoxCommand(IDOK, "OK in the box");
      case Act::BoxEnter:
        return Tap(VK_RETURN);
      case Act::BoxEscape:
        return Tap(VK_ESCAPE);
      case Act::BoxCloseBox:
        Log("close box of the box");
        return headless::ClickDialogCloseBox();
      case Act::BoxCloseRequest:
        Log("close request to the box");
        return headless::RequestClose(headless::OpenDialog()->dialog.hwnd);
      case Act::BoxOtherControl: {
        const int ids[] = {IDCANCEL,        IDC_ABOUT_COURSE, IDC_ABOUT_AUTHOR,
                           IDC_ABOUT_PAUSE, IDC_ABOUT_SPEED,  2000};
        return BoxCommand(dice_.Pick(ids), "another control of the box");
      }
      case Act::StrayInput:
        return StrayInput(main);
    }
  }

  // Mostly the way the speed last went, so that runs of taps reach both ends.
  UINT ArrowKey() {
    if (dice_.Percent(6)) faster_ = !faster_;
    const bool faster = dice_.Percent(85) ? faster_ : !faster_;
    return faster ? VK_LEFT : VK_RIGHT;
  }

  bool AltDown() const { return held_.count(VK_MENU) != 0; }

  void Tap(UINT key) {
    Press(key);
    Release(key);
  }

  // A key goes down, as the display backend reports it: to the box when one
  // is up (Enter and Esc are its own; it keeps every other key), else to
  // the main window. Alt held, Alt itself and F10 make system key messages.
  void Press(UINT key) {
    const bool repeat = held_.count(key) != 0;
    const bool alt = AltDown() || key == VK_MENU;
    held_.insert(key);
    Tally(AltDown() && key != VK_MENU ? "keys pressed while Alt is held" : "keys pressed");
    if (headless::OpenDialog() != nullptr) {
      heldInBox_.insert(key);
      Tally("keys pressed in the box");
      Log(KeyName(key) + " pressed in the box");
      if (key == VK_RETURN && !repeat) headless::PressEnter();
      if (key == VK_ESCAPE && !repeat) headless::PressEscape();
      return;
    }
    const bool system = alt || key == VK_F10;
    DWORD data = 1u | (alt ? 1u << 29 : 0u) | (repeat ? 1u << 30 : 0u);
    Log(KeyName(key) + (repeat ? " repeats" : " down") + (system ? " (system)" : ""));
    headless::Input(appState.mainWindow, system ? WM_SYSKEYDOWN : WM_KEYDOWN, key,
                    static_cast<LPARAM>(data));
  }

  // A key comes up: the box's if the box took its press, else the main
  // window's (dropped while the window is disabled).
  void Release(UINT key) {
    const bool alt = AltDown();
    held_.erase(key);
    if (heldInBox_.erase(key) != 0) {
      Log(KeyName(key) + " up, the box's");
      return;
    }
    const bool system = alt || key == VK_F10;
    const DWORD data = 1u | (alt ? 1u << 29 : 0u) | (3u << 30);
    NoteRelease(key, system);
    Log(KeyName(key) + " up" + (system ? " (system)" : ""));
    headless::Input(appState.mainWindow, system ? WM_SYSKEYUP : WM_KEYUP, key,
                    static_cast<LPARAM>(data));
  }

  void NoteRelease(UINT key, bool system) {
    if (headless::OpenDialog() != nullptr) return Tally("releases to the window with the box up");
    if (system) return Tally("system key releases");
    if (appState.paused) Tally("releases while paused");
    if (key == VK_LEFT && appState.speedFactor == 1) Tally("Left released at speed 1");
    if (key == VK_RIGHT && appState.speedFactor == 20) Tally("Right released at speed 20");
  }

  void Click(HWND main) {
    const int x = dice_.Between(-20, 660), y = dice_.Between(-20, 500);
    Log("click at " + std::to_string(x) + "," + std::to_string(y));
    Tally(headless::OpenDialog() != nullptr ? "clicks with the box up" : "clicks");
    headless::Click(main, x, y);
  }

  void OtherMouse(HWND main) {
    const UINT messages[] = {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MBUTTONUP, WM_MOUSEMOVE,
                             WM_LBUTTONDOWN};
    const UINT message = dice_.Pick(messages);
    Log("mouse message " + Hex(message));
    headless::Input(main, message, 0, dice_.Between(0, 0x7FFFFFFF));
  }

  void Command(HWND main, UINT id, const std::string& name) {
    const bool boxUp = headless::OpenDialog() != nullptr;
    Log(name + " (command " + std::to_string(id) + ")");
    Tally(name + (boxUp ? " with the box up" : ""));
    headless::ChooseMenuItem(main, id);
  }

  void BoxCommand(int id, const std::string& name) {
    Log(name);
    Tally(name);
    headless::PressDialogButton(id);
  }

  // Input the main window's backend reports even with the box up.
  void StrayInput(HWND main) {
    const UINT messages[] = {WM_KEYUP, WM_KEYUP, WM_LBUTTONUP, WM_SYSKEYUP};
    const UINT message = dice_.Pick(messages);
    const UINT keys[] = {VK_LEFT, VK_RIGHT, VK_SPACE, VK_F10, VK_MENU};
    Log("stray input " + Hex(message) + " to the main window");
    Tally("stray input with the box up");
    headless::Input(main, message, dice_.Pick(keys), static_cast<LPARAM>(0xC0000001u));
  }

  void Expose(HWND main) {
    exposedSinceTick_ = true;
    Tally("exposes");
    if (dice_.Percent(30)) {
      Log("all of the client uncovered");
      return headless::Expose(main, nullptr);
    }
    RECT r{dice_.Between(-50, 700), dice_.Between(-50, 520), dice_.Between(-50, 700),
           dice_.Between(-50, 520)};
    Log("uncovered " + std::to_string(r.left) + "," + std::to_string(r.top) + " " +
        std::to_string(r.right) + "," + std::to_string(r.bottom));
    headless::Expose(main, &r);
  }

  // ---- the invariants ------------------------------------------------------

  void CheckState() {
    const HWND main = appState.mainWindow;
    if (appState.speedFactor < 1 || appState.speedFactor > 20)
      Fail("speed factor " + std::to_string(appState.speedFactor) + " out of 1..20");
    const int boxes = headless::OpenDialogCount();
    if (boxes > 1) Fail(std::to_string(boxes) + " About boxes are up at once");
    if (!IsWindow(main)) return;
    if (boxes == 1 && IsWindowEnabled(main)) Fail("the main window is enabled with the box up");
    if (boxes == 1 && !appState.paused) Fail("the animation runs with the About box up");
    if (boxes == 0 && !IsWindowEnabled(main)) Fail("the main window stays disabled, no box up");
    CheckObjects("between events");
    if (boxes == 0 && !exposedSinceTick_) CheckPicture("between events");
    CheckMenuMode();
  }

  // Every frame makes and releases what it draws with; nothing else comes
  // or goes while the program runs.
  void CheckObjects(const char* when) {
    const long live = static_cast<long>(LiveDrawingObjects());
    if (objectsInRun_ < 0) objectsInRun_ = live;
    if (live != objectsInRun_)
      Fail(std::string("live drawing objects ") + when + ": " + std::to_string(live) + ", not " +
           std::to_string(objectsInRun_));
  }

  // The window shows the frame of the ticks that drew one: the picture after
  // `drawn_` frames from the start. Before the first frame it shows what the
  // fresh surface holds, which is not checked.
  void CheckPicture(const char* when) {
    const auto* record = headless::Record(appState.mainWindow);
    if (record == nullptr || record->presentCount == checkedPresents_) return;
    checkedPresents_ = record->presentCount;
    if (drawn_ == 0) return Tally("pictures shown before the first frame");
    const std::size_t hash = HashPixels(record->presented);
    const std::size_t expected = frames_[(drawn_ - 1) % kCycle];
    if (hash == expected) return;
    int shown = -1;
    for (int i = 0; i < kCycle; ++i) {
      if (frames_[i] == hash) shown = i + 1;
    }
    Fail(std::string("the picture ") + when + " is " +
         (shown < 0 ? "none of the " + std::to_string(kCycle) + " frames"
                    : "frame " + std::to_string(shown)) +
         ", not frame " + std::to_string((drawn_ - 1) % kCycle + 1) + " (" +
         std::to_string(drawn_) + " frames drawn)");
  }

  void CheckMenuMode() {
    const auto* record = headless::Record(appState.mainWindow);
    if (record == nullptr || record->menuModeCount == menuModes_) return;
    Tally("menu entered by F10 or Alt");
    menuModes_ = record->menuModeCount;
    steerToMenu_ = true;
  }

  // ---- what the report shows -----------------------------------------------

  void NoteState() {
    const auto* box = headless::OpenDialog();
    if (box != nullptr && box->dialog.hwnd != lastBox_) {
      lastBox_ = box->dialog.hwnd;
      Tally("About boxes opened");
    }
    const UINT speed = appState.speedFactor;
    std::string state = box != nullptr ? "box up  " : "no box  ";
    state += appState.paused ? "paused   " : "running  ";
    state += speed == 1 ? "speed 1    " : speed == 20 ? "speed 20   " : "speed 2-19 ";
    state += AltDown() ? "Alt held" : "";
    ++states_[state];
  }

  void Tally(const std::string& what) { ++counts_[what]; }

  void Log(std::string what) {
    if (recent_.size() == kEventsShownOnFailure) recent_.pop_front();
    recent_.push_back(std::to_string(Now()) + " ms: " + std::move(what));
  }

  // Records the first broken invariant; the run then ends.
  void Fail(const std::string& what) {
    if (failed_) return;
    failed_ = true;
    std::string recent;
    for (const std::string& line : recent_) recent += "    " + line + "\n";
    ADD_FAILURE() << what << "\n  at event " << events_ << " of run " << runs_ << ", " << Now()
                  << " ms into it\n  replay: FRELNA_STORM_SEED=" << seed_
                  << " FRELNA_STORM_EVENTS=" << budget_ << "\n  the last events:\n"
                  << recent;
  }

  // The storm.
  const std::uint64_t seed_;
  const std::uint64_t budget_;
  Dice dice_;
  const std::vector<std::size_t> frames_;
  std::uint64_t events_ = 0, runs_ = 0, ticks_ = 0;
  bool failed_ = false;

  // The current run.
  int releases_ = 0;               // of the main window's context
  std::uint64_t drawn_ = 0;        // frames drawn
  int checkedPresents_ = -1;       // the presentCount whose picture was checked
  bool exposedSinceTick_ = false;  // an erased part may show until the next tick
  long objectsInRun_ = -1;
  bool ending_ = false;
  std::set<UINT> held_;       // keys down
  std::set<UINT> heldInBox_;  // keys whose press the box took
  bool faster_ = true;
  HWND lastBox_ = nullptr;
  int menuModes_ = 0;
  bool steerToMenu_ = false;
  bool sameInstantAsHelp_ = false;  // queued behind a Help not handled yet

  // The report.
  std::map<std::string, long> states_, counts_;
  std::deque<std::string> recent_;
  long rssStart_ = 0, rssEnd_ = 0;
  std::chrono::steady_clock::time_point started_;
  double seconds_ = 0;
};

void ObserveRelease(HWND hwnd) {
  if (activeStorm != nullptr && hwnd == appState.mainWindow) activeStorm->OnMainRelease();
}

using StormTest = app_test::AppTest;

TEST_F(StormTest, InvariantsHoldThroughALongRandomMixOfInput) {
  const std::uint64_t seed = EnvNumber("FRELNA_STORM_SEED", kDefaultSeed);
  const std::uint64_t events = EnvNumber("FRELNA_STORM_EVENTS", kDefaultEvents);
  constexpr int kWidth = FRAME_WIDTH - 2 * headless::kBorder;
  constexpr int kHeight =
      FRAME_HEIGHT - 2 * headless::kBorder - headless::kCaption - headless::kMenuBar;
  std::vector<std::size_t> frames = FrameHashes(kWidth, kHeight, kCycle + 1);
  ASSERT_EQ(frames[kCycle], frames[0]) << "the picture repeats after " << kCycle << " frames";
  frames.pop_back();

  Storm storm(seed, events, frames);
  storm.Run();
  storm.Report();
  // The steering works: every state the storm is for was reached.
  if (storm.Completed() && events >= kDefaultEvents) {
    for (const char* reached :
         {"About boxes opened", "keys pressed in the box", "releases while paused",
          "Left released at speed 1", "Right released at speed 20", "menu entered by F10 or Alt",
          "tick with the box up", "keys pressed while Alt is held"})
      EXPECT_GT(storm.Count(reached), 0) << reached;
  }
}

}  // namespace
