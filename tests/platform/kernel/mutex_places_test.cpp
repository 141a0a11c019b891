// Where a named mutex can live when the usual places are squatted, spoilt or
// missing: it must still work across processes, touch nothing it does not own,
// and take nobody else's object for another copy. Each test is another user's
// or a careless setup's move; "another user" needs root to fake (files and
// sockets are given to uid 65534), so those cases skip without it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

#include "platform/kernel/mutex_directory.h"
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
       for (std::string file :
            {std::string(platform::kMutexGateFileName), platform::MutexFileName(s.name)}) {
         fs::path p = s.tmpEntry / file;
         int fd = open(p.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
         flock(fd, LOCK_SH);
         GiveAway(p);
         s.fds.push_back(fd);
       }
       GiveAway(s.tmpEntry);
     },
     [](const Scene& s) {
       return std::vector<fs::path>{s.tmp, s.tmpEntry, s.tmpEntry / platform::kMutexGateFileName};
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
    {"NoDirectoryAtAll", false, false,
     [](Scene& s) {
       s.UnsetRuntimeDir();
       s.UnsetHome();
       SquatWithFile(s);
     },
     TmpEntry},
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

// A squat that goes away once a copy runs elsewhere must not let the next copy
// start as if it were the first: the first holds every place it could have,
// and the next one finds it in one of them.
TEST(SquatLifted, LaterCopiesStillSeeTheFirst) {
  Scene scene;
  scene.UnsetRuntimeDir();
  SquatWithFile(scene);
  Holder first = StartHolder(scene.name);
  EXPECT_EQ(first.line, "created");
  ASSERT_EQ(unlink(scene.tmpEntry.c_str()), 0);
  EXPECT_EQ(RunProbe(scene.name).code, kExists);
  EndHolder(first);
  EXPECT_EQ(first.err, "");
  EXPECT_EQ(RunProbe(scene.name).code, kCreated);
}

// The abstract socket address that the named mutex `name` of `uid` uses.
sockaddr_un SocketAddress(uid_t uid, const std::string& name, socklen_t* length) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string abstractName = platform::MutexSocketName(uid, name);
  memcpy(address.sun_path + 1, abstractName.data(), abstractName.size());
  *length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + abstractName.size());
  return address;
}

// Another user's process that binds our mutex's socket name and listens, as
// a copy would; it runs until the returned pipe closes. -1 when it could not.
int StartForeignListener(const std::string& name, pid_t* child) {
  socklen_t length;
  sockaddr_un address = SocketAddress(geteuid(), name, &length);
  int ready[2], hold[2];
  if (pipe2(ready, O_CLOEXEC) != 0 || pipe2(hold, O_CLOEXEC) != 0) return -1;
  pid_t pid = fork();
  *child = pid;
  if (pid == 0) {
    close(ready[0]);
    close(hold[1]);
    char ok = 0;
    if (setresgid(kOtherUser, kOtherUser, kOtherUser) == 0 &&
        setresuid(kOtherUser, kOtherUser, kOtherUser) == 0) {
      int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(fd, 8) == 0) {
        ok = 1;
      }
    }
    if (write(ready[1], &ok, 1) != 1) _exit(1);
    char c;
    while (read(hold[0], &c, 1) > 0) {
    }
    _exit(0);
  }
  close(ready[1]);
  close(hold[0]);
  char ok = 0;
  bool answered = pid > 0 && read(ready[0], &ok, 1) == 1 && ok == 1;
  close(ready[0]);
  if (!answered) {
    close(hold[1]);
    return -1;
  }
  return hold[1];
}

// A socket of ours bound to the name that never listens: nobody can tell whose
// it is. The descriptor, or -1.
int BindWithoutListening(const std::string& name, pid_t*) {
  socklen_t length;
  sockaddr_un address = SocketAddress(geteuid(), name, &length);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

struct SocketSquat {
  const char* name;
  bool needsAnotherUser;
  // A descriptor whose closing ends the squat; `child` is set to the process
  // to wait for afterwards, if there is one.
  int (*squat)(const std::string& name, pid_t* child);
};

const SocketSquat kSocketSquats[] = {
    {"AnotherUsersListener", true, StartForeignListener},
    {"SocketThatNeverAnswers", false, BindWithoutListening},
};

void PrintTo(const SocketSquat& c, std::ostream* os) {
  *os << c.name;
}

class SquattedSocket : public ::testing::TestWithParam<SocketSquat> {
 protected:
  void SetUp() override {
    if (GetParam().needsAnotherUser && !CanFakeAnotherUser()) {
      GTEST_SKIP() << "only root can run a process of another user";
    }
    scene_.UnsetRuntimeDir();
    squat_ = GetParam().squat(scene_.name, &child_);
    ASSERT_GE(squat_, 0);
  }
  void TearDown() override {
    if (squat_ >= 0) close(squat_);
    if (child_ > 0) waitpid(child_, nullptr, 0);
  }
  Scene scene_;
  int squat_ = -1;
  pid_t child_ = -1;
};

// With private directories to hold the lock, a squatted socket name is only
// skipped: it neither stops the first copy nor hides it from the second.
TEST_P(SquattedSocket, IsNotTakenForAnotherCopy) {
  Holder first = StartHolder(scene_.name);
  EXPECT_EQ(first.line, "created");
  EXPECT_EQ(RunProbe(scene_.name).code, kExists);
  EndHolder(first);
  EXPECT_EQ(first.err, "");
  EXPECT_EQ(RunProbe(scene_.name).code, kCreated);
}

// With the socket squatted, the temporary directory's entry squatted and no
// home, no way is left: each copy says so in one line and runs.
TEST_P(SquattedSocket, WhenEveryWayFailsOneLineSaysSoAndTheProgramRuns) {
  scene_.UnsetHome();
  SquatWithFile(scene_);
  Holder first = StartHolder(scene_.name);
  ProbeResult second = RunProbe(scene_.name);
  EndHolder(first);
  EXPECT_EQ(first.line, "created");
  EXPECT_EQ(second.code, kCreated);
  for (const std::string& err : {first.err, second.err}) {
    EXPECT_EQ(err.rfind("frelna: only one copy at a time is off: ", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.back(), '\n');
    for (const std::string& why :
         {std::string("XDG_RUNTIME_DIR is not set"), scene_.tmpEntry.string(),
          std::string("HOME is not set"), std::string("socket")}) {
      EXPECT_NE(err.find(why), std::string::npos) << why << " missing from: " << err;
    }
  }

  // Within the process the mutex still works as a mutex.
  testing::internal::CaptureStderr();
  HANDLE a = CreateMutexA(nullptr, TRUE, scene_.name.c_str());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  HANDLE b = CreateMutexA(nullptr, TRUE, scene_.name.c_str());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(a, nullptr);
  EXPECT_NE(b, nullptr);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  CloseHandle(a);
  CloseHandle(b);
}

// The line quotes the environment's paths with their control characters
// spelt out: a runtime directory named with an escape sequence and a newline
// leaves one line that neither recolours the terminal nor breaks in two.
TEST_P(SquattedSocket, TheLineSpellsOutControlCharactersOfThePaths) {
  scene_.UnsetHome();
  SquatWithFile(scene_);
  const std::string runtimeDir = scene_.run.string() + "/\x1B[31mred\nline";
  ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtimeDir.c_str());
  ProbeResult probe = RunProbe(scene_.name);
  EXPECT_EQ(probe.code, kCreated);
  const std::string& err = probe.err;
  EXPECT_EQ(err.rfind("frelna: only one copy at a time is off: ", 0), 0u) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(err.find('\x1B'), std::string::npos) << err;
  const std::string shown = scene_.run.string() + "/\\x1B[31mred\\nline";
  EXPECT_NE(err.find(shown), std::string::npos) << shown << " missing from: " << err;
}

INSTANTIATE_TEST_SUITE_P(Squats, SquattedSocket, ::testing::ValuesIn(kSocketSquats),
                         [](const auto& info) { return std::string(info.param.name); });

struct RaceCase {
  const char* name;
  void (*make)(Scene&);
};

const RaceCase kRaceCases[] = {
    {"RuntimeDir", [](Scene&) {}},
    {"EveryFallback", [](Scene& s) { s.UnsetRuntimeDir(); }},
    {"SocketOnly",
     [](Scene& s) {
       s.UnsetRuntimeDir();
       s.UnsetHome();
       SquatWithFile(s);
     }},
};

void PrintTo(const RaceCase& c, std::ostream* os) {
  *os << c.name;
}

class SimultaneousStarts : public ::testing::TestWithParam<RaceCase> {};

// Copies started together: exactly one creates the name, whatever the order
// in which they reach each place.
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
