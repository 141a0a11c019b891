// Mutexes of the stand-in. A named mutex exists while some process holds a
// handle to it: every handle's process keeps a shared flock on the name's
// lock file, and the kernel drops it when the last descriptor closes, by
// CloseHandle, exit or crash. Creation tries an exclusive lock first: it is
// granted only when nobody holds the name. Creations are serialised by an
// exclusive lock on a gate file, so that turning the exclusive lock into a
// shared one lets no other creator in between.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "platform/kernel_mutex_directory.h"
#include "platform/user.h"

namespace {

struct NamedMutex {
  int fd = -1;
  int handles = 0;
};

struct HandleEntry {
  bool named = false;
  std::string name;
};

struct KernelObjects {
  std::mutex lock;
  std::map<std::string, NamedMutex> namedMutexes;
  std::map<std::uintptr_t, HandleEntry> handles;
  std::uintptr_t lastHandle = 0;
};

KernelObjects& Objects() {
  static KernelObjects objects;
  return objects;
}

DWORD ErrorFromErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return ERROR_FILE_NOT_FOUND;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    default:
      return ERROR_ACCESS_DENIED;
  }
}

// Opens (creating) a regular file in `dirFd`, never through a symlink.
int OpenLockFile(int dirFd, const char* name) {
  int fd = openat(dirFd, name, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    errno = EACCES;
    return -1;
  }
  return fd;
}

int FlockRetrying(int fd, int operation) {
  int r = flock(fd, operation);
  while (r != 0 && errno == EINTR) r = flock(fd, operation);
  return r;
}

// With the gate held: takes a shared lock on `fd` and tells whether anyone
// held the name before. False with errno set when the locks fail.
bool ShareLockUnderGate(int gateFd, int fd, bool& existed) {
  if (FlockRetrying(gateFd, LOCK_EX) != 0) return false;
  existed = flock(fd, LOCK_EX | LOCK_NB) != 0;
  if (existed && errno != EWOULDBLOCK) return false;
  // Under the gate no creator can step in while this lock changes kind.
  FlockRetrying(fd, LOCK_SH | (existed ? LOCK_NB : 0));
  return true;
}

// Holds the lock file of `name` and tells whether anyone held it before.
// Returns the descriptor, or -1 with errno set.
int HoldNamedLock(const std::string& name, bool& existed) {
  int dirFd = platform::OpenMutexDirectory();
  if (dirFd < 0) return -1;
  int fd = -1;
  int gateFd = OpenLockFile(dirFd, platform::kMutexGateFileName);
  if (gateFd >= 0) fd = OpenLockFile(dirFd, platform::MutexFileName(name).c_str());
  if (fd >= 0 && !ShareLockUnderGate(gateFd, fd, existed)) {
    int error = errno;
    close(fd);
    fd = -1;
    errno = error;
  }
  int error = errno;
  if (gateFd >= 0) close(gateFd);  // releases the gate
  close(dirFd);
  errno = error;
  return fd;
}

HANDLE NewHandle(KernelObjects& objects, HandleEntry entry) {
  objects.lastHandle += 4;
  objects.handles.emplace(objects.lastHandle, std::move(entry));
  return reinterpret_cast<HANDLE>(objects.lastHandle);
}

}  // namespace

// The attributes and the initial ownership are accepted and not used: the
// stand-in has no waits, so ownership has no effect. Descriptors are
// close-on-exec whatever the attributes ask.
HANDLE WINAPI CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL, LPCSTR name) {
  KernelObjects& objects = Objects();
  std::lock_guard<std::mutex> guard(objects.lock);
  if (name == nullptr) {
    SetLastError(ERROR_SUCCESS);
    return NewHandle(objects, HandleEntry{});
  }
  auto found = objects.namedMutexes.find(name);
  if (found != objects.namedMutexes.end()) {
    ++found->second.handles;
    SetLastError(ERROR_ALREADY_EXISTS);
    return NewHandle(objects, HandleEntry{true, name});
  }
  bool existed = false;
  int fd = HoldNamedLock(name, existed);
  if (fd < 0) {
    SetLastError(ErrorFromErrno(errno));
    return NULL;
  }
  objects.namedMutexes.emplace(name, NamedMutex{fd, 1});
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return NewHandle(objects, HandleEntry{true, name});
}

BOOL WINAPI CloseHandle(HANDLE handle) {
  KernelObjects& objects = Objects();
  std::lock_guard<std::mutex> guard(objects.lock);
  auto found = objects.handles.find(reinterpret_cast<std::uintptr_t>(handle));
  if (found == objects.handles.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (found->second.named) {
    auto mutex = objects.namedMutexes.find(found->second.name);
    if (--mutex->second.handles == 0) {
      close(mutex->second.fd);
      objects.namedMutexes.erase(mutex);
    }
  }
  objects.handles.erase(found);
  return TRUE;
}

namespace platform {

// Declared in platform/test_reset.h.
void CloseAllKernelHandlesForTests() {
  KernelObjects& objects = Objects();
  std::lock_guard<std::mutex> guard(objects.lock);
  for (auto& [name, mutex] : objects.namedMutexes) close(mutex.fd);
  objects.namedMutexes.clear();
  objects.handles.clear();
}

}  // namespace platform
