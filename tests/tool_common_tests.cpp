// The tools' shared command line and file handling, and the scripts' side
// of the same: what every tool's and script's answers to a bad word, a
// folder, a full disk and an output that is an input rest on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "command_limit.h"
#include "command_line.h"
#include "output_file.h"
#include "shell_quote.h"
#include "tool_test_files.h"

namespace {

// Every test works in a folder of its own under this root and wipes and remakes that folder first,
// so files left by an earlier run or by another test never reach its checks.
std::string Runs() { return TOOL_COMMON_RUNS; }

// Writes the text exactly, in binary mode so no line ends change, and truncates any file already
// there. The stream is a temporary, so it is flushed and closed before the next statement reads or
// links the file.
void Put(const std::string &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }

// The permissions of the file path names; 07777 + 1 when there is none.
mode_t ModeOf(const std::string &path)
{
    // stat, unlike lstat, follows a link, so a link reports the mode of the file it names.
    struct stat info;
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file
    // type. 010000 lies just outside that range, so a missing file never compares equal to a real
    // mode.
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 010000;
}

// What a replacement keeps: a link stays a link, the file it names keeps its
// mode, and a new file takes the mode open would give it.
void ExpectModesKept(const std::string &link, const std::string &target, mode_t targetMode, const std::string &fresh)
{
    struct stat info;
    // lstat looks at the link itself, so a replacement that put a regular file in the link's place
    // fails here even when the content is right.
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << link;
    // ModeOf follows links, so this is the target's mode, which the replacement must leave as it
    // was set before.
    EXPECT_EQ(ModeOf(target), targetMode) << target;
    // umask can only be read by setting it, so it is set to 0 and put back at once. With a mask of
    // 022 the fresh file is expected at 0644: the 0666 given to open, less the masked bits.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(ModeOf(fresh), 0666u & ~mask) << fresh;
}

// Ranges are inclusive (0 and 9 both pass for 0 to 9). Only a leading minus is taken ("-3" passes,
// "+3" does not). Blanks, fractions and a hex prefix are refused, and so is a word too long for 64
// bits, which is not wrapped around.
TEST(WholeNumbers, OnlyTheWholeWordInRange)
{
    struct Case {
        const char *word;
        int64_t min, max;
        bool good;
        int64_t value;
    };
    const Case cases[] = {
        { "0", 0, 9, true, 0 },
        { "9", 0, 9, true, 9 },
        { "10", 0, 9, false, 0 },
        { "-1", 0, 9, false, 0 },
        { "-3", -5, 5, true, -3 },
        { "", 0, 9, false, 0 },
        { "1.5", 0, 9, false, 0 },
        { "3 ", 0, 9, false, 0 },
        { "+3", 0, 9, false, 0 },
        { "abc", 0, 9, false, 0 },
        { "0x1", 0, 99, false, 0 },
        { "4294967295", 0, 4294967295, true, 4294967295 },
        { "4294967296", 0, 4294967295, false, 0 },
        { "99999999999999999999", 0, 9, false, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        // Starts at a value no case expects, so a parse that reports success without storing its
        // number fails the comparison.
        int64_t value = -99;
        EXPECT_EQ(ParseWholeNumber(c.word, c.min, c.max, value), c.good);
        // On a refusal the value is not checked, because what the parser leaves there is not held
        // to anything.
        if (c.good) {
            EXPECT_EQ(value, c.value);
        }
    }
}

// The fields ParseWords binds to the command line. onlyGiven tells an absent --only from a given
// one, since only stays 0 when the option is left out.
struct Parsed {
    bool each = false;
    int64_t only = 0;
    bool onlyGiven = false;
    std::vector<std::string> files;
    std::string out;
    std::vector<std::string> rest;
};

// Parses words as a small tool would; ends the process on help or error.
Parsed ParseWords(std::vector<std::string> words)
{
    static Parsed parsed;
    // The object is static and bound afresh on each call, so it is reset first; without that, one
    // case's flags and lists would carry into the next.
    parsed = Parsed();
    // "tool" heads every message the parser prints. The usage text follows each error and answers
    // help, as the death tests below match.
    CommandLine line("tool", "usage: tool [--each] [--only N] [--real FILE]... OUT [REST...]\n\nDoes nothing.\n");
    line.Flag("--each", parsed.each);
    // Both bounds are inclusive: 4 and 63 pass, and 3 is refused with the range named in the
    // message.
    line.Number("--only", 4, 63, parsed.only, &parsed.onlyGiven);
    line.Texts("--real", parsed.files);
    line.Argument("OUT", parsed.out);
    // Words after OUT that are not options are gathered in REST.
    line.RemainingArguments("REST", parsed.rest, 0);
    // A real argv starts with the program's name, which Parse skips, so that name is put in front.
    words.insert(words.begin(), "tool");
    std::vector<char *> argv;
    // data() gives a writable pointer into each string. words lives until the return, so the
    // pointers stay valid through Parse.
    for (std::string &word : words) argv.push_back(word.data());
    // Parse either fills parsed or ends the process, on help or on a usage error, which is why the
    // death tests call ParseWords inside EXPECT_EXIT.
    line.Parse(static_cast<int>(argv.size()), argv.data());
    return parsed;
}

TEST(CommandLineParsing, TakesOptionsAndArgumentsInAnyOrder)
{
    // Covers the --only=N form, --real taking the next word even when it starts with a dash
    // ("-b"), words after OUT going to REST, and "--" ending the options so that "-y" is a REST
    // word and not an unknown option.
    const Parsed p = ParseWords({ "--real", "a", "out.txt", "--only=12", "--each", "--real", "-b", "x", "--", "-y" });
    EXPECT_TRUE(p.each);
    EXPECT_TRUE(p.onlyGiven);
    EXPECT_EQ(p.only, 12);
    EXPECT_EQ(p.files, (std::vector<std::string>{ "a", "-b" }));
    EXPECT_EQ(p.out, "out.txt");
    EXPECT_EQ(p.rest, (std::vector<std::string>{ "x", "-y" }));
}

TEST(CommandLineParsing, HelpPrintsTheUsageAndEndsWell)
{
    for (const char *help : { "--help", "-h" }) {
        SCOPED_TRACE(help);
        // The usage text goes to standard output; it is captured and thrown away on the next line
        // only to keep it out of the test log.
        testing::internal::CaptureStdout();
        // The help word comes after a bad value for --only and still wins: the exit is 0 and
        // standard error stays empty, so help is looked for before any value is judged.
        EXPECT_EXIT(ParseWords({ "--only", "bad", help }), testing::ExitedWithCode(0), "^$");
        testing::internal::GetCapturedStdout();
    }
}

TEST(CommandLineParsing, UsageErrorsNameTheWordAndEndWithTwo)
{
    struct Case {
        std::vector<std::string> words;
        const char *message;
    };
    // Each message is matched from the start of standard error. The longer ones also check that
    // the usage's first line follows the reason. The cases are: nothing given, an unknown option,
    // an option left without its value at the end, a value out of range, a value that is no whole
    // number, and a value given to a flag.
    const Case cases[] = {
        { {}, "tool: missing OUT\nusage: tool" },
        { { "--fast", "o" }, "tool: unknown option '--fast'\nusage: tool" },
        { { "o", "--only" }, "tool: --only needs N\nusage: tool" },
        { { "o", "--only", "3" }, "tool: --only takes a whole number from 4 to 63, not '3'\nusage: tool" },
        { { "o", "--only", "1.5" }, "tool: --only takes a whole number from 4 to 63, not '1.5'\n" },
        { { "o", "--each=1" }, "tool: --each takes no value\n" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EXIT(ParseWords(c.words), testing::ExitedWithCode(EXIT_USAGE), std::string("^") + c.message);
    }
}

// A tool refusing its output as given against its input as given: ends the
// process, with 0 when nothing is refused.
void RefuseShared(const std::string &out, const std::string &in)
{
    CommandLine line("tool", "usage: tool --in FILE --out FILE\n");
    // The first list holds the outputs and the second the inputs, each as an option name with its
    // paths. The call returns when no output is an input and no two outputs are one file.
    line.RefuseSharedFiles({ { "--out", { out } } }, { { "--in", { in } } });
    // Reached only when nothing is refused, so the death test sees an exit of 0 with empty
    // standard error.
    std::exit(0);
}

// text as a regular expression that matches it alone, for a death test's
// message that names a path.
std::string Literally(const std::string &text)
{
    std::string pattern;
    for (char c : text) {
        // Death-test messages are matched as regular expressions, and paths hold dots, as "/./a"
        // does. Each special character gets a backslash, so "a.b" becomes "a\.b" and matches only
        // itself.
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) pattern += '\\';
        pattern += c;
    }
    return pattern;
}

TEST(CommandLineParsing, AnOutputThatIsAnInputIsAUsageError)
{
    const std::string dir = Runs() + "/shared";
    // A fresh folder, so a is the only file in it.
    ASSERT_EQ(SystemWithin("rm -rf " + ShellQuote(dir) + " && mkdir -p " + ShellQuote(dir)), 0);
    Put(dir + "/a", "a");
    // "/./a" names the input another way. The refusal still catches it and names both files as
    // they were given.
    EXPECT_EXIT(RefuseShared(dir + "/./a", dir + "/a"), testing::ExitedWithCode(EXIT_USAGE),
                "^" + Literally("tool: --out " + dir + "/./a would overwrite the input --in " + dir + "/a\n") +
                    "usage: tool --in FILE");
    // A different file passes, even in the same folder.
    EXPECT_EXIT(RefuseShared(dir + "/b", dir + "/a"), testing::ExitedWithCode(0), "^$");
    CommandLine line("tool", "usage: tool\n");
    // Two outputs and no inputs: "../shared/a" leads back to the same file, and the message calls
    // them the same file rather than an overwrite.
    EXPECT_EXIT(line.RefuseSharedFiles({ { "--out", { dir + "/a" } }, { "--fitted", { dir + "/../shared/a" } } }, {}),
                testing::ExitedWithCode(EXIT_USAGE),
                "^" + Literally("tool: --out " + dir + "/a and --fitted " + dir + "/../shared/a are the same file\n"));
}

TEST(ToolFiles, SameFileKnowsAFileByAnyName)
{
    const std::string dir = Runs() + "/same";
    ASSERT_EQ(SystemWithin("rm -rf " + ShellQuote(dir) + " && mkdir -p " + ShellQuote(dir + "/sub")), 0);
    Put(dir + "/a", "a");
    Put(dir + "/b", "a");
    ASSERT_EQ(symlink("a", (dir + "/link").c_str()), 0);
    ASSERT_EQ(symlink("sub", (dir + "/folder_link").c_str()), 0);
    ASSERT_EQ(symlink("gone", (dir + "/dangling").c_str()), 0);
    ASSERT_EQ(link((dir + "/a").c_str(), (dir + "/hard").c_str()), 0);
    struct Case {
        std::string a, b;
        bool same;
    };
    // Missing files are compared by where their names lead. A folder link and ".." are resolved,
    // and a dangling link counts as the name it points to. So "dangling" and "gone" are one file
    // though neither exists, while "none" and "gone" are not.
    const Case cases[] = {
        { dir + "/a", dir + "/a", true },
        { dir + "/a", dir + "/./sub/../a", true },
        { dir + "/link", dir + "/a", true },
        { dir + "/hard", dir + "/a", true },
        { dir + "/a", dir + "/b", false },   // the same content is another file
        { dir + "/none", dir + "/sub/../none", true },
        { dir + "/folder_link/none", dir + "/sub/none", true },
        { dir + "/dangling", dir + "/gone", true },
        { dir + "/none", dir + "/gone", false },
        { dir + "/none", dir + "/a", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.a + " " + c.b);
        EXPECT_EQ(SameFile(c.a, c.b), c.same);
        // Each pair is checked both ways, because the answer must not depend on the order.
        EXPECT_EQ(SameFile(c.b, c.a), c.same);
    }
}

TEST(ToolFiles, SeveralOutputsArePutInPlaceTogether)
{
    const std::string dir = Runs() + "/together";
    ASSERT_EQ(SystemWithin("rm -rf " + ShellQuote(dir) + " && mkdir -p " + ShellQuote(dir + "/folder")), 0);
    const std::string first = dir + "/first", second = dir + "/second";
    Put(first, "old\n");
    // The mode set here must survive the later commit, as the last checks show.
    ASSERT_EQ(chmod(first.c_str(), 0640), 0);
    std::string error;
    // The second failing, on a full device or on a folder, leaves the first as it was.
    for (const std::string &failing : { std::string("/dev/full"), dir + "/folder" }) {
        SCOPED_TRACE(failing);
        {
            OutputSet outputs;
            ASSERT_TRUE(outputs.Add(first, "new\n", error)) << error;
            EXPECT_FALSE(outputs.Add(failing, "new\n", error));
            EXPECT_EQ(error, "cannot write " + failing + ": " +
                                 (failing == "/dev/full" ? "No space left on device" : "it is a folder"));
        }
        EXPECT_EQ(ReadAll(first), "old\n");
        // Two entries, first and folder; a temporary file left behind would make three.
        EXPECT_EQ(SystemWithin("test $(ls -A " + ShellQuote(dir) + " | wc -l) -eq 2"), 0)
            << "nothing left beside the outputs";
    }
    OutputSet outputs;
    ASSERT_TRUE(outputs.Add(first, "first\n", error)) << error;
    ASSERT_TRUE(outputs.Add(second, "second\n", error)) << error;
    // Add only prepares the outputs. Until Commit, neither is in place and second does not exist
    // yet.
    EXPECT_EQ(ReadAll(first), "old\n") << "nothing in place before the commit";
    EXPECT_NE(access(second.c_str(), F_OK), 0);
    ASSERT_TRUE(outputs.Commit(error)) << error;
    EXPECT_EQ(ReadAll(first), "first\n");
    EXPECT_EQ(ReadAll(second), "second\n");
    EXPECT_EQ(ModeOf(first), 0640u);
    // first, second and folder: no temporary file remains after a commit.
    EXPECT_EQ(SystemWithin("test $(ls -A " + ShellQuote(dir) + " | wc -l) -eq 3"), 0);
}

// ---- The scripts' side: tools/common/script_arguments.sh -----------------

// Runs a bash script that has sourced script_arguments.sh (and defined the
// usage it needs) in dir; its status, standard output to out, error to err.
int RunScriptCode(const std::string &dir, const std::string &code, const std::string &environment, std::string &out,
                  std::string &err)
{
    // script_arguments.sh calls usage on a refusal, so usage is defined before sourcing. The
    // expected errors end with "usage: t" alone, which shows that only the first line of usage is
    // printed there.
    const std::string script =
        "usage() { echo 'usage: t'; echo; echo 'More.'; }; source " + ShellQuote(SCRIPT_ARGUMENTS) + "; " + code;
    // environment holds env words such as N='08' or -u N, so each case sets or removes the
    // variable for the script alone. timeout stops a script that hangs.
    const int status = SystemWithin("cd " + ShellQuote(dir) + " && env " + environment + " timeout 60 bash -c " +
                                    ShellQuote(script) + " > out.txt 2> err.txt");
    out = ReadAll(dir + "/out.txt");
    err = ReadAll(dir + "/err.txt");
    // -1 when the shell was ended by a signal, so it never matches an expected status.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct NumberCase {
    const char *value;   // N's value; null for N not set
    int min, max;
    int status;
    const char *said;   // standard output on 0, the refusal's line on 2
};

// gtest prints this in failure output in place of the raw bytes, for example "N='08' in 1 to 256".
void PrintTo(const NumberCase &c, std::ostream *out)
{
    *out << "N=" << (c.value ? "'" + std::string(c.value) + "'" : "unset") << " in " << c.min << " to " << c.max;
}

class ScriptNumbers : public ::testing::TestWithParam<NumberCase> {};

// A number is checked once and then used as that decimal number: the
// variable holds it without its zeros for the script and what it starts.
TEST_P(ScriptNumbers, AreCheckedInTheirRangeAndUsedAsDecimal)
{
    const NumberCase &c = GetParam();
    // A folder of each case's own, as ctest runs them at once.
    const std::string dir = Runs() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // mkdir -p makes any missing parents and leaves an existing folder alone; out.txt and err.txt
    // are overwritten on each run.
    ASSERT_EQ(SystemWithin("mkdir -p " + ShellQuote(dir)), 0);
    std::string out, err;
    // Once require_numbers passes, the first echo shows N as stored and as arithmetic reads it,
    // and the child bash shows what a started program receives, so N must also be exported. "08"
    // must print "8 8" and "8": left as 08, bash arithmetic would refuse it as octal, and "010"
    // would count as 8.
    const int status = RunScriptCode(dir,
                                     "require_numbers t " + std::to_string(c.min) + " " + std::to_string(c.max) +
                                         " N; echo \"${N-unset} $((N + 0))\"; bash -c 'echo \"${N-unset}\"'",
                                     c.value ? "N=" + ShellQuote(c.value) : "-u N", out, err);
    EXPECT_EQ(status, c.status);
    if (c.status == 0) {
        EXPECT_EQ(out, c.said);
        EXPECT_EQ(err, "");
    } else {
        EXPECT_EQ(out, "");
        EXPECT_EQ(err, std::string(c.said) + "usage: t\n");
    }
}

// "0300" is refused although, read as octal, it would be 192 and in range. The unset case passes
// and stays unset. Numbers of 11 and 20 digits both fail without wrapping.
INSTANTIATE_TEST_SUITE_P(
    Words, ScriptNumbers,
    ::testing::Values(
        NumberCase{ "8", 1, 256, 0, "8 8\n8\n" }, NumberCase{ "08", 1, 256, 0, "8 8\n8\n" },
        NumberCase{ "010", 1, 61, 0, "10 10\n10\n" }, NumberCase{ "000000000000000000007", 1, 9, 0, "7 7\n7\n" },
        NumberCase{ "0", 0, 1, 0, "0 0\n0\n" }, NumberCase{ nullptr, 1, 9, 0, "unset 0\nunset\n" },
        NumberCase{ "2147483639", 0, 2147483639, 0, "2147483639 2147483639\n2147483639\n" },
        NumberCase{ "0300", 1, 256, 2, "t: N='0300' is not a whole number from 1 to 256\n" },
        NumberCase{ "0", 1, 256, 2, "t: N='0' is not a whole number from 1 to 256\n" },
        NumberCase{ "2147483640", 0, 2147483639, 2, "t: N='2147483640' is not a whole number from 0 to 2147483639\n" },
        NumberCase{ "99999999999", 1, 256, 2, "t: N='99999999999' is not a whole number from 1 to 256\n" },
        NumberCase{ "99999999999999999999", 1, 256, 2,
                    "t: N='99999999999999999999' is not a whole number from 1 to 256\n" },
        NumberCase{ "", 1, 9, 2, "t: N='' is not a whole number from 1 to 9\n" },
        NumberCase{ "1.5", 1, 9, 2, "t: N='1.5' is not a whole number from 1 to 9\n" },
        NumberCase{ "-1", 0, 9, 2, "t: N='-1' is not a whole number from 0 to 9\n" },
        NumberCase{ "+3", 0, 9, 2, "t: N='+3' is not a whole number from 0 to 9\n" },
        NumberCase{ " 3", 0, 9, 2, "t: N=' 3' is not a whole number from 0 to 9\n" },
        NumberCase{ "0x1", 0, 9, 2, "t: N='0x1' is not a whole number from 0 to 9\n" }));

TEST(ScriptFiles, AnOutputThatIsAnInputIsRefusedByAnyName)
{
    const std::string dir = Runs() + "/script_distinct";
    ASSERT_EQ(SystemWithin("rm -rf " + ShellQuote(dir) + " && mkdir -p " + ShellQuote(dir)), 0);
    Put(dir + "/a", "a");
    Put(dir + "/b", "a");
    ASSERT_EQ(symlink("a", (dir + "/link").c_str()), 0);
    struct Case {
        const char *files;     // require_distinct's words after NAME
        const char *refusal;   // null when none
    };
    // Outputs come before "--" and inputs after it. link resolves to a, and a missing "none"
    // matches "./none". An input that does not exist ("IN x") clashes with nothing. Two outputs
    // that are one file are refused even when they match no input.
    const Case cases[] = {
        { "OUT ./a -- IN a", "t: OUT ./a would overwrite the input IN a\n" },
        { "OUT link -- IN x IN a", "t: OUT link would overwrite the input IN a\n" },
        { "OUT none -- IN ./none", "t: OUT none would overwrite the input IN ./none\n" },
        { "ONE x TWO ./x -- IN a", "t: ONE x and TWO ./x are the same file\n" },
        { "OUT b -- IN a", nullptr },
        { "ONE x TWO y -- IN a IN b", nullptr },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.files);
        std::string out, err;
        // "echo passed" runs only when require_distinct returned, so "passed" on standard output
        // shows that no refusal ended the script.
        const int status =
            RunScriptCode(dir, std::string("require_distinct t ") + c.files + "; echo passed", "", out, err);
        // A refusal ends with 2 and prints its reason followed by the first line of usage.
        EXPECT_EQ(status, c.refusal ? 2 : 0);
        EXPECT_EQ(err, c.refusal ? std::string(c.refusal) + "usage: t\n" : "");
        EXPECT_EQ(out, c.refusal ? "" : "passed\n");
    }
}

TEST(ScriptFiles, SeveralOutputsArePutInPlaceTogether)
{
    const std::string dir = Runs() + "/script_together";
    ASSERT_EQ(SystemWithin("rm -rf " + ShellQuote(dir) + " && mkdir -p " + ShellQuote(dir + "/made")), 0);
    Put(dir + "/made/one", "one\n");
    Put(dir + "/made/two", "two\n");
    Put(dir + "/first", "old\n");
    ASSERT_EQ(chmod((dir + "/first").c_str(), 0640), 0);
    Put(dir + "/target", "old target\n");
    ASSERT_EQ(chmod((dir + "/target").c_str(), 0600), 0);
    // second is a link to target, whose mode 0600 must survive writing through the link.
    ASSERT_EQ(symlink("target", (dir + "/second").c_str()), 0);
    std::string out, err;
    // The second failing leaves the first as it was, and nothing beside it.
    EXPECT_EQ(RunScriptCode(dir, "replace_together t made/one first made/two /dev/full", "", out, err), 1);
    EXPECT_EQ(err, "t: cannot write /dev/full: No space left on device\n");
    EXPECT_EQ(ReadAll(dir + "/first"), "old\n");
    // Six entries. A temporary copy of first, or any half-written file, would raise the count.
    EXPECT_EQ(SystemWithin("test $(ls -A " + ShellQuote(dir) + " | wc -l) -eq 6"), 0)
        << "only made, first, target, second, out.txt and err.txt";

    // Three pairs: first is replaced, second is written through its link into target, and fresh is
    // made because it did not exist. made/one serves as the source twice.
    EXPECT_EQ(RunScriptCode(dir, "replace_together t made/one first made/two second made/one fresh", "", out, err), 0)
        << err;
    EXPECT_EQ(err, "");
    EXPECT_EQ(ReadAll(dir + "/first"), "one\n");
    EXPECT_EQ(ReadAll(dir + "/target"), "two\n") << "a link has its target replaced";
    EXPECT_EQ(ReadAll(dir + "/fresh"), "one\n");
    EXPECT_EQ(ModeOf(dir + "/first"), 0640u);
    // fresh must take the mode that open gives under the current umask.
    ExpectModesKept(dir + "/second", dir + "/target", 0600, dir + "/fresh");
}

TEST(ToolFiles, AFolderOrAMissingFileIsNoInput)
{
    const std::string dir = Runs() + "/read";
    ASSERT_EQ(SystemWithin("rm -rf " + ShellQuote(dir) + " && mkdir -p " + ShellQuote(dir + "/folder")), 0);
    Put(dir + "/empty", "");
    // content starts as "old", so the empty file's case shows that a read sets it to "".
    std::string content = "old", error;
    // A folder is refused with a message of its own, not the system's error text.
    EXPECT_FALSE(ReadWholeFile(dir + "/folder", content, error));
    EXPECT_EQ(error, "cannot read " + dir + "/folder: it is a folder");
    EXPECT_FALSE(ReadWholeFile(dir + "/none", content, error));
    EXPECT_EQ(error, "cannot read " + dir + "/none: No such file or directory");
    // An empty file counts as a successful read, not a missing one.
    EXPECT_TRUE(ReadWholeFile(dir + "/empty", content, error));
    EXPECT_EQ(content, "");
}

TEST(ToolFiles, AFailedReplacementLeavesTheOldFile)
{
    const std::string dir = Runs() + "/replace";
    ASSERT_EQ(SystemWithin("rm -rf " + ShellQuote(dir) + " && mkdir -p " + ShellQuote(dir + "/folder")), 0);
    Put(dir + "/old", "old content\n");
    // A link to the full device: opening through it succeeds and writing fails.
    ASSERT_EQ(symlink("/dev/full", (dir + "/full").c_str()), 0);
    std::string error;
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        { dir + "/folder", "it is a folder" },
        { dir + "/full", "No space left on device" },
        { "/dev/full", "No space left on device" },
        { dir + "/no/such", "No such file or directory" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        // CheckReplaceable judges before any work whether a path can be written. It accepts both
        // full-device paths, which fail only when written, and refuses the folder and the path
        // whose folder does not exist.
        EXPECT_TRUE(CheckReplaceable(c.path, error) == (c.reason == "No space left on device")) << error;
        // ReplaceFile then fails on all four paths, with the same message form whether the refusal
        // comes early or from the write.
        EXPECT_FALSE(ReplaceFile(c.path, "new\n", error));
        EXPECT_EQ(error, "cannot write " + c.path + ": " + c.reason);
    }
    struct stat info;
    // The failed write through the link left a link, not a regular file in its place.
    EXPECT_EQ(lstat((dir + "/full").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link stays a link";
    EXPECT_EQ(ReadAll(dir + "/old"), "old content\n");
    // Nothing half-written is left beside the outputs.
    EXPECT_EQ(SystemWithin("test -z \"$(ls -A " + ShellQuote(dir + "/folder") + ")\""), 0);
    // Only folder, old and full.
    EXPECT_EQ(SystemWithin("test $(ls -A " + ShellQuote(dir) + " | wc -l) -eq 3"), 0);
}

TEST(ToolFiles, AReplacementKeepsTheFilesModeAndItsLinks)
{
    const std::string dir = Runs() + "/modes";
    ASSERT_EQ(SystemWithin("rm -rf " + ShellQuote(dir) + " && mkdir -p " + ShellQuote(dir)), 0);
    Put(dir + "/script", "old");
    ASSERT_EQ(chmod((dir + "/script").c_str(), 0750), 0);
    ASSERT_EQ(symlink("script", (dir + "/link").c_str()), 0);
    std::string error;
    // Replacing through the link writes into script, which must keep 0750, and the link stays a
    // link.
    ASSERT_TRUE(ReplaceFile(dir + "/link", "new", error)) << error;
    // A path with no file yet is made.
    ASSERT_TRUE(ReplaceFile(dir + "/fresh", "fresh", error)) << error;
    EXPECT_EQ(ReadAll(dir + "/script"), "new");
    EXPECT_EQ(ReadAll(dir + "/fresh"), "fresh");
    ExpectModesKept(dir + "/link", dir + "/script", 0750, dir + "/fresh");
}

}   // namespace
