// SPDX-License-Identifier: MIT
#include "tools/frelna-frames/targets.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace frelna_frames {

namespace {

// Checks what a path names before anything is written there, and words the refusal when it cannot
// be used. Both entry points look with lstat first, so that a symbolic link is seen as a link, and
// only then follow it with FollowLink. A refusal is built from a start that names the path as the
// caller gave it and a reason from NotA or strerror, and leaves through Refuse.
std::string WithoutTrailingSlashes(const std::string& path) {
  size_t end = path.find_last_not_of('/');
  // "out//" gives "out". A path of slashes alone keeps one, so the root stays "/", and an empty
  // path stays empty.
  return end == std::string::npos ? path.substr(0, 1) : path.substr(0, end + 1);
}

const char* KindOf(mode_t mode) {
  if (S_ISREG(mode)) return "a regular file";
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a file";
}

// How a refusal begins: what the path was to be used for.
std::string AsFile(const std::string& path) {
  return "cannot write '" + path + "': ";
}
std::string AsDirectory(const std::string& path) {
  return "cannot use '" + path + "' as output directory: ";
}

// Returns false in every case, so a caller can fill *error and fail in one return statement.
bool Refuse(const std::string& start, const std::string& why, std::string* error) {
  *error = start + why;
  return false;
}

// `path` is a symbolic link: what it finally leads to, into *info.
bool FollowLink(const std::string& path, const std::string& start, struct stat* info,
                std::string* error) {
  if (stat(path.c_str(), info) == 0) return true;
  // The link itself was found by the caller's lstat, so ENOENT here is about what it leads to.
  if (errno == ENOENT) return Refuse(start, "it is a dangling symbolic link", error);
  if (errno == ELOOP) return Refuse(start, "it is a loop of symbolic links", error);
  return Refuse(start, std::strerror(errno), error);
}

// A null `followed` means the path was no link: "it is a FIFO, not a regular file". Otherwise
// `entry` is left out of the text: "it is a symbolic link to a directory, not to a regular file".
std::string NotA(const char* wanted, mode_t entry, const struct stat* followed) {
  if (followed == nullptr) return std::string("it is ") + KindOf(entry) + ", not " + wanted;
  return std::string("it is a symbolic link to ") + KindOf(followed->st_mode) + ", not to " +
         wanted;
}

}  // namespace

bool ResolveFileTarget(const std::string& path, std::string* target, std::string* error) {
  struct stat entry;
  if (lstat(path.c_str(), &entry) != 0) {
    // ENOENT is the one failure that means the name is free; it also comes when a parent directory
    // is missing, which is not told apart here.
    if (errno != ENOENT) return Refuse(AsFile(path), std::strerror(errno), error);
    *target = path;
    return true;
  }
  if (S_ISREG(entry.st_mode)) {
    *target = path;
    return true;
  }
  if (!S_ISLNK(entry.st_mode)) {
    return Refuse(AsFile(path), NotA("a regular file", entry.st_mode, nullptr), error);
  }
  struct stat info;
  if (!FollowLink(path, AsFile(path), &info, error)) return false;
  if (!S_ISREG(info.st_mode)) {
    return Refuse(AsFile(path), NotA("a regular file", entry.st_mode, &info), error);
  }
  // Given a null buffer, realpath allocates the result, so it is copied into *target and then
  // freed.
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) return Refuse(AsFile(path), std::strerror(errno), error);
  *target = real;
  std::free(real);
  return true;
}

bool PrepareDirectory(const std::string& dir, bool* created, std::string* error) {
  // With a trailing slash lstat would follow a link to a directory instead of reporting the link.
  // The messages still show `dir` as it was given.
  const std::string path = WithoutTrailingSlashes(dir);
  struct stat entry;
  *created = false;
  // The loop ends with `entry` filled in once something has the name; the checks below rely on
  // that.
  while (lstat(path.c_str(), &entry) != 0) {
    if (errno != ENOENT) return Refuse(AsDirectory(dir), std::strerror(errno), error);
    if (mkdir(path.c_str(), 0777) == 0) {
      *created = true;
      return true;
    }
    // Something took the name since the look above (another run making the
    // same directory, most likely): look again at what it is.
    if (errno == EEXIST) continue;
    const std::string start = "cannot create directory '" + dir + "': ";
    // mkdir makes only the last component: for "a/b/c" without "a/b", the message names "a/b".
    if (errno == ENOENT) {
      return Refuse(start, "its parent '" + DirectoryOf(dir) + "' does not exist", error);
    }
    return Refuse(start, std::strerror(errno), error);
  }
  if (S_ISDIR(entry.st_mode)) return true;
  if (!S_ISLNK(entry.st_mode)) {
    return Refuse(AsDirectory(dir), NotA("a directory", entry.st_mode, nullptr), error);
  }
  struct stat info;
  if (!FollowLink(path, AsDirectory(dir), &info, error)) return false;
  if (S_ISDIR(info.st_mode)) return true;
  return Refuse(AsDirectory(dir), NotA("a directory", entry.st_mode, &info), error);
}

std::string DirectoryOf(const std::string& path) {
  const std::string trimmed = WithoutTrailingSlashes(path);
  size_t slash = trimmed.rfind('/');
  if (slash == std::string::npos) return ".";
  // Skips the whole run of slashes before the last component: "a//b" gives "a". For "/b" nothing
  // but slashes is left, so the answer is "/".
  size_t end = trimmed.find_last_not_of('/', slash);
  return end == std::string::npos ? "/" : trimmed.substr(0, end + 1);
}

}  // namespace frelna_frames
