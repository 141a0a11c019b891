// SPDX-License-Identifier: MIT
#include "platform/kernel/mutex_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/kernel/test_dirs.h"

namespace {

using kernel_test::Entries;
using kernel_test::ModeOf;
using kernel_test::ScopedEnv;
using kernel_test::ScratchDir;

// Tests the functions that open a directory for mutex locks and those that name the lock files and
// sockets. Most tests build a scene in a scratch directory, often spoil one property such as
// owner, mode or file type, and check for a descriptor, or for -1 with a reason in errno or in
// words. The environment and the umask belong to the whole process, so changes to them are kept to
// a narrow scope. The last tests work on strings alone.
constexpr uid_t kOtherUser = 65534;

TEST(MutexDirectory, AcceptsOwnPrivateDirectory) {
  ScratchDir scratch;
  int fd = platform::OpenPrivateDirectory(scratch.path.c_str());
  ASSERT_GE(fd, 0);
  // Close-on-exec keeps the descriptor out of programs this process starts later.
  EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC);
  close(fd);
}

// Each case makes `scratch`/entry in some way that must be refused.
TEST(MutexDirectory, RefusesWhatIsNotAPrivateDirectory) {
  struct Case {
    const char* what;
    // Captureless lambdas convert to this plain pointer. The good directory serves the symlink
    // case: the target is acceptable, so only the link itself can be the reason to refuse.
    void (*make)(const std::filesystem::path& entry, const std::filesystem::path& good);
  };
  const Case cases[] = {
      {"symlink to a private directory",
       [](const auto& entry, const auto& good) {
         std::filesystem::create_directory_symlink(good, entry);
       }},
      {"mode 0755",
       [](const auto& entry, const auto&) {
         mkdir(entry.c_str(), 0755);
         // mkdir's mode is cut by the umask, and under 077 the result would be 0700, a directory
         // that has to be accepted; chmod sets the exact bits.
         chmod(entry.c_str(), 0755);
       }},
      {"mode 0710",
       [](const auto& entry, const auto&) {
         mkdir(entry.c_str(), 0710);
         chmod(entry.c_str(), 0710);
       }},
      {"mode 0701",
       [](const auto& entry, const auto&) {
         mkdir(entry.c_str(), 0701);
         chmod(entry.c_str(), 0701);
       }},
      {"regular file", [](const auto& entry, const auto&) { std::ofstream(entry) << "x"; }},
      {"missing", [](const auto&, const auto&) {}},
  };
  for (const Case& c : cases) {
    ScratchDir scratch;
    std::filesystem::path good = scratch.path / "good";
    ASSERT_EQ(mkdir(good.c_str(), 0700), 0);
    std::filesystem::path entry = scratch.path / "entry";
    c.make(entry, good);
    errno = 0;
    EXPECT_EQ(platform::OpenPrivateDirectory(entry.c_str()), -1) << c.what;
    EXPECT_NE(errno, 0) << c.what;
  }
}

TEST(MutexDirectory, RefusesDirectoryOfAnotherUser) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a directory to another user";
  ScratchDir scratch;
  std::filesystem::path foreign = scratch.path / "foreign";
  ASSERT_EQ(mkdir(foreign.c_str(), 0700), 0);
  ASSERT_EQ(chown(foreign.c_str(), 65534, 65534), 0);
  EXPECT_EQ(platform::OpenPrivateDirectory(foreign.c_str()), -1);
  // Root could open this directory, so the refusal has to come from the function's own check and
  // not from the kernel's permissions.
  EXPECT_EQ(errno, EACCES);
}

TEST(MutexDirectory, FallbackIsCreatedPrivateWhateverTheUmask) {
  // 0277 is the hard one: mkdir with 0700 would leave 0500, without the owner's write bit, so the
  // exact mode cannot come from mkdir alone.
  for (mode_t mask : {0000, 0022, 0077, 0277}) {
    ScratchDir scratch;
    mode_t saved = umask(mask);
    int fd = platform::OpenFallbackMutexDirectory(scratch.path.c_str());
    // Restored before the assertion, which leaves the test on failure and would otherwise keep the
    // mask for the tests after it.
    umask(saved);
    ASSERT_GE(fd, 0) << std::oct << mask;
    close(fd);
    std::filesystem::path made = scratch.path / ("frelna-" + std::to_string(geteuid()));
    mode_t mode = ModeOf(made);
    EXPECT_TRUE(S_ISDIR(mode));
    EXPECT_EQ(mode & 07777, 0700u) << std::oct << mask;
    // A second call opens the same directory.
    fd = platform::OpenFallbackMutexDirectory(scratch.path.c_str());
    EXPECT_GE(fd, 0);
    if (fd >= 0) close(fd);
  }
}

TEST(MutexDirectory, FallbackRefusesAPlantedEntry) {
  ScratchDir scratch;
  std::filesystem::path entry = scratch.path / ("frelna-" + std::to_string(geteuid()));
  std::filesystem::path elsewhere = scratch.path / "elsewhere";
  ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
  // The target is private and ours, so following the link would succeed; the entry must be refused
  // for being a link.
  std::filesystem::create_directory_symlink(elsewhere, entry);
  EXPECT_EQ(platform::OpenFallbackMutexDirectory(scratch.path.c_str()), -1);

  std::filesystem::remove(entry);
  ASSERT_EQ(mkdir(entry.c_str(), 0700), 0);
  ASSERT_EQ(chmod(entry.c_str(), 0755), 0);
  EXPECT_EQ(platform::OpenFallbackMutexDirectory(scratch.path.c_str()), -1);
  EXPECT_EQ(ModeOf(entry) & 07777, 0755u) << "an existing directory is not repaired";
}

// What we make in a base must stay ours: nobody else may be able to remove or
// rename it, so a base writable by others must be sticky.
TEST(MutexDirectory, SubdirectoryNeedsABaseNobodyElseCanChange) {
  struct Case {
    mode_t mode;
    bool accepted;
  };
  // Write permission for group or others without the sticky bit is refused, and the group bit
  // alone suffices, as in 0770. With the sticky bit 01777 passes, since there only an entry's
  // owner, the directory's owner or root may rename or remove it.
  const Case cases[] = {
      {0700, true},  {0755, true},  {01777, true}, {01770, true},
      {0777, false}, {0770, false}, {0775, false}, {0722, false},
  };
  for (const Case& c : cases) {
    ScratchDir scratch;
    ASSERT_EQ(chmod(scratch.path.c_str(), c.mode), 0);
    std::string why;
    int fd = platform::OpenPrivateSubdirectory(scratch.path.c_str(), "d", &why);
    EXPECT_EQ(fd >= 0, c.accepted) << std::oct << c.mode;
    if (fd >= 0) {
      close(fd);
      EXPECT_EQ(ModeOf(scratch.path / "d") & 07777, 0700u);
    } else {
      EXPECT_EQ(errno, EACCES);
      EXPECT_EQ(why, scratch.path.string() + " can be changed by other users");
      EXPECT_TRUE(Entries(scratch.path).empty()) << std::oct << c.mode;
    }
    chmod(scratch.path.c_str(), 0700);
  }
}

TEST(MutexDirectory, SubdirectoryRefusesABaseOfAnotherUser) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a directory to another user";
  ScratchDir scratch;
  std::filesystem::path base = scratch.path / "base";
  // The table above accepts 0755 when the base is ours, so the owner is the one thing wrong here.
  ASSERT_EQ(mkdir(base.c_str(), 0755), 0);
  ASSERT_EQ(chown(base.c_str(), kOtherUser, kOtherUser), 0);
  EXPECT_EQ(platform::OpenPrivateSubdirectory(base.c_str(), "d"), -1);
  EXPECT_TRUE(Entries(base).empty());
}

// A scratch $HOME (and no $XDG_CACHE_HOME) for the cache directory's tests.
struct CacheScene {
  // Members are built in declaration order before this body runs, so the scratch path and homeEnv
  // are ready for use. Destruction goes the other way round, the environment objects first and the
  // scratch directory last.
  CacheScene() {
    home = scratch.path / "home";
    mkdir(home.c_str(), 0755);
    homeEnv.Set(home.c_str());
  }
  ScratchDir scratch;
  std::filesystem::path home;
  ScopedEnv homeEnv{"HOME", nullptr};
  // An absolute XDG_CACHE_HOME takes the place of HOME's .cache, so one left over from the session
  // would lead the tests out of the scratch directory.
  ScopedEnv cacheEnv{"XDG_CACHE_HOME", nullptr};
};

TEST(MutexDirectory, CacheLockDirectoryIsMadePrivateWhenMissing) {
  for (bool cacheExists : {false, true}) {
    CacheScene scene;
    std::filesystem::path cache = scene.home / ".cache";
    if (cacheExists) {
      ASSERT_EQ(mkdir(cache.c_str(), 0755), 0);
    }
    // With no mask to help, the 0700 checked below has to come from the code under test.
    mode_t saved = umask(0);
    platform::LockDirectory dir = platform::OpenCacheLockDirectory();
    umask(saved);
    ASSERT_GE(dir.fd, 0) << dir.why;
    close(dir.fd);
    EXPECT_EQ(ModeOf(cache) & 07777, cacheExists ? 0755u : 0700u);
    std::vector<std::string> made = Entries(cache);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].rfind("frelna-mutex-", 0), 0u);
    EXPECT_EQ(dir.path, (cache / made[0]).string());
    EXPECT_EQ(ModeOf(cache / made[0]) & 07777, 0700u);
    platform::LockDirectory again = platform::OpenCacheLockDirectory();
    EXPECT_GE(again.fd, 0);
    EXPECT_EQ(again.path, dir.path);
    if (again.fd >= 0) close(again.fd);
  }
}

TEST(MutexDirectory, CacheLockDirectoryFollowsAnAbsoluteXdgCacheHome) {
  CacheScene scene;
  std::filesystem::path cache = scene.scratch.path / "cache";
  scene.cacheEnv.Set(cache.c_str());
  platform::LockDirectory dir = platform::OpenCacheLockDirectory();
  ASSERT_GE(dir.fd, 0) << dir.why;
  close(dir.fd);
  EXPECT_EQ(std::filesystem::path(dir.path).parent_path(), cache);

  // A relative value is ignored, not resolved against the working directory, and the lock
  // directory goes under HOME's .cache again.
  scene.cacheEnv.Set("relative/cache");
  dir = platform::OpenCacheLockDirectory();
  ASSERT_GE(dir.fd, 0) << dir.why;
  close(dir.fd);
  EXPECT_EQ(std::filesystem::path(dir.path).parent_path(), scene.home / ".cache");
}

TEST(MutexDirectory, CacheDirectoryIsNotMadeWhereOthersCanChangeIt) {
  CacheScene scene;
  // Writable by all and not sticky: another user could rename .cache away, so not even .cache may
  // be made.
  ASSERT_EQ(chmod(scene.home.c_str(), 0777), 0);
  platform::LockDirectory dir = platform::OpenCacheLockDirectory();
  EXPECT_EQ(dir.fd, -1);
  EXPECT_EQ(dir.why, scene.home.string() + " can be changed by other users");
  EXPECT_TRUE(Entries(scene.home).empty());
}

// Each place says in a few words, with its path, why it cannot be had: the
// words end up in the line that says only one copy at a time is off.
TEST(MutexDirectory, PlacesSayWhyTheyCannotBeHad) {
  struct Case {
    const char* what;
    bool needsAnotherUser;
    // Spoils the scene; returns the place's answer and the words expected.
    std::pair<platform::LockDirectory, std::string> (*spoil)(const std::filesystem::path& dir);
  };
  const Case cases[] = {
      {"runtime dir unset", false,
       [](const auto&) {
         // The returned pair is built before the ScopedEnv is destroyed at the end of the lambda,
         // so the call sees the spoilt environment.
         ScopedEnv env("XDG_RUNTIME_DIR", nullptr);
         return std::pair{platform::OpenRuntimeLockDirectory(),
                          std::string("XDG_RUNTIME_DIR is not set")};
       }},
      {"runtime dir relative", false,
       [](const auto&) {
         ScopedEnv env("XDG_RUNTIME_DIR", "run");
         return std::pair{platform::OpenRuntimeLockDirectory(),
                          std::string("XDG_RUNTIME_DIR is not an absolute path")};
       }},
      {"runtime dir a symlink", false,
       [](const auto& dir) {
         mkdir((dir / "real").c_str(), 0700);
         std::filesystem::create_directory_symlink(dir / "real", dir / "run");
         ScopedEnv env("XDG_RUNTIME_DIR", (dir / "run").c_str());
         return std::pair{platform::OpenRuntimeLockDirectory(),
                          (dir / "run").string() + " is a symlink"};
       }},
      {"runtime dir open to others", false,
       [](const auto& dir) {
         mkdir((dir / "run").c_str(), 0700);
         chmod((dir / "run").c_str(), 0711);
         ScopedEnv env("XDG_RUNTIME_DIR", (dir / "run").c_str());
         return std::pair{platform::OpenRuntimeLockDirectory(),
                          (dir / "run").string() + " is open to other users"};
       }},
      {"runtime dir of another user", true,
       [](const auto& dir) {
         mkdir((dir / "run").c_str(), 0700);
         chown((dir / "run").c_str(), kOtherUser, kOtherUser);
         ScopedEnv env("XDG_RUNTIME_DIR", (dir / "run").c_str());
         return std::pair{platform::OpenRuntimeLockDirectory(),
                          (dir / "run").string() + " belongs to another user"};
       }},
      {"temporary entry a file", false,
       [](const auto& dir) {
         std::filesystem::path entry = dir / ("frelna-" + std::to_string(geteuid()));
         std::ofstream(entry) << "";
         ScopedEnv env("TMPDIR", dir.c_str());
         return std::pair{platform::OpenTempLockDirectory(),
                          entry.string() + " is not a directory"};
       }},
      {"home unset", false,
       [](const auto&) {
         ScopedEnv home("HOME", nullptr);
         // Cleared as well, because an absolute cache path would be used in place of HOME's.
         ScopedEnv cache("XDG_CACHE_HOME", nullptr);
         return std::pair{platform::OpenCacheLockDirectory(), std::string("HOME is not set")};
       }},
  };
  for (const Case& c : cases) {
    // Moves on to the next case, where GTEST_SKIP would end the whole test and drop the cases
    // after this one.
    if (c.needsAnotherUser && geteuid() != 0) continue;  // only root can fake another user
    ScratchDir scratch;
    auto [dir, expected] = c.spoil(scratch.path);
    EXPECT_EQ(dir.fd, -1) << c.what;
    EXPECT_EQ(dir.why, expected) << c.what;
    if (dir.fd >= 0) close(dir.fd);
  }
}

TEST(MutexDirectory, FileNamesAreSingleSafeComponents) {
  // Used as they are, the dotted and slashed names would lead out of the directory or name the
  // directory itself, and the longest ones would be too long for a file name.
  const std::string names[] = {
      "",
      " ",
      ".",
      "..",
      "../x",
      "a/b",
      "/",
      "\\",
      "..\\x",
      "/etc/passwd",
      "\xD4\xF0\xE5\xEB\xFC\xED\xE0",
      "\n",
      std::string(120, 'x'),
      std::string(121, 'x'),
      std::string(5000, '/'),
  };
  for (const std::string& name : names) {
    std::string file = platform::MutexFileName(name);
    EXPECT_EQ(file.find('/'), std::string::npos) << name;
    EXPECT_NE(file, ".");
    EXPECT_NE(file, "..");
    // 255 bytes is the usual Linux limit for one path component, so the name of 5000 slashes has
    // to be shortened.
    EXPECT_LE(file.size(), 255u);
    EXPECT_NE(file, platform::kMutexGateFileName);
    for (char c : file) EXPECT_TRUE(isalnum(static_cast<unsigned char>(c)) || c == '-') << name;
  }
}

TEST(MutexDirectory, DistinctNamesGetDistinctFiles) {
  // Cutting a long name at its end would merge the fourth pair, cutting it at its start the fifth;
  // the first shows that case counts.
  const std::string pairs[][2] = {
      {"A", "a"},
      {"", " "},
      {std::string(120, 'x'), std::string(121, 'x')},
      {std::string(300, 'x') + "a", std::string(300, 'x') + "b"},
      {"a" + std::string(300, 'x'), "b" + std::string(300, 'x')},
  };
  for (const auto& pair : pairs) {
    EXPECT_NE(platform::MutexFileName(pair[0]), platform::MutexFileName(pair[1]));
  }
  // The same name must give the same file on each call, or two users of one mutex would lock
  // different files.
  EXPECT_EQ(platform::MutexFileName(" "), platform::MutexFileName(" "));
}

TEST(MutexDirectory, SocketNamesAreDistinctAndFitAnAddress) {
  const std::string names[] = {
      "",
      " ",
      "A",
      "a",
      "0",
      std::string(1, '\0'),
      std::string(40, 'x'),
      std::string(41, 'x'),
      std::string(300, 'x') + "a",
      std::string(300, 'x') + "b",
  };
  std::vector<std::string> seen;
  // 4294967294 is 2^32 - 2, ten digits in decimal and as long as a uid gets, so it strains the
  // length limit below.
  for (uid_t uid : {0u, 1000u, 4294967294u}) {
    for (const std::string& name : names) {
      std::string socketName = platform::MutexSocketName(uid, name);
      // Linux gives a local socket address 108 bytes for its path; 107 leaves one over.
      EXPECT_LE(socketName.size(), 107u) << name;
      for (char c : socketName) EXPECT_TRUE(isalnum(static_cast<unsigned char>(c)) || c == '-');
      EXPECT_EQ(socketName, platform::MutexSocketName(uid, name));
      seen.push_back(socketName);
    }
  }
  // Sorting puts equal names side by side, so adjacent_find sees any duplicate among the 3 * 10 =
  // 30 names, across users as well as within one.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "two names collide";
}

}  // namespace
