// The tools' shared command line and file handling: what every tool's
// answers to a bad word, a folder and a full disk rest on.
#include <gtest/gtest.h>
#include <sys/stat.h>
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

std::string Runs() { return TOOL_COMMON_RUNS; }

void Put(const std::string &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }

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
        int64_t value = -99;
        EXPECT_EQ(ParseWholeNumber(c.word, c.min, c.max, value), c.good);
        if (c.good) {
            EXPECT_EQ(value, c.value);
        }
    }
}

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
    parsed = Parsed();
    CommandLine line("tool", "usage: tool [--each] [--only N] [--real FILE]... OUT [REST...]\n\nDoes nothing.\n");
    line.Flag("--each", parsed.each);
    line.Number("--only", 4, 63, parsed.only, &parsed.onlyGiven);
    line.Texts("--real", parsed.files);
    line.Argument("OUT", parsed.out);
    line.RemainingArguments("REST", parsed.rest, 0);
    words.insert(words.begin(), "tool");
    std::vector<char *> argv;
    for (std::string &word : words) argv.push_back(word.data());
    line.Parse(static_cast<int>(argv.size()), argv.data());
    return parsed;
}

TEST(CommandLineParsing, TakesOptionsAndArgumentsInAnyOrder)
{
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
        testing::internal::CaptureStdout();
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

TEST(ToolFiles, AFolderOrAMissingFileIsNoInput)
{
    const std::string dir = Runs() + "/read";
    ASSERT_EQ(SystemWithin("rm -rf " + ShellQuote(dir) + " && mkdir -p " + ShellQuote(dir + "/folder")), 0);
    Put(dir + "/empty", "");
    std::string content = "old", error;
    EXPECT_FALSE(ReadWholeFile(dir + "/folder", content, error));
    EXPECT_EQ(error, "cannot read " + dir + "/folder: it is a folder");
    EXPECT_FALSE(ReadWholeFile(dir + "/none", content, error));
    EXPECT_EQ(error, "cannot read " + dir + "/none: No such file or directory");
    EXPECT_TRUE(ReadWholeFile(dir + "/empty", content, error));
    EXPECT_EQ(content, "");
}

TEST(ToolFiles, AFailedReplacementLeavesTheOldFile)
{
    const std::string dir = Runs() + "/replace";
    ASSERT_EQ(SystemWithin("rm -rf " + ShellQuote(dir) + " && mkdir -p " + ShellQuote(dir + "/folder")), 0);
    Put(dir + "/old", "old content\n");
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
        EXPECT_TRUE(CheckReplaceable(c.path, error) == (c.reason == "No space left on device")) << error;
        EXPECT_FALSE(ReplaceFile(c.path, "new\n", error));
        EXPECT_EQ(error, "cannot write " + c.path + ": " + c.reason);
    }
    struct stat info;
    EXPECT_EQ(lstat((dir + "/full").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link stays a link";
    EXPECT_EQ(ReadAll(dir + "/old"), "old content\n");
    // Nothing half-written is left beside the outputs.
    EXPECT_EQ(SystemWithin("test -z \"$(ls -A " + ShellQuote(dir + "/folder") + ")\""), 0);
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
    ASSERT_TRUE(ReplaceFile(dir + "/link", "new", error)) << error;
    ASSERT_TRUE(ReplaceFile(dir + "/fresh", "fresh", error)) << error;
    EXPECT_EQ(ReadAll(dir + "/script"), "new");
    EXPECT_EQ(ReadAll(dir + "/fresh"), "fresh");
    struct stat info;
    ASSERT_EQ(lstat((dir + "/link").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(stat((dir + "/script").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0750u);
    const mode_t mask = umask(0);
    umask(mask);
    ASSERT_EQ(stat((dir + "/fresh").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0666u & ~mask);
}

}   // namespace
