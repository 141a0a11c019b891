// SPDX-License-Identifier: MIT
// frelna-frames: writes the animation's first frames, or a contact sheet of
// its cycle, as PNG files. See USAGE in options.cpp.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/terminal/escape.h"
#include "tools/frelna-frames/frames.h"
#include "tools/frelna-frames/interrupt.h"
#include "tools/frelna-frames/options.h"
#include "tools/frelna-frames/pending_files.h"
#include "tools/frelna-frames/targets.h"

namespace {

const int EXIT_BAD = 2;

// Frames written between two syncs: enough to share the cost of a sync, few
// enough that an interrupted run keeps most of what it made.
const size_t FILES_PER_SYNC = 64;

// The line quotes paths and arguments as they were typed: their control
// characters are spelt out, so that it stays one line.
int Fail(const std::string& line) {
  std::fprintf(stderr, "frelna-frames: %s\n", platform::terminal::EscapeControls(line).c_str());
  return EXIT_BAD;
}

// Frame names carry as many digits as the last index needs, at least three,
// so that they sort in order.
std::string FramePath(const std::string& dir, int index, int count) {
  std::string number = std::to_string(index);
  size_t digits = std::max<size_t>(3, std::to_string(count - 1).size());
  return dir + "/frame-" + std::string(digits - std::min(digits, number.size()), '0') + number +
         ".png";
}

bool ResolveFrameTargets(const frelna_frames::Options& options, std::vector<std::string>* targets,
                         std::string* error) {
  targets->resize(options.count);
  for (int i = 0; i < options.count; i++) {
    std::string path = FramePath(options.outDir, i, options.count);
    if (!frelna_frames::ResolveFileTarget(path, &(*targets)[i], error)) return false;
  }
  return true;
}

// Stops at the first failure or interruption; what was committed stays.
bool WriteFrames(const std::vector<std::string>& targets, frelna_frames::PendingFiles* pending,
                 std::string* error) {
  if (targets.empty()) return true;
  bool written = frelna_frames::ComposeFrames(
      static_cast<int>(targets.size()), [&](int index, const gfx::Surface& frame) {
        if (frelna_frames::PendingInterruption() != 0 ||
            !pending->Add(targets[index], frame, frelna_frames::PngPacking::kRuns, error)) {
          return false;
        }
        return pending->Count() < FILES_PER_SYNC || pending->Commit(error);
      });
  if (!written && error->empty()) *error = "cannot make the surface to draw the frames on";
  return written && frelna_frames::PendingInterruption() == 0 && pending->Commit(error);
}

bool WriteSheet(const std::string& target, frelna_frames::PendingFiles* pending,
                std::string* error) {
  frelna_frames::Sheet sheet;
  frelna_frames::ComposeCycleSheet(&sheet);
  if (frelna_frames::PendingInterruption() != 0) return false;
  return pending->Add(target, sheet.image, frelna_frames::PngPacking::kFiltered, error) &&
         pending->Commit(error);
}

// Everything the tool writes to standard output must reach it: a full disk
// or a closed file there is a failed write like any other.
bool WriteStandardOutput(const char* text, std::string* error) {
  bool written = std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0;
  int cause = errno;
  if (std::fclose(stdout) != 0 && written) written = false, cause = errno;
  if (written) return true;
  *error = std::string("cannot write to standard output: ") + std::strerror(cause);
  return false;
}

int Run(const frelna_frames::Options& options) {
  std::string error, sheetTarget;
  std::vector<std::string> frameTargets;
  frelna_frames::PendingFiles pending;
  if (!options.sheetPath.empty() &&
      !frelna_frames::ResolveFileTarget(options.sheetPath, &sheetTarget, &error)) {
    return Fail(error);
  }
  if (options.count > 0) {
    bool created = false;
    if (!frelna_frames::PrepareDirectory(options.outDir, &created, &error)) return Fail(error);
    if (created) pending.SyncAlso(frelna_frames::DirectoryOf(options.outDir));
    if (!ResolveFrameTargets(options, &frameTargets, &error)) return Fail(error);
  }
  bool written = WriteFrames(frameTargets, &pending, &error) &&
                 (sheetTarget.empty() || WriteSheet(sheetTarget, &pending, &error)) &&
                 pending.SyncDirectories(&error);
  if (int signal = frelna_frames::PendingInterruption()) {
    pending.Discard();
    frelna_frames::EndBy(signal);
  }
  return written ? 0 : Fail(error);
}

}  // namespace

int main(int argc, char** argv) {
  frelna_frames::Options options;
  std::string error;
  if (!frelna_frames::ParseOptions(argc, argv, &options, &error)) return Fail(error);
  if (options.asked != frelna_frames::Asked::kRun) {
    const char* text = options.asked == frelna_frames::Asked::kHelp ? frelna_frames::USAGE
                                                                    : frelna_frames::VERSION_TEXT;
    return WriteStandardOutput(text, &error) ? 0 : Fail(error);
  }
  frelna_frames::HoldInterruptions();
  return Run(options);
}
