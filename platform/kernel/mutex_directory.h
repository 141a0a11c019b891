// SPDX-License-Identifier: MIT
// Where the named mutexes of the stand-in live: lock files in directories
// that only this user can reach, and names in the abstract socket namespace.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace platform {

// Opens `path` as a directory private to this user: a real directory (a
// symlink as its last component is refused, not followed), owned by the
// effective user, with no access for group or others. Returns a close-on-exec
// descriptor, or -1 with errno set (EACCES when a check fails) and, when
// `why` is given, a few words with the path that say what is wrong.
int OpenPrivateDirectory(const char* path, std::string* why = nullptr);

// Opens `base`/`name` as OpenPrivateDirectory does, first creating it with
// mode 0700 when it is missing. `base` (followed if a symlink) must be a
// directory where nobody else can remove or rename what we make there: owned
// by this user or by root, and writable by no one else unless it is sticky.
// An existing entry is never repaired. Returns a close-on-exec descriptor, or
// -1 with errno and `why` set as OpenPrivateDirectory does.
int OpenPrivateSubdirectory(const char* base, const char* name, std::string* why = nullptr);

// OpenPrivateSubdirectory(base, "frelna-<uid>").
int OpenFallbackMutexDirectory(const char* base, std::string* why = nullptr);

// A directory opened for lock files, or why there is none.
struct LockDirectory {
  int fd = -1;       // close-on-exec; -1 when there is none
  std::string path;  // for messages
  std::string why;   // when fd is -1: what is wrong, in a few words
};

// The places for lock files, each read afresh from the environment:
// $XDG_RUNTIME_DIR itself when it is set, absolute and private;
LockDirectory OpenRuntimeLockDirectory();
// frelna-<uid> in $TMPDIR when that is absolute, else in /tmp;
LockDirectory OpenTempLockDirectory();
// frelna-mutex-<host> in $XDG_CACHE_HOME when that is absolute, else in
// $HOME/.cache (created, mode 0700, when missing). The host's name keeps the
// copies on machines that share a home directory apart.
LockDirectory OpenCacheLockDirectory();

// The name of the lock file of mutex `name` inside those directories.
// Distinct names give distinct files (up to a 128-bit hash for names too
// long to spell out); the result is never "." or "..", holds no '/' and fits
// NAME_MAX.
std::string MutexFileName(std::string_view name);

// The abstract socket name (without the leading NUL) of mutex `name` of user
// `uid`: distinct for distinct users and names (up to a 128-bit hash), at most
// 107 bytes, so that it fits sockaddr_un.
std::string MutexSocketName(uid_t uid, std::string_view name);

// The file beside the lock files that serialises their creation.
inline constexpr const char kMutexGateFileName[] = "frelna-mutex.gate";

}  // namespace platform
