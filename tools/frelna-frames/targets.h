// SPDX-License-Identifier: MIT
// What the tool may write to, decided before anything is written. A file is
// replaced whole by renaming a new one over it, which is right for a regular
// file only: a FIFO, a device or a directory given by mistake must stay what
// it is, and a symbolic link stays a link, its target getting the new file.
#pragma once

#include <string>

namespace frelna_frames {

// Where the file named `path` is to go: `path` itself when nothing is there
// yet or it is a regular file; the file it finally leads to when it is a
// symbolic link (or a chain of them) to a regular file. Anything else (a
// directory, FIFO, device or socket, a link to one, a dangling link, a loop
// of links) is refused: returns false and sets *error to one line.
bool ResolveFileTarget(const std::string& path, std::string* target, std::string* error);

// Makes `dir` ready to take files: it is used when it is a directory or a
// symbolic link to one, and created (one level) when nothing is there;
// *created tells which. One that appears while it is being created (another
// run making it too) is used as it is found. Anything else is refused as
// above, and a missing parent is named.
bool PrepareDirectory(const std::string& dir, bool* created, std::string* error);

// The directory holding `path` ("." for a bare name), trailing slashes aside.
std::string DirectoryOf(const std::string& path);

}  // namespace frelna_frames
