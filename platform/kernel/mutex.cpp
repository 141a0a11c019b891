// Mutexes of the stand-in. A named mutex exists while some process holds a
// handle to it.
//
// In a lock file: every handle's process keeps a shared flock on the name's
// lock file, and the kernel drops it when the last descriptor closes, by
// CloseHandle, exit or crash. Creation tries an exclusive lock first: it is
// granted only when nobody holds the name. Creations are serialised by an
// exclusive lock on a gate file, so that turning the exclusive lock into a
// shared one lets no other creator in between.
//
// In an abstract socket: the creator binds the name and listens; the name
// goes when its socket closes. Binding is atomic, so one creator wins; the
// others connect and believe the name held only when SO_PEERCRED shows the
// listener is of this user. An opener holds nothing there. The listener never
// accepts: each copy that asked leaves a connection in its queue, and once
// SOMAXCONN of them wait, later copies cannot ask and skip the socket.
//
// Where: a usable $XDG_RUNTIME_DIR alone, as nobody else can touch it. Without
// one, every fallback place that can be had, tried in a fixed order: the
// private directory in the temporary directory, the one in the cache
// directory, and the socket. Any of them may have been squatted by another
// user (then it is skipped), and the squatter may go away later, so a place
// found usable now may have been skipped by a copy that started earlier;
// holding every place keeps such copies in sight of each other. A creation
// takes each place in turn until one shows the name held: then the name
// exists and no further place is taken. Of copies starting at once, exactly
// one creates. At most one, as two creators would both hold a place they
// share. At least one: a copy that found the name held found it at a place
// taken by a copy that had not yet stopped, and so went on to a later place;
// in a fixed order that chain ends with a copy that found nothing held.
//
// When no place can be had, the mutex is local to the process and one line
// on stderr says that other copies cannot see it, and why: the caller gets a
// working handle and carries on, as it would where the call cannot fail.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/kernel/mutex_directory.h"
#include "platform/kernel/test_reset.h"
#include "platform/terminal/escape.h"
#include "win32/kernel.h"

namespace {

struct NamedMutex {
  std::vector<int> fds;  // lock files and the socket; none when process-local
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

// What trying to take a name in one place came to.
enum class Taken {
  kCreated,   // nobody held it: now we do
  kExists,    // a process of this user holds it
  kUnusable,  // the place cannot be had; `why` says so
};

// Opens (creating) a regular file in `dirFd`, never through a symlink.
int OpenLockFile(int dirFd, const char* name) {
  int fd = openat(dirFd, name, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    errno = EISDIR;
    return -1;
  }
  return fd;
}

std::string LockFileProblem(const std::string& path, int error) {
  if (error == ELOOP) return path + " is a symlink";
  if (error == EISDIR) return path + " is not a regular file";
  return path + ": " + std::strerror(error);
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

// Holds the lock file of `name` in `dir` (closed here), adding its
// descriptor to `held`.
Taken TakeInDirectory(platform::LockDirectory dir, const std::string& name, std::vector<int>& held,
                      std::string& why) {
  if (dir.fd < 0) {
    why = dir.why;
    return Taken::kUnusable;
  }
  std::string file = platform::MutexFileName(name);
  int gateFd = OpenLockFile(dir.fd, platform::kMutexGateFileName);
  int fd = gateFd >= 0 ? OpenLockFile(dir.fd, file.c_str()) : -1;
  bool existed = false;
  if (fd >= 0 && !ShareLockUnderGate(gateFd, fd, existed)) {
    int error = errno;
    close(fd);
    fd = -1;
    errno = error;
  }
  if (fd < 0) {
    why = LockFileProblem(
        gateFd < 0 ? dir.path + "/" + platform::kMutexGateFileName : dir.path + "/" + file, errno);
  }
  if (gateFd >= 0) close(gateFd);  // releases the gate
  close(dir.fd);
  if (fd < 0) return Taken::kUnusable;
  held.push_back(fd);
  return existed ? Taken::kExists : Taken::kCreated;
}

// A holder between bind and listen refuses connections for a moment, and so
// does a squatter that never listens: this many tries, this far apart,
// before the name counts as unusable (0.2 s in all).
constexpr int kSocketTries = 100;
constexpr long kSocketPauseNs = 2'000'000;

enum class Holder {
  kOurs,     // a listener of this user
  kForeign,  // a listener of another user
  kGone,     // it refuses: it has just gone, or does not listen (yet)
  kSilent,   // it cannot be asked (its queue is full, or an error)
};

Holder AskHolder(const sockaddr_un& address, socklen_t length) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return Holder::kSilent;
  bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
  int error = errno;
  struct ucred peer {};
  socklen_t peerLength = sizeof peer;
  bool known = connected && getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &peerLength) == 0;
  close(fd);
  if (known) return peer.uid == geteuid() ? Holder::kOurs : Holder::kForeign;
  return !connected && (error == ECONNREFUSED || error == EINTR) ? Holder::kGone : Holder::kSilent;
}

// Holds the abstract socket name of `name`, adding the listener to `held`.
Taken TakeSocket(const std::string& name, std::vector<int>& held, std::string& why) {
  std::string abstractName = platform::MutexSocketName(geteuid(), name);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path + 1, abstractName.data(), abstractName.size());
  auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + abstractName.size());
  const char* silent = "the lock socket's name is taken by a socket that does not answer";
  for (int attempt = 0; attempt < kSocketTries; ++attempt) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      why = std::string("the lock socket: ") + std::strerror(errno);
      return Taken::kUnusable;
    }
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        listen(fd, SOMAXCONN) == 0) {
      held.push_back(fd);
      return Taken::kCreated;
    }
    int error = errno;
    close(fd);
    if (error != EADDRINUSE) {
      why = std::string("the lock socket: ") + std::strerror(error);
      return Taken::kUnusable;
    }
    switch (AskHolder(address, length)) {
      case Holder::kOurs:
        return Taken::kExists;
      case Holder::kForeign:
        why = "the lock socket's name is taken by another user";
        return Taken::kUnusable;
      case Holder::kSilent:
        why = silent;
        return Taken::kUnusable;
      case Holder::kGone:
        break;
    }
    timespec pause{0, kSocketPauseNs};
    nanosleep(&pause, nullptr);
  }
  why = silent;
  return Taken::kUnusable;
}

Taken TakeInTempDirectory(const std::string& name, std::vector<int>& held, std::string& why) {
  return TakeInDirectory(platform::OpenTempLockDirectory(), name, held, why);
}

Taken TakeInCacheDirectory(const std::string& name, std::vector<int>& held, std::string& why) {
  return TakeInDirectory(platform::OpenCacheLockDirectory(), name, held, why);
}

// The fallback places, in the order in which every copy takes them.
Taken (*const kFallbackPlaces[])(const std::string&, std::vector<int>&, std::string&) = {
    TakeInTempDirectory,
    TakeInCacheDirectory,
    TakeSocket,
};

// Takes `name` where it can, adding the descriptors held to `held`.
// kUnusable when no place could be had, with every reason in `why`.
Taken TakeEverywhere(const std::string& name, std::vector<int>& held, std::string& why) {
  why.clear();
  Taken taken = TakeInDirectory(platform::OpenRuntimeLockDirectory(), name, held, why);
  if (taken != Taken::kUnusable) return taken;
  bool created = false;
  for (auto take : kFallbackPlaces) {
    std::string reason;
    taken = take(name, held, reason);
    if (taken == Taken::kExists) return taken;
    created = created || taken == Taken::kCreated;
    if (taken == Taken::kUnusable) why += "; " + reason;
  }
  return created ? Taken::kCreated : Taken::kUnusable;
}

// One line on stderr: other copies cannot see this one, and why.
// The reasons name paths from the environment, spelt out as they are.
void SayProcessLocal(const std::string& why) {
  std::fprintf(stderr,
               "frelna: only one copy at a time is off: nowhere safe to keep its lock (%s)\n",
               platform::terminal::EscapeControls(why).c_str());
}

HANDLE NewHandle(KernelObjects& objects, HandleEntry entry) {
  objects.lastHandle += 4;
  objects.handles.emplace(objects.lastHandle, std::move(entry));
  return reinterpret_cast<HANDLE>(objects.lastHandle);
}

void Release(NamedMutex& mutex) {
  for (int fd : mutex.fds) close(fd);
  mutex.fds.clear();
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
  NamedMutex mutex{{}, 1};
  std::string why;
  Taken taken = TakeEverywhere(name, mutex.fds, why);
  if (taken == Taken::kUnusable) SayProcessLocal(why);
  objects.namedMutexes.emplace(name, std::move(mutex));
  SetLastError(taken == Taken::kExists ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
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
      Release(mutex->second);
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
  for (auto& [name, mutex] : objects.namedMutexes) Release(mutex);
  objects.namedMutexes.clear();
  objects.handles.clear();
}

}  // namespace platform
