// frelna-frames: writes the animation's first frames, or a contact sheet of
// its cycle, as PNG files. See USAGE in options.cpp.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/frelna-frames/frames.h"
#include "tools/frelna-frames/options.h"
#include "tools/frelna-frames/png_file.h"

namespace {

const int EXIT_BAD = 2;

int Fail(const std::string& line) {
  std::fprintf(stderr, "frelna-frames: %s\n", line.c_str());
  return EXIT_BAD;
}

bool EnsureDirectory(const std::string& dir, std::string* error) {
  struct stat info;
  if (stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return true;
  if (mkdir(dir.c_str(), 0777) == 0) return true;
  *error = "cannot use '" + dir + "' as output directory: " + std::strerror(errno);
  return false;
}

// Frame names carry as many digits as the last index needs, at least three,
// so that they sort in order.
std::string FramePath(const std::string& dir, int index, int count) {
  std::string number = std::to_string(index);
  size_t digits = std::max<size_t>(3, std::to_string(count - 1).size());
  return dir + "/frame-" + std::string(digits - std::min(digits, number.size()), '0') + number +
         ".png";
}

bool WriteFrames(const frelna_frames::Options& options, std::string* error) {
  if (!EnsureDirectory(options.outDir, error)) return false;
  return frelna_frames::ComposeFrames(options.count, [&](int index, const gfx::Surface& frame) {
    return frelna_frames::WritePngFile(FramePath(options.outDir, index, options.count), frame,
                                       error);
  });
}

bool WriteSheet(const std::string& path, std::string* error) {
  frelna_frames::Sheet sheet;
  frelna_frames::ComposeCycleSheet(&sheet);
  return frelna_frames::WritePngFile(path, sheet.image, error);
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

}  // namespace

int main(int argc, char** argv) {
  frelna_frames::Options options;
  std::string error;
  if (!frelna_frames::ParseOptions(argc, argv, &options, &error)) return Fail(error);
  if (options.help) return WriteStandardOutput(frelna_frames::USAGE, &error) ? 0 : Fail(error);
  if (options.count > 0 && !WriteFrames(options, &error)) return Fail(error);
  if (!options.sheetPath.empty() && !WriteSheet(options.sheetPath, &error)) return Fail(error);
  return 0;
}
