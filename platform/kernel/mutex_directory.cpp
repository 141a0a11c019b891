// SPDX-License-Identifier: MIT
#include "platform/kernel/mutex_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

constexpr char kFilePrefix[] = "frelna-mutex-";
// Names up to this many bytes are spelt out in hex, so that the file name
// fits NAME_MAX (255) with the prefix.
constexpr size_t kLongestSpeltName = 120;
// And so that the socket name fits 107 bytes with "frelna-mutex-<uid>-".
constexpr size_t kLongestSpeltSocketName = 40;

constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

void SetWhy(std::string* why, const std::string& text) {
  if (why != nullptr) *why = text;
}

// Sets errno to `error` and `why` to `path` with `problem`, or with the
// error's text when `problem` is empty. Returns -1.
int Refuse(std::string* why, const std::string& path, int error, const char* problem = "") {
  SetWhy(why, path + (problem[0] != '\0' ? std::string(" ") + problem
                                         : ": " + std::string(std::strerror(error))));
  errno = error;
  return -1;
}

// What keeps `st` from being a private directory of the effective user, or
// nullptr when nothing does.
const char* PrivacyProblem(const struct stat& st) {
  if (S_ISLNK(st.st_mode)) return "is a symlink";
  if (!S_ISDIR(st.st_mode)) return "is not a directory";
  if (st.st_uid != geteuid()) return "belongs to another user";
  if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) return "is open to other users";
  return nullptr;
}

// Keeps `fd` when it is a private directory; else closes it and refuses.
int KeepIfPrivate(int fd, const std::string& path, std::string* why) {
  struct stat st;
  if (fstat(fd, &st) != 0) {
    int error = errno;
    close(fd);
    return Refuse(why, path, error);
  }
  if (const char* problem = PrivacyProblem(st)) {
    close(fd);
    return Refuse(why, path, EACCES, problem);
  }
  return fd;
}

// Refuses the entry `name` of `dirFd` that openat could not open as a
// directory, saying why from what lstat finds there.
int RefuseEntry(int dirFd, const char* name, const std::string& path, int openError,
                std::string* why) {
  struct stat st;
  if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
    if (const char* problem = PrivacyProblem(st)) return Refuse(why, path, EACCES, problem);
  }
  return Refuse(why, path, openError == ELOOP || openError == ENOTDIR ? EACCES : openError);
}

// Whether others can remove or rename what we make in the directory `st`.
bool OthersCanChange(const struct stat& st) {
  bool trustedOwner = st.st_uid == geteuid() || st.st_uid == 0;
  bool writableByOthers = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  return !trustedOwner || (writableByOthers && (st.st_mode & S_ISVTX) == 0);
}

std::string Join(const std::string& base, const std::string& name) {
  return !base.empty() && base.back() == '/' ? base + name : base + "/" + name;
}

// The value of an environment variable when it is an absolute path.
const char* AbsolutePathFrom(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && value[0] == '/' ? value : nullptr;
}

LockDirectory Opened(int fd, std::string path, std::string why) {
  return LockDirectory{fd, std::move(path), fd < 0 ? std::move(why) : std::string()};
}

// The host's name as one safe file name component.
std::string HostComponent() {
  struct utsname names;
  std::string host = uname(&names) == 0 ? names.nodename : "";
  for (char& c : host) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '.' || c == '_';
    if (!plain) c = '_';
  }
  return host.empty() ? "localhost" : host;
}

// Opens `path` as a directory, creating its last component (mode 0700) in a
// parent that nobody else can change when it is missing: a cache directory.
int OpenOrMakeCacheDirectory(const std::string& path, std::string* why) {
  int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    size_t slash = path.find_last_of('/');
    std::string parent = slash == 0 ? "/" : path.substr(0, slash);
    std::string last = path.substr(slash + 1);
    int parentFd = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0) return Refuse(why, parent, errno);
    struct stat st;
    if (fstat(parentFd, &st) != 0 || OthersCanChange(st)) {
      close(parentFd);
      return Refuse(why, parent, EACCES, "can be changed by other users");
    }
    if (!last.empty() && mkdirat(parentFd, last.c_str(), 0700) == 0) {
      fchmodat(parentFd, last.c_str(), 0700, 0);
    }
    close(parentFd);
    fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  if (fd < 0) return Refuse(why, path, errno);
  return fd;
}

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

// `name` spelt out in hex when it has at most `longest` bytes, else hashed.
void AppendEncodedName(std::string& out, std::string_view name, size_t longest) {
  if (name.size() <= longest) {
    for (char c : name) AppendHex(out, static_cast<unsigned char>(c), 2);
    return;
  }
  // 'h' is no hex digit: a hashed name never equals a spelt-out one.
  out += 'h';
  AppendHex(out, Fnv1a(name, false), 16);
  AppendHex(out, Fnv1a(name, true), 16);
  out += '-' + std::to_string(name.size());
}

}  // namespace

int OpenPrivateDirectory(const char* path, std::string* why) {
  int fd = open(path, kDirectoryFlags);
  if (fd < 0) return RefuseEntry(AT_FDCWD, path, path, errno, why);
  return KeepIfPrivate(fd, path, why);
}

int OpenPrivateSubdirectory(const char* base, const char* name, std::string* why) {
  std::string path = Join(base, name);
  int baseFd = open(base, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (baseFd < 0) return Refuse(why, base, errno);
  struct stat st;
  if (fstat(baseFd, &st) != 0 || OthersCanChange(st)) {
    close(baseFd);
    return Refuse(why, base, EACCES, "can be changed by other users");
  }
  // The umask may take bits from a directory we make: give them back before
  // opening it. Nobody else can swap what we just made (checked above).
  int makeError = 0;
  if (mkdirat(baseFd, name, 0700) == 0) {
    fchmodat(baseFd, name, 0700, 0);
  } else {
    makeError = errno;
  }
  int fd = openat(baseFd, name, kDirectoryFlags);
  if (fd < 0) {
    // Nothing there: why it could not be made says more.
    int error = errno == ENOENT && makeError != 0 ? makeError : errno;
    RefuseEntry(baseFd, name, path, error, why);
    error = errno;
    close(baseFd);
    errno = error;
    return -1;
  }
  close(baseFd);
  return KeepIfPrivate(fd, path, why);
}

int OpenFallbackMutexDirectory(const char* base, std::string* why) {
  return OpenPrivateSubdirectory(base, ("frelna-" + std::to_string(geteuid())).c_str(), why);
}

LockDirectory OpenRuntimeLockDirectory() {
  const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  if (runtimeDir == nullptr) return Opened(-1, "", "XDG_RUNTIME_DIR is not set");
  if (runtimeDir[0] != '/') return Opened(-1, "", "XDG_RUNTIME_DIR is not an absolute path");
  std::string why;
  int fd = OpenPrivateDirectory(runtimeDir, &why);
  return Opened(fd, runtimeDir, why);
}

LockDirectory OpenTempLockDirectory() {
  const char* tmpDir = AbsolutePathFrom("TMPDIR");
  std::string base = tmpDir != nullptr ? tmpDir : "/tmp";
  std::string why;
  int fd = OpenFallbackMutexDirectory(base.c_str(), &why);
  return Opened(fd, Join(base, "frelna-" + std::to_string(geteuid())), why);
}

LockDirectory OpenCacheLockDirectory() {
  std::string cache;
  if (const char* cacheHome = AbsolutePathFrom("XDG_CACHE_HOME")) {
    cache = cacheHome;
  } else if (const char* home = AbsolutePathFrom("HOME")) {
    cache = Join(home, ".cache");
  } else {
    return Opened(
        -1, "",
        std::getenv("HOME") == nullptr ? "HOME is not set" : "HOME is not an absolute path");
  }
  std::string why;
  int cacheFd = OpenOrMakeCacheDirectory(cache, &why);
  if (cacheFd < 0) return Opened(-1, cache, why);
  close(cacheFd);
  std::string name = kFilePrefix + HostComponent();
  int fd = OpenPrivateSubdirectory(cache.c_str(), name.c_str(), &why);
  return Opened(fd, Join(cache, name), why);
}

std::string MutexFileName(std::string_view name) {
  std::string file = kFilePrefix;
  AppendEncodedName(file, name, kLongestSpeltName);
  return file;
}

std::string MutexSocketName(uid_t uid, std::string_view name) {
  std::string socketName = kFilePrefix + std::to_string(uid) + '-';
  AppendEncodedName(socketName, name, kLongestSpeltSocketName);
  return socketName;
}

}  // namespace platform
