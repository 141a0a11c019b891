// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/kernel/mutex_probe.h"
#include "tests/platform/kernel/test_dirs.h"
#include "win32/kernel.h"

namespace {

using kernel_test::EndHolder;
using kernel_test::Entries;
using kernel_test::Holder;
using kernel_test::kCreated;
using kernel_test::kExists;
using kernel_test::ModeOf;
using kernel_test::Probe;
using kernel_test::ScopedEnv;
using kernel_test::ScratchDir;
using kernel_test::StartHolder;

// The null middle field leaves the security descriptor at its default and TRUE asks for an
// inheritable handle. kernel_mutex_probe fills in the same three fields, so creations here and in
// the children make the same call.
SECURITY_ATTRIBUTES InheritableAttributes() {
  return SECURITY_ATTRIBUTES{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
}

// The program's call: inheritable handle, initial ownership asked for.
HANDLE Create(const std::string& name, DWORD* error) {
  // The handle is non-null for a new name and for an existing one, so the last error is what tells
  // them apart. It is read straight after the call, before anything else can overwrite it.
  SECURITY_ATTRIBUTES attributes = InheritableAttributes();
  HANDLE handle = CreateMutexA(&attributes, TRUE, name.c_str());
  *error = GetLastError();
  return handle;
}

// Each test gets its own $XDG_RUNTIME_DIR (scratch/run), so that every name
// starts free, and its own $HOME (scratch/home), so that the cache directory
// never meets the real one; the children inherit them.
class NamedMutex : public ::testing::Test {
 protected:
  // Runs after the ScopedEnv members have unset all three variables. $XDG_CACHE_HOME stays unset,
  // so the cache directory falls back to $HOME/.cache unless a test sets it.
  void SetUp() override {
    // The path is empty when mkdtemp failed; going on would make "run" and "home" in the working
    // directory.
    ASSERT_FALSE(scratch_.path.empty());
    runtimeDir_ = scratch_.path / "run";
    home_ = scratch_.path / "home";
    // The mode matters: a runtime directory open to others is passed over for the cache place, as
    // FallbackLivesInTheCacheDirectory checks.
    ASSERT_EQ(mkdir(runtimeDir_.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(home_.c_str(), 0700), 0);
    runtimeEnv_.Set(runtimeDir_.c_str());
    homeEnv_.Set(home_.c_str());
  }
  // The one directory the cache place makes in $HOME/.cache.
  std::filesystem::path CachePlace() const {
    // Entries throws when .cache does not exist. With no entry or more than one the result is an
    // empty path, which then fails the caller's checks on name and mode.
    std::vector<std::string> made = Entries(home_ / ".cache");
    return made.size() == 1 ? home_ / ".cache" / made[0] : std::filesystem::path();
  }
  // Members are destroyed in reverse order, so the environment is put back before the scratch
  // directory is removed.
  ScratchDir scratch_;
  std::filesystem::path runtimeDir_;
  std::filesystem::path home_;
  ScopedEnv runtimeEnv_{"XDG_RUNTIME_DIR", nullptr};
  ScopedEnv homeEnv_{"HOME", nullptr};
  ScopedEnv cacheEnv_{"XDG_CACHE_HOME", nullptr};
};

TEST_F(NamedMutex, FirstCreationSucceedsAndSecondInProcessFindsIt) {
  DWORD error = 1;
  HANDLE first = Create(" ", &error);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_SUCCESS));
  // The same name opened twice in one process gives two handles, each of which has to be closed.
  HANDLE second = Create(" ", &error);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(Probe(" "), kExists);

  // The name lives until its last handle closes.
  EXPECT_TRUE(CloseHandle(first));
  EXPECT_EQ(Probe(" "), kExists);
  EXPECT_TRUE(CloseHandle(second));
  // This probe creates the name and exits, which frees it again; that is why the next Create also
  // reports ERROR_SUCCESS.
  EXPECT_EQ(Probe(" "), kCreated);
  HANDLE again = Create(" ", &error);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_SUCCESS));
  CloseHandle(again);
}

TEST_F(NamedMutex, NamesAreCaseSensitive) {
  DWORD error;
  HANDLE upper = Create("Guard", &error);
  ASSERT_NE(upper, nullptr);
  // If case were folded, "guard" would meet the open "Guard" and answer kExists.
  EXPECT_EQ(Probe("guard"), kCreated);
  EXPECT_EQ(Probe("Guard"), kExists);
  CloseHandle(upper);
}

TEST_F(NamedMutex, HeldByAnotherProcessUntilItEndsOrIsKilled) {
  // Both rounds use the same name, so the second one can start with "created" because the first
  // left the name free.
  for (bool kill : {false, true}) {
    Holder holder = StartHolder(" ");
    ASSERT_GT(holder.pid, 0);
    EXPECT_EQ(holder.line, "created");
    DWORD error = 0;
    HANDLE opened = Create(" ", &error);
    EXPECT_NE(opened, nullptr);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // Closed before the holder ends, so that this process has no handle left when the last probe
    // asks whether the name is free.
    CloseHandle(opened);
    EXPECT_EQ(Probe(" "), kExists);

    // EndHolder waits for the process, so the probe below cannot run while the holder is still
    // going away.
    EndHolder(holder, kill);
    if (kill) {
      EXPECT_TRUE(WIFSIGNALED(holder.status) && WTERMSIG(holder.status) == SIGKILL);
    } else {
      EXPECT_TRUE(WIFEXITED(holder.status));
    }
    EXPECT_EQ(Probe(" "), kCreated) << (kill ? "after SIGKILL" : "after a normal exit");
  }
}

// A copy that finds the name holds nothing: the name goes with its creator,
// whoever still has a handle to it.
TEST_F(NamedMutex, TheNameLivesAsLongAsItsCreator) {
  // StartHolder returns after reading the first line, so the creator already has the name when the
  // opener starts. The order of these two lines decides which is which.
  Holder creator = StartHolder("n");
  Holder opener = StartHolder("n");
  EXPECT_EQ(creator.line, "created");
  EXPECT_EQ(opener.line, "exists");
  // The opener is still running with its handle here, and the probe must nevertheless get the name
  // as new.
  EndHolder(creator, true);
  EXPECT_EQ(Probe("n"), kCreated);
  EndHolder(opener, true);
}

TEST_F(NamedMutex, UnnamedMutexesAreDistinctAndNew) {
  // A stale error is planted so that ERROR_SUCCESS below proves that the creation itself sets it.
  SetLastError(ERROR_ACCESS_DENIED);
  HANDLE a = CreateMutexA(nullptr, FALSE, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  HANDLE b = CreateMutexA(nullptr, FALSE, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, b);
  // Without a name there is nothing for other processes to find, so no lock file may appear.
  EXPECT_TRUE(Entries(runtimeDir_).empty());
  EXPECT_TRUE(CloseHandle(a));
  EXPECT_TRUE(CloseHandle(b));
}

TEST_F(NamedMutex, ClosingAnUnknownHandleFails) {
  HANDLE h = CreateMutexA(nullptr, FALSE, "x");
  ASSERT_TRUE(CloseHandle(h));
  // Three kinds of bad handle: one already closed, null, and a value that no creation here
  // returned.
  for (HANDLE bad : {h, HANDLE{nullptr}, reinterpret_cast<HANDLE>(0x7777)}) {
    // Cleared in each round, so that ERROR_INVALID_HANDLE has to come from this call and not from
    // the one before.
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(CloseHandle(bad));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  }
}

TEST_F(NamedMutex, EveryNameStaysInsideTheDirectory) {
  const std::string names[] = {
      " ",
      "",
      ".",
      "..",
      "../x",
      "a/b",
      "/",
      "\\",
      "..\\x",
      "/etc/passwd",
      "\xD4\xF0\xE5\xEB\xFC\xED\xE0",
      std::string(300, 'x') + "a",
      std::string(300, 'x') + "b",
  };
  // The handles stay open until the end, so two names sharing a lock would show up as
  // ERROR_ALREADY_EXISTS. The last two names, for example, are 301 bytes long and differ in the
  // final byte alone.
  std::vector<HANDLE> handles;
  for (const std::string& name : names) {
    DWORD error = 1;
    HANDLE h = Create(name, &error);
    EXPECT_NE(h, nullptr) << name;
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_SUCCESS)) << name;
    handles.push_back(h);
  }
  // "../x" taken literally from run would have put an entry beside home and run. An empty home
  // shows that no name was sent to the cache directory.
  EXPECT_EQ(Entries(scratch_.path), (std::vector<std::string>{"home", "run"}));
  EXPECT_TRUE(Entries(home_).empty());
  std::vector<std::string> files = Entries(runtimeDir_);
  EXPECT_EQ(files.size(), std::size(names));  // one lock file per name
  for (const std::string& file : files) {
    // symlink_status looks at the entry itself, so a link to a regular file would not pass.
    EXPECT_TRUE(
        std::filesystem::is_regular_file(std::filesystem::symlink_status(runtimeDir_ / file)));
  }
  for (HANDLE h : handles) CloseHandle(h);
}

TEST_F(NamedMutex, DescriptorsAreCloseOnExec) {
  HANDLE h = CreateMutexA(nullptr, TRUE, "cloexec");
  ASSERT_NE(h, nullptr);
  int lockFiles = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    std::string target = std::filesystem::read_symlink(entry.path(), ec).string();
    // rfind with position 0 is a prefix test: descriptors that do not point below the runtime
    // directory, such as the standard streams, are skipped.
    if (target.rfind(runtimeDir_.string(), 0) != 0) continue;
    ++lockFiles;
    int fd = std::stoi(entry.path().filename().string());
    EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC) << target;
  }
  // Without this count the loop would also pass when no descriptor matched. It shows too that one
  // creation keeps a single file open there.
  EXPECT_EQ(lockFiles, 1);
  CloseHandle(h);
}

// Without a usable $XDG_RUNTIME_DIR the lock lives in a private directory in
// the cache directory, made whatever the umask.
TEST_F(NamedMutex, FallbackLivesInTheCacheDirectory) {
  struct Case {
    const char* what;
    // A case may change the directory, the variable or both; the end of each round undoes the two.
    void (*spoil)(const std::filesystem::path& runtimeDir, ScopedEnv& runtimeEnv);
  };
  const Case cases[] = {
      {"unset", [](const auto&, ScopedEnv& env) { env.Set(nullptr); }},
      {"relative", [](const auto&, ScopedEnv& env) { env.Set("run"); }},
      {"open to others", [](const auto& dir, ScopedEnv&) { chmod(dir.c_str(), 0755); }},
      {"a symbolic link",
       [](const auto& dir, ScopedEnv& env) {
         // The link leads to a directory of mode 0700, so being a link is the one thing that can
         // rule it out.
         std::filesystem::path link = dir.parent_path() / "run-link";
         std::filesystem::create_directory_symlink(dir, link);
         env.Set(link.c_str());
       }},
  };
  for (const Case& c : cases) {
    c.spoil(runtimeDir_, runtimeEnv_);
    // With this umask mkdir(path, 0700) gives mode 0, so the 0700 expected below cannot come from
    // mkdir alone.
    mode_t saved = umask(0777);
    HANDLE h = CreateMutexA(nullptr, TRUE, "t");
    // Put back before the probe starts, because a child inherits the umask.
    umask(saved);
    EXPECT_NE(h, nullptr) << c.what;
    EXPECT_EQ(Probe("t"), kExists) << c.what;
    // The spoiled directory must stay unused, even where it is writable.
    EXPECT_TRUE(Entries(runtimeDir_).empty()) << c.what;
    std::filesystem::path place = CachePlace();
    EXPECT_EQ(place.filename().string().rfind("frelna-mutex-", 0), 0u) << c.what;
    EXPECT_EQ(ModeOf(place) & 07777, 0700u) << c.what;
    // One entry in every round: the name "t" maps to the same file each time, and nothing else is
    // left beside it.
    EXPECT_EQ(Entries(place).size(), 1u) << c.what;
    CloseHandle(h);
    EXPECT_EQ(Probe("t"), kCreated) << c.what;
    // Restores the mode for the next case, which would otherwise be refused for two reasons at
    // once.
    chmod(runtimeDir_.c_str(), 0700);
    runtimeEnv_.Set(runtimeDir_.c_str());
  }
}

// $XDG_CACHE_HOME, when absolute, is the cache directory.
TEST_F(NamedMutex, FallbackFollowsAnAbsoluteXdgCacheHome) {
  runtimeEnv_.Set(nullptr);
  std::filesystem::path cache = scratch_.path / "cache";
  // The cache directory itself need not be private; the directory made inside it is.
  ASSERT_EQ(mkdir(cache.c_str(), 0755), 0);
  cacheEnv_.Set(cache.c_str());
  HANDLE h = CreateMutexA(nullptr, TRUE, "c");
  EXPECT_EQ(Probe("c"), kExists);
  EXPECT_EQ(Entries(cache).size(), 1u);
  CloseHandle(h);
}

// A lock file that is a symbolic link is neither followed nor replaced: the
// name lives in the cache directory instead, for every copy alike.
TEST_F(NamedMutex, PlantedSymlinkIsNotFollowed) {
  // Creates the name once just to learn its file name. Closing the handle leaves the file in
  // place, which the next lines rely on.
  CloseHandle(CreateMutexA(nullptr, TRUE, "s"));
  std::vector<std::string> files = Entries(runtimeDir_);
  ASSERT_EQ(files.size(), 1u);
  std::filesystem::path planted = runtimeDir_ / files[0];
  // The target does not exist, so opening through the link with creation allowed would make it;
  // its absence is checked below.
  std::filesystem::path target = scratch_.path / "target";
  std::filesystem::remove(planted);
  std::filesystem::create_symlink(target, planted);
  SetLastError(ERROR_ACCESS_DENIED);
  HANDLE h = CreateMutexA(nullptr, TRUE, "s");
  EXPECT_NE(h, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  // Another process meets the same link and must reach the same fallback, or two copies could both
  // believe they were first.
  EXPECT_EQ(Probe("s"), kExists);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(target)));
  EXPECT_TRUE(std::filesystem::is_symlink(planted));
  EXPECT_EQ(Entries(CachePlace()).size(), 1u);
  CloseHandle(h);
  EXPECT_EQ(Probe("s"), kCreated);
}

}  // namespace
