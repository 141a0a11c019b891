#include "platform/kernel_mutex_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace platform {
namespace {

constexpr char kFilePrefix[] = "frelna-mutex-";
// Names up to this many bytes are spelt out in hex, so that the file name
// fits NAME_MAX (255) with the prefix.
constexpr size_t kLongestSpeltName = 120;

// Checks that `fd` is a directory of the effective user closed to everyone
// else; closes it and sets errno when it is not.
int KeepIfPrivate(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() ||
      (st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    close(fd);
    errno = EACCES;
    return -1;
  }
  return fd;
}

constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

void AppendHex(std::string& out, std::uint64_t value, int digits) {
  static const char kDigits[] = "0123456789abcdef";
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
}

// FNV-1a over the bytes, forwards or backwards: two 64-bit halves of a hash
// that tells long names apart.
std::uint64_t Fnv1a(std::string_view bytes, bool backwards) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (size_t i = 0; i < bytes.size(); ++i) {
    h ^= static_cast<unsigned char>(bytes[backwards ? bytes.size() - 1 - i : i]);
    h *= 0x100000001b3ULL;
  }
  return h;
}

}  // namespace

int OpenPrivateDirectory(const char* path) {
  int fd = open(path, kDirectoryFlags);
  if (fd < 0) {
    // O_NOFOLLOW on a symlink fails with ELOOP, or ENOTDIR with O_DIRECTORY.
    if (errno == ELOOP || errno == ENOTDIR) errno = EACCES;
    return -1;
  }
  return KeepIfPrivate(fd);
}

int OpenFallbackMutexDirectory(const char* base) {
  int baseFd = open(base, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (baseFd < 0) return -1;
  std::string name = "frelna-" + std::to_string(geteuid());
  // The umask may take bits from a directory we make: give them back before
  // opening it. /tmp is sticky, so nobody else can swap what we just made.
  if (mkdirat(baseFd, name.c_str(), 0700) == 0) fchmodat(baseFd, name.c_str(), 0700, 0);
  int fd = openat(baseFd, name.c_str(), kDirectoryFlags);
  int openError = errno;
  close(baseFd);
  if (fd < 0) {
    errno = (openError == ELOOP || openError == ENOTDIR) ? EACCES : openError;
    return -1;
  }
  return KeepIfPrivate(fd);
}

int OpenMutexDirectory() {
  const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  if (runtimeDir != nullptr && runtimeDir[0] == '/') {
    int fd = OpenPrivateDirectory(runtimeDir);
    if (fd >= 0) return fd;
  }
  const char* tmpDir = std::getenv("TMPDIR");
  return OpenFallbackMutexDirectory(tmpDir != nullptr && tmpDir[0] == '/' ? tmpDir : "/tmp");
}

std::string MutexFileName(std::string_view name) {
  std::string file = kFilePrefix;
  if (name.size() <= kLongestSpeltName) {
    for (char c : name) AppendHex(file, static_cast<unsigned char>(c), 2);
    return file;
  }
  // 'h' is no hex digit: a hashed name never equals a spelt-out one.
  file += 'h';
  AppendHex(file, Fnv1a(name, false), 16);
  AppendHex(file, Fnv1a(name, true), 16);
  file += '-' + std::to_string(name.size());
  return file;
}

}  // namespace platform
