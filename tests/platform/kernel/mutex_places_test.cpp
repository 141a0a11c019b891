// SPDX-License-Identifier: MIT
// Where a named mutex can live when the usual places are squatted, spoilt or
// missing: it must still work across processes and touch nothing it does not
// own; when no place is left, each copy says so in one line and runs. The
// temporary directory is not one of the places: what anybody leaves at the
// path that older builds used there changes nothing. Each test is another user's
// or a careless setup's move; "another user" needs root to fake (files and
// sockets are given to uid 65534), so those cases skip without it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "tests/platform/kernel/mutex_probe.h"
#include "tests/platform/kernel/test_dirs.h"
#include "win32/kernel.h"

namespace {

namespace fs = std::filesystem;
using kernel_test::Answer;
using kernel_test::EndHolder;
using kernel_test::Entries;
using kernel_test::Holder;
using kernel_test::kCreated;
using kernel_test::kExists;
using kernel_test::ProbeOptions;
using kernel_test::ProbeResult;
using kernel_test::RunProbe;
using kernel_test::ScopedEnv;
using kernel_test::ScratchDir;
using kernel_test::SpawnHolder;
using kernel_test::StartHolder;

constexpr uid_t kOtherUser = 65534;

bool CanFakeAnotherUser() {
  return geteuid() == 0;
}

// What a path is, without following it: enough to see that nobody wrote
// into it, moved it or changed its mode.
struct Snapshot {
  bool present = false;
  mode_t mode = 0;
  uid_t owner = 0;
  std::string link;
  std::vector<std::string> entries;
  bool operator==(const Snapshot&) const = default;
};

Snapshot Look(const fs::path& path) {
  Snapshot s;
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return s;
  s.present = true;
  s.mode = st.st_mode;
  s.owner = st.st_uid;
  if (S_ISLNK(st.st_mode)) s.link = fs::read_symlink(path).string();
  if (S_ISDIR(st.st_mode)) s.entries = Entries(path);
  return s;
}

// A session of our own in a scratch directory: $XDG_RUNTIME_DIR (run, 0700),
// $TMPDIR (tmp, 1777 as /tmp is) and $HOME (home, 0700, no .cache yet), and a
// mutex name of its own, so that tests running at once never meet.
class Scene {
 public:
  Scene() {
    run = scratch_.path / "run";
    tmp = scratch_.path / "tmp";
    home = scratch_.path / "home";
    elsewhere = scratch_.path / "elsewhere";
    tmpEntry = tmp / ("frelna-" + std::to_string(geteuid()));
    mkdir(run.c_str(), 0700);
    mkdir(tmp.c_str(), 0700);
    chmod(tmp.c_str(), 01777);
    mkdir(home.c_str(), 0700);
    runtimeEnv_.Set(run.c_str());
    tmpEnv_.Set(tmp.c_str());
    homeEnv_.Set(home.c_str());
    name = "frelna places test " + scratch_.path.filename().string();
  }
  ~Scene() {
    for (int fd : fds) close(fd);
    // Give back what was made read-only or foreign, so that it can be removed.
    for (const fs::path& p : {run, tmp, home}) chmod(p.c_str(), 0700);
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  void UnsetRuntimeDir() { runtimeEnv_.Set(nullptr); }
  void UnsetHome() { homeEnv_.Set(nullptr); }

  fs::path run, tmp, home, elsewhere, tmpEntry;
  std::string name;
  std::vector<int> fds;  // held until the end of the test

 private:
  ScratchDir scratch_;
  ScopedEnv runtimeEnv_{"XDG_RUNTIME_DIR", nullptr};
  ScopedEnv tmpEnv_{"TMPDIR", nullptr};
  ScopedEnv homeEnv_{"HOME", nullptr};
  ScopedEnv cacheEnv_{"XDG_CACHE_HOME", nullptr};
};

// Gives `path` (not what it points to) to the other user, when we can.
void GiveAway(const fs::path& path) {
  if (CanFakeAnotherUser()) lchown(path.c_str(), kOtherUser, kOtherUser);
}

// A squatter's file at $TMPDIR/frelna-<uid>.
void SquatWithFile(Scene& s) {
  std::ofstream(s.tmpEntry) << "";
  GiveAway(s.tmpEntry);
}

struct HostileCase {
  const char* name;
  bool needsAnotherUser;
  bool readOnly;  // a directory is read-only: the probes give up root's override
  void (*make)(Scene&);
  // The paths that must come out as they went in.
  std::vector<fs::path> (*watched)(const Scene&);
};

std::vector<fs::path> TmpEntry(const Scene& s) {
  return {s.tmp, s.tmpEntry};
}

const HostileCase kHostileCases[] = {
    {"FileAtTheTmpEntry", false, false,
     [](Scene& s) {
       s.UnsetRuntimeDir();
       SquatWithFile(s);
     },
     TmpEntry},
    {"AnotherUsersDirectoryAtTheTmpEntry", true, false,
     [](Scene& s) {
       s.UnsetRuntimeDir();
       mkdir(s.tmpEntry.c_str(), 0755);
       chmod(s.tmpEntry.c_str(), 0755);
       // Inside, the other user's lock files, held as if a copy of theirs ran.
       for (std::string file : {"frelna-mutex.gate", "frelna-mutex-20"}) {
         fs::path p = s.tmpEntry / file;
         int fd = open(p.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
         flock(fd, LOCK_SH);
         GiveAway(p);
         s.fds.push_back(fd);
       }
       GiveAway(s.tmpEntry);
     },
     [](const Scene& s) {
       return std::vector<fs::path>{s.tmp, s.tmpEntry, s.tmpEntry / "frelna-mutex.gate"};
     }},
    {"WorldWritableDirectoryAtTheTmpEntry", false, false,
     [](Scene& s) {
       s.UnsetRuntimeDir();
       mkdir(s.tmpEntry.c_str(), 0777);
       chmod(s.tmpEntry.c_str(), 0777);
       GiveAway(s.tmpEntry);
     },
     TmpEntry},
    {"SymlinkAtTheTmpEntry", false, false,
     [](Scene& s) {
       s.UnsetRuntimeDir();
       mkdir(s.elsewhere.c_str(), 0700);
       GiveAway(s.elsewhere);
       symlink(s.elsewhere.c_str(), s.tmpEntry.c_str());
       GiveAway(s.tmpEntry);
     },
     [](const Scene& s) {
       return std::vector<fs::path>{s.tmp, s.tmpEntry, s.elsewhere};
     }},
    {"ReadOnlyRuntimeDir", false, true, [](Scene& s) { chmod(s.run.c_str(), 0500); },
     [](const Scene& s) { return std::vector<fs::path>{s.run}; }},
    {"RuntimeDirUnsetAndTmpdirReadOnly", false, true,
     [](Scene& s) {
       s.UnsetRuntimeDir();
       chmod(s.tmp.c_str(), 0555);
     },
     TmpEntry},
    {"TmpdirWritableByAllWithoutTheStickyBit", false, false,
     [](Scene& s) {
       s.UnsetRuntimeDir();
       chmod(s.tmp.c_str(), 0777);
     },
     TmpEntry},
    {"RuntimeDirOfAnotherUserAndTmpEntrySquatted", true, false,
     [](Scene& s) {
       GiveAway(s.run);
       SquatWithFile(s);
     },
     [](const Scene& s) {
       return std::vector<fs::path>{s.run, s.tmp, s.tmpEntry};
     }},
};

void PrintTo(const HostileCase& c, std::ostream* os) {
  *os << c.name;
}

class HostilePlaces : public ::testing::TestWithParam<HostileCase> {};

// The mutex works across processes as if nothing were wrong: the first copy
// creates it, the second finds it, and once the first has gone the name is
// free again. Nobody says anything on stderr: a place was found.
TEST_P(HostilePlaces, MutexStillWorksAndTouchesNothingElse) {
  const HostileCase& c = GetParam();
  if (c.needsAnotherUser && !CanFakeAnotherUser()) {
    GTEST_SKIP() << "only root can make files of another user";
  }
  Scene scene;
  c.make(scene);
  std::vector<Snapshot> before;
  for (const fs::path& p : c.watched(scene)) before.push_back(Look(p));
  ProbeOptions options{c.readOnly};

  Holder first = StartHolder(scene.name, options);
  if (first.line == "cannot drop the override") {
    EndHolder(first);
    GTEST_SKIP() << "cannot make a read-only directory read-only for root";
  }
  EXPECT_EQ(first.line, "created");
  ProbeResult second = RunProbe(scene.name, options);
  EXPECT_EQ(second.code, kExists);
  EndHolder(first);
  ProbeResult third = RunProbe(scene.name, options);
  EXPECT_EQ(third.code, kCreated);
  EXPECT_EQ(first.err, "");
  EXPECT_EQ(second.err, "");
  EXPECT_EQ(third.err, "");

  std::vector<fs::path> watched = c.watched(scene);
  for (size_t i = 0; i < watched.size(); ++i) {
    EXPECT_TRUE(Look(watched[i]) == before[i]) << watched[i] << " changed";
  }
}

INSTANTIATE_TEST_SUITE_P(Squats, HostilePlaces, ::testing::ValuesIn(kHostileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The cache place squatted, and no runtime directory: nowhere is left.
const std::pair<const char*, void (*)(const fs::path& place)> kCacheSquats[] = {
    {"a file", [](const fs::path& place) { std::ofstream(place) << ""; }},
    {"a symbolic link",
     [](const fs::path& place) {
       fs::create_directory(place.string() + "-real");
       fs::create_directory_symlink(place.string() + "-real", place);
     }},
    {"a directory open to others",
     [](const fs::path& place) {
       mkdir(place.c_str(), 0777);
       chmod(place.c_str(), 0777);
     }},
};

// Each copy says in one line, naming every place and what is wrong with it,
// that other copies cannot see it, and runs; within the process the mutex
// still works as a mutex.
TEST(NowhereLeft, OneLineSaysSoAndTheProgramRuns) {
  for (const auto& [what, squat] : kCacheSquats) {
    Scene scene;
    scene.UnsetRuntimeDir();
    // The place's name, from a copy that made it first.
    EXPECT_EQ(RunProbe(scene.name).code, kCreated);
    std::vector<std::string> made = Entries(scene.home / ".cache");
    ASSERT_EQ(made.size(), 1u);
    fs::path place = scene.home / ".cache" / made[0];
    fs::remove_all(place);
    squat(place);

    Holder first = StartHolder(scene.name);
    ProbeResult second = RunProbe(scene.name);
    EndHolder(first);
    EXPECT_EQ(first.line, "created") << what;
    EXPECT_EQ(second.code, kCreated) << what;
    for (const std::string& err : {first.err, second.err}) {
      EXPECT_EQ(err.rfind("frelna: only one copy at a time is off: ", 0), 0u) << err;
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
      for (const std::string& why : {std::string("XDG_RUNTIME_DIR"), place.string()}) {
        EXPECT_NE(err.find(why), std::string::npos) << why << " missing from: " << err;
      }
    }
  }
  Scene scene;
  scene.UnsetRuntimeDir();
  scene.UnsetHome();
  testing::internal::CaptureStderr();
  HANDLE a = CreateMutexA(nullptr, TRUE, scene.name.c_str());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  HANDLE b = CreateMutexA(nullptr, TRUE, scene.name.c_str());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(a, nullptr);
  EXPECT_NE(b, nullptr);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("HOME is not set"), std::string::npos) << err;
  CloseHandle(a);
  CloseHandle(b);
}

// The line quotes the environment's paths with their control characters
// spelt out: a runtime directory named with an escape sequence and a newline
// leaves one line that neither recolours the terminal nor breaks in two.
TEST(NowhereLeft, TheLineSpellsOutControlCharactersOfThePaths) {
  Scene scene;
  scene.UnsetHome();
  const std::string runtimeDir = scene.run.string() + "/\x1B[31mred\nline";
  ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtimeDir.c_str());
  ProbeResult probe = RunProbe(scene.name);
  EXPECT_EQ(probe.code, kCreated);
  const std::string& err = probe.err;
  EXPECT_EQ(err.rfind("frelna: only one copy at a time is off: ", 0), 0u) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(err.find('\x1B'), std::string::npos) << err;
  const std::string shown = scene.run.string() + "/\\x1B[31mred\\nline";
  EXPECT_NE(err.find(shown), std::string::npos) << shown << " missing from: " << err;
}

struct RaceCase {
  const char* name;
  void (*make)(Scene&);
};

const RaceCase kRaceCases[] = {
    {"RuntimeDir", [](Scene&) {}},
    {"CacheDirectory", [](Scene& s) { s.UnsetRuntimeDir(); }},
};

void PrintTo(const RaceCase& c, std::ostream* os) {
  *os << c.name;
}

class SimultaneousStarts : public ::testing::TestWithParam<RaceCase> {};

// Copies started together: exactly one creates the name.
TEST_P(SimultaneousStarts, ExactlyOneCreates) {
  Scene scene;
  GetParam().make(scene);
  std::vector<Holder> holders;
  for (int i = 0; i < 8; ++i) holders.push_back(SpawnHolder(scene.name));
  int created = 0;
  for (Holder& holder : holders) {
    Answer(holder);
    EXPECT_TRUE(holder.line == "created" || holder.line == "exists") << holder.line;
    created += holder.line == "created";
  }
  EXPECT_EQ(created, 1);
  for (Holder& holder : holders) {
    EndHolder(holder);
    EXPECT_EQ(holder.err, "");
  }
  EXPECT_EQ(RunProbe(scene.name).code, kCreated);
}

INSTANTIATE_TEST_SUITE_P(Places, SimultaneousStarts, ::testing::ValuesIn(kRaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
