// SPDX-License-Identifier: MIT
// PNG files written under temporary names and given their real names only
// once their contents are on disk.
//
// A name must never lead to part of a file, even after a crash: each file is
// written to a temporary file beside its target, synced, and only then
// renamed over the target, so the name holds either the old file or the
// whole new one. Syncing every file on its own costs a journal commit each;
// here the writing of each file is started as soon as it is encoded, and a
// batch of files is synced together, which takes about one commit per batch.
// The directories that got new names are synced once, at the end.
#pragma once

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "gfx/surface.h"
#include "tools/frelna-frames/png_file.h"

namespace frelna_frames {

class PendingFiles {
 public:
  PendingFiles();
  ~PendingFiles();  // discards what was not committed
  PendingFiles(const PendingFiles&) = delete;
  PendingFiles& operator=(const PendingFiles&) = delete;

  // Encodes `image` into a new temporary file in the directory of `target`
  // (a path that ResolveFileTarget gave). On failure returns false, leaves
  // nothing behind and sets *error to one line naming `target`.
  bool Add(const std::string& target, const gfx::Surface& image, PngPacking packing,
           std::string* error);

  // How many files wait for Commit.
  size_t Count() const { return files_.size(); }

  // Syncs every waiting file, then renames each over its target. On failure
  // the files not yet renamed are discarded.
  bool Commit(std::string* error);

  // Removes every waiting temporary file.
  void Discard();

  // Syncs `dir` at the end too: the parent of a directory made for the files.
  void SyncAlso(const std::string& dir) { directories_.insert(dir); }

  // Syncs every directory that got a name, so the names are on disk as well.
  bool SyncDirectories(std::string* error);

 private:
  struct File {
    std::string target;
    std::string temp;
    std::FILE* stream;
  };
  std::vector<File> files_;
  std::set<std::string> directories_;
  unsigned mode_;  // what a new file gets, the umask applied
};

}  // namespace frelna_frames
