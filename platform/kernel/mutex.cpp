// SPDX-License-Identifier: MIT
// Mutexes of the stand-in. A named mutex is an exclusive flock on a lock file
// in a directory that only this user can reach; the kernel drops the lock
// when the process ends, however it ends. The creator holds the lock; a
// handle opened in another process holds nothing, so there the name lives as
// long as its creator: enough for a program that asks once whether a copy
// runs.
//
// Where: $XDG_RUNTIME_DIR when it is ours and private; else frelna-mutex-<host> in
// the cache directory (the host keeps machines that share a home apart);
// else nowhere, and one line on stderr says that other copies cannot see
// this one: the caller still gets a working handle.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/kernel/test_reset.h"
#include "platform/terminal/escape.h"
#include "platform/terminal/translated.h"
#include "win32/kernel.h"

namespace {

struct NamedMutex {
  int fd = -1;  // the lock file held; -1 when another process holds the name or none could
  int handles = 0;
};

struct KernelObjects {
  std::mutex lock;
  std::map<std::string, NamedMutex> namedMutexes;
  std::map<std::uintptr_t, std::optional<std::string>> handles;  // the mutex's name, if any
  std::uintptr_t lastHandle = 0;
};

KernelObjects& Objects() {
  static KernelObjects objects;
  return objects;
}

// Keeps `fd` (-1 when the open failed, errno set) when it is a directory of
// this user that nobody else can enter; else closes it and says why.
int KeepIfPrivate(int fd, const std::string& path, std::string& why) {
  struct stat st;
  if (fd < 0) {
    why = path + (errno == ELOOP || errno == ENOTDIR ? std::string(" is not a directory")
                                                     : ": " + std::string(std::strerror(errno)));
    return -1;
  }
  if (fstat(fd, &st) != 0 || st.st_uid != geteuid()) {
    why = path + " belongs to another user";
  } else if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    why = path + " is open to other users";
  } else {
    return fd;
  }
  close(fd);
  return -1;
}

constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The value of an environment variable when it is an absolute path, else "".
std::string AbsolutePath(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && value[0] == '/' ? value : "";
}

int OpenRuntimeDirectory(std::string& why) {
  std::string path = AbsolutePath("XDG_RUNTIME_DIR");
  if (path.empty()) {
    why = "XDG_RUNTIME_DIR is not set to an absolute path";
    return -1;
  }
  return KeepIfPrivate(open(path.c_str(), kDirectoryFlags), path, why);
}

// frelna-mutex-<host> in the cache directory, made mode 0700 when missing. The
// cache directory itself may be a link; only ours inside it must be private.
int OpenCacheDirectory(std::string& why) {
  std::string cache = AbsolutePath("XDG_CACHE_HOME");
  if (cache.empty()) {
    std::string home = AbsolutePath("HOME");
    if (home.empty()) {
      why = "HOME is not set to an absolute path";
      return -1;
    }
    cache = home + "/.cache";
    mkdir(cache.c_str(), 0700);  // the default cache directory, as any program makes it
  }
  int cacheFd = open(cache.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (cacheFd < 0) {
    why = cache + ": " + std::strerror(errno);
    return -1;
  }
  struct utsname names;
  std::string host = uname(&names) == 0 && names.nodename[0] != '\0' ? names.nodename : "localhost";
  for (char& c : host) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') c = '_';
  }
  std::string name = "frelna-mutex-" + host;  // hosts that share a home keep apart
  bool made = mkdirat(cacheFd, name.c_str(), 0700) == 0;
  int fd = openat(cacheFd, name.c_str(), kDirectoryFlags);
  close(cacheFd);
  if (made && fd >= 0) fchmod(fd, 0700);  // whatever the umask took
  return KeepIfPrivate(fd, cache + "/" + name, why);
}

// The lock file's name: the mutex name spelt out in hex, so that no name can
// leave the directory; a longer one by a hash that keeps names apart.
std::string LockFileName(const std::string& name) {
  static const char kDigits[] = "0123456789abcdef";
  std::string file = "frelna-mutex-";
  if (name.size() <= 100) {
    for (unsigned char c : name) file += {kDigits[c >> 4], kDigits[c & 15]};
    return file;
  }
  file += 'h';  // no hex digit: a hashed name never equals a spelt-out one
  for (bool backwards : {false, true}) {
    std::uint64_t h = 0xcbf29ce484222325ULL;  // FNV-1a, forwards then backwards
    for (std::size_t i = 0; i < name.size(); ++i) {
      h = (h ^ static_cast<unsigned char>(name[backwards ? name.size() - 1 - i : i])) *
          0x100000001b3ULL;
    }
    for (int shift = 60; shift >= 0; shift -= 4) file += kDigits[(h >> shift) & 15];
  }
  return file + "-" + std::to_string(name.size());
}

// Opens (creating) the lock file of `name` in the directory `dirFd`, which it
// closes (nothing when -1): a regular file, never through a symbolic link.
int OpenLockFile(int dirFd, const std::string& name, std::string& why) {
  if (dirFd < 0) return -1;
  std::string file = LockFileName(name);
  int fd = openat(dirFd, file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
  int error = errno;
  close(dirFd);
  struct stat st;
  if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
  if (fd >= 0) close(fd);
  why = file + (fd >= 0 || error == EISDIR ? std::string(" is not a regular file")
                : error == ELOOP           ? std::string(" is a symbolic link")
                                           : ": " + std::string(std::strerror(error)));
  return -1;
}

enum class Taken { kCreated, kExists, kNowhere };

// Takes the lock of `name` in the first place that can hold it; kNowhere
// with every place's reason in `why` when none can.
Taken TakeLock(const std::string& name, int& held, std::string& why) {
  for (int (*openPlace)(std::string&) : {OpenRuntimeDirectory, OpenCacheDirectory}) {
    std::string reason;
    int fd = OpenLockFile(openPlace(reason), name, reason);
    if (fd >= 0) {
      int r;
      while ((r = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
      }
      if (r == 0) {
        held = fd;
        return Taken::kCreated;
      }
      int error = errno;
      close(fd);
      if (error == EWOULDBLOCK) return Taken::kExists;
      reason = std::string("the lock: ") + std::strerror(error);
    }
    why += (why.empty() ? "" : "; ") + reason;
  }
  return Taken::kNowhere;
}

HANDLE NewHandle(KernelObjects& objects, const char* name) {
  objects.lastHandle += 4;
  objects.handles.emplace(objects.lastHandle,
                          name != nullptr ? std::optional<std::string>(name) : std::nullopt);
  return reinterpret_cast<HANDLE>(objects.lastHandle);
}

}  // namespace

// The attributes and the initial ownership are accepted and not used: the
// stand-in has no waits, so ownership has no effect. Descriptors are
// close-on-exec whatever the attributes ask.
HANDLE WINAPI CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL, LPCSTR name) {
  KernelObjects& objects = Objects();
  std::lock_guard<std::mutex> guard(objects.lock);
  DWORD error = ERROR_SUCCESS;
  if (name != nullptr) {
    auto [found, isNew] = objects.namedMutexes.try_emplace(name);
    ++found->second.handles;
    if (!isNew) {
      error = ERROR_ALREADY_EXISTS;
    } else {
      std::string why;
      Taken taken = TakeLock(name, found->second.fd, why);
      if (taken == Taken::kExists) error = ERROR_ALREADY_EXISTS;
      if (taken == Taken::kNowhere) {
        std::fprintf(stderr, "frelna: %s\n",
                     platform::terminal::Translated(
                         "only one copy at a time is off: nowhere safe to keep its lock (%s)",
                         {platform::terminal::EscapeControls(why)})
                         .c_str());
      }
    }
  }
  SetLastError(error);
  return NewHandle(objects, name);
}

BOOL WINAPI CloseHandle(HANDLE handle) {
  KernelObjects& objects = Objects();
  std::lock_guard<std::mutex> guard(objects.lock);
  auto found = objects.handles.find(reinterpret_cast<std::uintptr_t>(handle));
  if (found == objects.handles.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (found->second) {
    auto mutex = objects.namedMutexes.find(*found->second);
    if (--mutex->second.handles == 0) {
      if (mutex->second.fd >= 0) close(mutex->second.fd);
      objects.namedMutexes.erase(mutex);
    }
  }
  objects.handles.erase(found);
  return TRUE;
}

namespace platform {

void CloseAllKernelHandlesForTests() {
  KernelObjects& objects = Objects();
  std::lock_guard<std::mutex> guard(objects.lock);
  for (auto& [name, mutex] : objects.namedMutexes) {
    if (mutex.fd >= 0) close(mutex.fd);
  }
  objects.namedMutexes.clear();
  objects.handles.clear();
}

}  // namespace platform
