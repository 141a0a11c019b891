// SPDX-License-Identifier: MIT
#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// A temporary file standing for stdout or stderr, read back whole.
struct Capture {
  // tmpfile opens for both writing and reading, which lets one stream take the output and then
  // give it back. The file is removed when it is closed.
  std::FILE* file = std::tmpfile();
  ~Capture() { std::fclose(file); }
  std::string Text() {
    // A stream must be flushed or repositioned between writing and reading, and the rewind makes
    // the text start at the first byte.
    std::fflush(file);
    std::rewind(file);
    std::string text;
    // c is an int so that EOF stays distinct from a byte of value 0xFF.
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    return text;
  }
};

struct Answer {
  // Empty when the command line asks for nothing and the program should go on to run; otherwise
  // the exit status, 0 for an answer and 2 for a refusal or a failed write.
  std::optional<int> status;
  std::string out, err;
};

std::string ToolkitHelp() {
  return "usage: frelna [GTK options]\n\nGTK+ Options\n  --class=CLASS\n";
}
// Stands for a backend that has a help function but no options to list; a null function pointer is
// the other form, and both must act alike.
std::string NoToolkitHelp() {
  return "";
}

// Runs one command line against captured streams. The arguments are taken by value because argv
// needs writable characters that live until the call returns. When the caller passes its own
// stream as out, nothing reaches outCapture and answer.out stays empty.
Answer Answered(std::vector<std::string> args, std::FILE* out = nullptr,
                std::string (*toolkitHelp)() = ToolkitHelp) {
  std::vector<char*> argv = {const_cast<char*>("frelna")};
  for (std::string& arg : args) argv.push_back(arg.data());
  // As in main, argv ends in a null pointer that argc leaves out: for {"--help"} the vector holds
  // three entries and argc is 2.
  argv.push_back(nullptr);
  Capture outCapture, errCapture;
  Answer answer;
  answer.status = platform::AnswerCommandLine(static_cast<int>(argv.size() - 1), argv.data(),
                                              out != nullptr ? out : outCapture.file,
                                              errCapture.file, toolkitHelp);
  answer.out = outCapture.Text();
  answer.err = errCapture.Text();
  return answer;
}

TEST(CommandLine, AnswersHelpAndVersionOrRuns) {
  const std::string help = platform::kHelpText;
  // PROJECT_VERSION has to be a string literal, since it is joined to its neighbours at compile
  // time.
  const std::string version = "frelna " PROJECT_VERSION "\n";
  struct Case {
    std::vector<std::string> args;
    std::optional<int> status;
    std::string out;
  };
  // clang-format off
  const Case cases[] = {
    {{}, std::nullopt, ""},
    {{"--"}, std::nullopt, ""},
    {{"--help"}, 0, help},
    {{"--version"}, 0, version},
    {{"--help", "--version"}, 0, help},     // the first given wins
    {{"--version", "--help"}, 0, version},
    {{"--version", "--version"}, 0, version},
    {{"--help", "--"}, 0, help},
    {{"-h"}, 0, help},
    {{"-h", "--version"}, 0, help},
    {{"--help-gtk"}, 0, ToolkitHelp()},
    {{"--help-gtk", "--help"}, 0, ToolkitHelp()},
    {{"--version", "--help-gtk"}, 0, version},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    Answer answer = Answered(c.args);
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.out, c.out);
    EXPECT_EQ(answer.err, "");
  }
  EXPECT_EQ(platform::VersionText(), version);
}

// The whole line is checked before anything is answered, so a valid --help followed by x prints no
// help and gives 2. After the first "--" everything counts as an argument, even "--help" or a
// second "--".
TEST(CommandLine, RefusesAnythingElseInOneLine) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // clang-format off
  const Case cases[] = {
    {{"--bogus"}, "frelna: unknown option '--bogus' (try --help)\n"},
    {{"-hx"}, "frelna: unknown option '-hx' (try --help)\n"},
    {{"--help-gtk=yes"}, "frelna: unknown option '--help-gtk=yes' (try --help)\n"},
    {{"--help=yes"}, "frelna: unknown option '--help=yes' (try --help)\n"},
    {{"--display=:1"}, "frelna: unknown option '--display=:1' (try --help)\n"},  // left by GTK: not its own
    {{"x"}, "frelna: unexpected argument 'x' (try --help)\n"},
    {{"-"}, "frelna: unexpected argument '-' (try --help)\n"},
    {{""}, "frelna: unexpected argument '' (try --help)\n"},
    {{"--", "--help"}, "frelna: unexpected argument '--help' (try --help)\n"},
    {{"--", "--"}, "frelna: unexpected argument '--' (try --help)\n"},
    {{"--help", "x"}, "frelna: unexpected argument 'x' (try --help)\n"},       // help is not shown
    {{"--version", "--bogus"}, "frelna: unknown option '--bogus' (try --help)\n"},
    {{"x", "--bogus"}, "frelna: unexpected argument 'x' (try --help)\n"},      // the first is named
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    Answer answer = Answered(c.args);
    EXPECT_EQ(answer.status, 2);
    EXPECT_EQ(answer.out, "");
    EXPECT_EQ(answer.err, c.err);
  }
}

// A backend without options of its own: --help-gtk is no option then.
TEST(CommandLine, HelpGtkNeedsTheBackendsOptions) {
  // The cast gives both list elements one type; a bare nullptr beside a function name would leave
  // the list's type undeducible.
  for (std::string (*toolkitHelp)() : {static_cast<std::string (*)()>(nullptr), NoToolkitHelp}) {
    Answer answer = Answered({"--help-gtk"}, nullptr, toolkitHelp);
    EXPECT_EQ(answer.status, 2);
    EXPECT_EQ(answer.out, "");
    EXPECT_EQ(answer.err, "frelna: unknown option '--help-gtk' (try --help)\n");
  }
  // Plain help does not depend on the backend, so it works with a null function too.
  EXPECT_EQ(Answered({"-h"}, nullptr, nullptr).out, platform::kHelpText);
}

TEST(CommandLine, RefusalOfTheBackendIsOneLine) {
  Capture err;
  // The caller passes only the message; the program name, the hint and the newline are added here,
  // and the returned 2 is the exit status.
  EXPECT_EQ(platform::RefuseCommandLine(err.file, "Missing argument for --display"), 2);
  EXPECT_EQ(err.Text(), "frelna: Missing argument for --display (try --help)\n");
}

// stdout on a full disk, or open for reading only: the answer is a failure,
// told in one line.
TEST(CommandLine, FailedWriteIsAnError) {
  // Opening /dev/full succeeds and writing fails with ENOSPC. Short output may sit in the stdio
  // buffer, so the error can surface only at a flush, which must happen before the status is
  // decided.
  std::FILE* full = std::fopen("/dev/full", "w");
  if (full == nullptr) GTEST_SKIP() << "no /dev/full";
  for (const char* arg : {"--help", "-h", "--help-gtk", "--version"}) {
    Answer answer = Answered({arg}, full);
    EXPECT_EQ(answer.status, 2) << arg;
    EXPECT_EQ(answer.err, "frelna: cannot write to standard output: No space left on device\n")
        << arg;
  }
  std::fclose(full);

  // A stream opened for reading refuses writes with EBADF, a different failure from a full device.
  std::FILE* reading = std::fopen("/proc/self/cmdline", "r");
  ASSERT_NE(reading, nullptr);
  Answer answer = Answered({"--version"}, reading);
  std::fclose(reading);
  EXPECT_EQ(answer.status, 2);
  EXPECT_EQ(answer.err, "frelna: cannot write to standard output: Bad file descriptor\n");
}

// Splits at newlines and drops them, keeping empty lines: "a\n\nb\n" gives "a", "" and "b". A tail
// without a newline is left out and fails the check below, as "a\nb" stops with start at 2 and
// size 3.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "the text does not end in a newline";
  return lines;
}

// Counts the bytes that do not continue a UTF-8 character (10xxxxxx), so "Помощь" is 12 bytes but
// 6 columns. This holds for text whose characters each take one column, not for wide or combining
// ones.
std::size_t Columns(const std::string& utf8) {
  std::size_t columns = 0;
  for (unsigned char c : utf8) columns += (c & 0xC0) != 0x80;
  return columns;
}

TEST(CommandLine, HelpNamesOptionsControlsAndExitStatuses) {
  const std::string help = platform::kHelpText;
  // Searching backwards from position 0 can match only at the very start, so this tests the
  // prefix.
  EXPECT_EQ(help.rfind("usage: frelna ", 0), 0u);
  for (const char* wanted :
       {"--help", "--version", "GTK options such as --display", "release Left", "release Right",
        "any other key", "left mouse button", "Помощь > Помощь", "About box", "F10",
        "Alt pressed and", "released on its own", "-h, --help", "--help-gtk", "Выход > Выход",
        "Alt+F4", "Exit status:\n  0 ", "\n  1  no display", "\n  2  a bad"}) {
    EXPECT_NE(help.find(wanted), std::string::npos) << wanted;
  }
  for (const std::string& line : Lines(help)) {
    // At most 79 columns keeps a line from wrapping on an 80-column terminal.
    EXPECT_LE(Columns(line), 79u) << line;
    // The empty check comes first because back() on an empty string is undefined.
    EXPECT_TRUE(line.empty() || line.back() != ' ') << "trailing space: " << line;
  }
}

}  // namespace
