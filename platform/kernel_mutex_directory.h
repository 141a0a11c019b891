// Where the named mutexes of the stand-in live: one lock file per name in a
// directory that only this user can reach.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Opens `path` as a directory private to this user: a real directory (a
// symlink as its last component is refused, not followed), owned by the
// effective user, with no access for group or others. Returns a close-on-exec
// descriptor, or -1 with errno set (EACCES when a check fails).
int OpenPrivateDirectory(const char* path);

// Opens `base`/frelna-<uid>, creating it with mode 0700 when it is missing;
// an existing entry must pass the checks of OpenPrivateDirectory. Returns a
// close-on-exec descriptor or -1 with errno set.
int OpenFallbackMutexDirectory(const char* base);

// The directory for named mutexes: $XDG_RUNTIME_DIR, read afresh on each call,
// when it is set and passes the checks; otherwise the fallback under $TMPDIR
// when that is an absolute path, or under /tmp.
// Returns a close-on-exec descriptor or -1 with errno set.
int OpenMutexDirectory();

// The name of the lock file of mutex `name` inside that directory. Distinct
// names give distinct files (up to a 128-bit hash for names too long to spell
// out); the result is never "." or "..", holds no '/' and fits NAME_MAX.
std::string MutexFileName(std::string_view name);

// The file beside the lock files that serialises their creation.
inline constexpr const char kMutexGateFileName[] = "frelna-mutex.gate";

}  // namespace platform
