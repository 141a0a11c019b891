// SPDX-License-Identifier: MIT
#include "tools/frelna-frames/pending_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/frelna-frames/targets.h"

namespace frelna_frames {

namespace {

// Writes images under temporary names and moves them to their targets in batches. Add encodes one
// image and keeps its stream open, Commit syncs and closes the whole batch before it renames, and
// SyncDirectories comes last to make the new names durable. files_ lists what is not yet in place;
// Discard removes it, on destruction or after a failed Commit. Temporaries sit in the target's
// directory because rename cannot cross file systems.
std::string TempPathFor(const std::string& target) {
  size_t slash = target.rfind('/');
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  return DirectoryOf(target) + "/." + base + ".XXXXXX";
}

// Starts writing the file's contents to disk without waiting for it, so that
// a later fsync mostly finds the work done.
void StartWriteback(int fd) {
#ifdef SYNC_FILE_RANGE_WRITE
  // A length of 0 means up to the end of the file.
  sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#else
  (void)fd;
#endif
}

bool Fail(const std::string& target, const std::string& cause, std::string* error) {
  *error = "cannot write '" + target + "': " + cause;
  return false;
}

}  // namespace

PendingFiles::PendingFiles() {
  // The mask can be read only by setting it, so it is swapped out and put straight back.
  mode_t mask = umask(0);
  umask(mask);
  mode_ = 0666 & ~mask;
}

PendingFiles::~PendingFiles() {
  Discard();
}

bool PendingFiles::Add(const std::string& target, const gfx::Surface& image, PngPacking packing,
                       std::string* error) {
  std::string temp = TempPathFor(target);
  int fd = mkstemp(temp.data());
  if (fd < 0) return Fail(target, std::strerror(errno), error);
  // mkstemp makes the file private. A file that replaces another keeps that
  // one's permissions, as an edited file would (its set-id and sticky bits
  // aside); a new one gets the mode a new file gets.
  struct stat existing;
  const bool replaces = stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
  fchmod(fd, replaces ? existing.st_mode & 0777 : mode_);
  std::FILE* stream = fdopen(fd, "wb");
  if (stream == nullptr) {
    std::string cause = std::strerror(errno);
    // Until fdopen succeeds no stream owns the descriptor, so it is closed directly.
    close(fd);
    unlink(temp.c_str());
    return Fail(target, cause, error);
  }
  std::string cause;
  if (!EncodePng(stream, image, packing, &cause)) {
    std::fclose(stream);
    unlink(temp.c_str());
    return Fail(target, cause, error);
  }
  StartWriteback(fd);
  files_.push_back({target, temp, stream});
  return true;
}

bool PendingFiles::Commit(std::string* error) {
  for (File& file : files_) {
    bool synced = fsync(fileno(file.stream)) == 0;
    // Saved because fclose may change errno.
    int cause = errno;
    bool closed = std::fclose(file.stream) == 0;
    // Null tells Discard that the stream is already closed.
    file.stream = nullptr;
    if (!synced || !closed) {
      Fail(file.target, std::strerror(synced ? errno : cause), error);
      Discard();
      return false;
    }
  }
  // Renaming starts only after every file in the batch has synced and closed, so an earlier
  // failure replaces no target.
  for (size_t i = 0; i < files_.size(); i++) {
    if (std::rename(files_[i].temp.c_str(), files_[i].target.c_str()) != 0) {
      Fail(files_[i].target, std::strerror(errno), error);
      // Files before i are in place already; dropping them leaves Discard only the temporaries
      // that remain.
      files_.erase(files_.begin(), files_.begin() + i);
      Discard();
      return false;
    }
    directories_.insert(DirectoryOf(files_[i].target));
  }
  files_.clear();
  return true;
}

void PendingFiles::Discard() {
  for (File& file : files_) {
    if (file.stream != nullptr) std::fclose(file.stream);
    unlink(file.temp.c_str());
  }
  files_.clear();
}

bool PendingFiles::SyncDirectories(std::string* error) {
  for (const std::string& dir : directories_) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool synced = fd >= 0 && fsync(fd) == 0;
    // Read before close, which may change errno.
    std::string cause = synced ? "" : std::strerror(errno);
    if (fd >= 0) close(fd);
    if (!synced) {
      *error = "cannot sync directory '" + dir + "': " + cause;
      return false;
    }
  }
  directories_.clear();
  return true;
}

}  // namespace frelna_frames
