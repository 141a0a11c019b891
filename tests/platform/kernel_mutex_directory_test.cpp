/*
 * Checks the rules for the directories that hold the mutex lock files and for the names of those
 * files. Opening a directory must give a descriptor for a private one of the user's own, and -1
 * for a link, a wider mode, another owner, a plain file or nothing at all. The fallback directory,
 * named after the effective user id, is made on demand and must pass the same conditions when it
 * already exists. File names must be single path components that stay distinct for distinct mutex
 * names. Tests that touch the disk work in a ScratchDir, so no directory passes from one to
 * another.
 */
#include "platform/kernel_mutex_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "tests/platform/kernel_test_dirs.h"

namespace {

using kernel_test::ModeOf;
using kernel_test::ScratchDir;

TEST(MutexDirectory, AcceptsOwnPrivateDirectory) {
  ScratchDir scratch;
  int fd = platform::OpenPrivateDirectory(scratch.path.c_str());
  ASSERT_GE(fd, 0);
  // Without the flag the directory would stay open in programs started from this process.
  EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC);
  close(fd);
}

// Each case makes `scratch`/entry in some way that must be refused.
TEST(MutexDirectory, RefusesWhatIsNotAPrivateDirectory) {
  struct Case {
    const char* what;
    // `good` is a private directory for the cases that need something acceptable to point at.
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
         // mkdir's mode is cut by the umask: 0755 under umask 0077 would become 0700, an
         // acceptable directory. chmod sets the exact mode.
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
    // A new scratch directory per case, since every case uses the same entry name.
    ScratchDir scratch;
    std::filesystem::path good = scratch.path / "good";
    ASSERT_EQ(mkdir(good.c_str(), 0700), 0);
    std::filesystem::path entry = scratch.path / "entry";
    c.make(entry, good);
    // Cleared first, so that a non-zero value afterwards comes from this refusal.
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
  // The mode stays 0700, so the owner is the one thing left to refuse.
  ASSERT_EQ(chown(foreign.c_str(), 65534, 65534), 0);
  EXPECT_EQ(platform::OpenPrivateDirectory(foreign.c_str()), -1);
  EXPECT_EQ(errno, EACCES);
}

TEST(MutexDirectory, FallbackIsCreatedPrivateWhateverTheUmask) {
  // Mask 0277 is the demanding one: 0700 & ~0277 is 0500, so a directory made by mkdir alone would
  // lack the owner's write bit. The other three leave 0700 whole.
  for (mode_t mask : {0000, 0022, 0077, 0277}) {
    ScratchDir scratch;
    mode_t saved = umask(mask);
    int fd = platform::OpenFallbackMutexDirectory(scratch.path.c_str());
    // The umask belongs to the whole process, so it is put back before an ASSERT can leave the
    // test.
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
  // The link's target would be accepted if opened directly, so the refusal is about the link.
  ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
  std::filesystem::create_directory_symlink(elsewhere, entry);
  EXPECT_EQ(platform::OpenFallbackMutexDirectory(scratch.path.c_str()), -1);

  // Removes the link and not its target, which makes room for a real directory of the same name.
  std::filesystem::remove(entry);
  ASSERT_EQ(mkdir(entry.c_str(), 0700), 0);
  ASSERT_EQ(chmod(entry.c_str(), 0755), 0);
  EXPECT_EQ(platform::OpenFallbackMutexDirectory(scratch.path.c_str()), -1);
  EXPECT_EQ(ModeOf(entry) & 07777, 0755u) << "an existing directory is not repaired";
}

TEST(MutexDirectory, FileNamesAreSingleSafeComponents) {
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
  // The lengths 120 and 121 also appear as a pair in DistinctNamesGetDistinctFiles; 5000 slashes
  // must still come out within the 255 bytes that Linux file systems commonly allow a name.
  for (const std::string& name : names) {
    std::string file = platform::MutexFileName(name);
    EXPECT_EQ(file.find('/'), std::string::npos) << name;
    EXPECT_NE(file, ".");
    EXPECT_NE(file, "..");
    EXPECT_LE(file.size(), 255u);
    // A mutex whose file had this name would collide with the gate file.
    EXPECT_NE(file, platform::kMutexGateFileName);
    // The cast is needed because isalnum is undefined for negative values, which bytes such as
    // 0xD4 become where char is signed.
    for (char c : file) EXPECT_TRUE(isalnum(static_cast<unsigned char>(c)) || c == '-') << name;
  }
}

TEST(MutexDirectory, DistinctNamesGetDistinctFiles) {
  const std::string pairs[][2] = {
      {"A", "a"},
      {"", " "},
      {std::string(120, 'x'), std::string(121, 'x')},
      {std::string(300, 'x') + "a", std::string(300, 'x') + "b"},
      {"a" + std::string(300, 'x'), "b" + std::string(300, 'x')},
  };
  // The long pairs differ at the last byte or at the first, so cutting a name at either end would
  // make one of them collide.
  for (const auto& pair : pairs) {
    EXPECT_NE(platform::MutexFileName(pair[0]), platform::MutexFileName(pair[1]));
  }
  // The mapping must also be repeatable, or two copies of the program would lock different files.
  EXPECT_EQ(platform::MutexFileName(" "), platform::MutexFileName(" "));
}

}  // namespace
