// The scripted converter program run whole in a folder of its own: the
// joseki.txt it reads, the josekiconvert.dat and ErrorLog.txt it writes,
// what it shows, its key waits and its exit status.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "command_limit.h"
#include "kit.h"
#include "kit_script.h"
#include "program_run_support.h"
#include "shell_quote.h"

namespace {

namespace fs = std::filesystem;

// Each script line is "time event code". Here one key goes down at 500 and comes up at 600.
const char *const PRESS_KEY = "500 key_down 57\n600 key_up 57\n";
// The tests that use this script expect only one key wait, so the second press is never waited
// for.
const char *const PRESS_TWO_KEYS = "500 key_down 57\n600 key_up 57\n1500 key_down 28\n1600 key_up 28\n";

const char *const SUCCESS_TEXT = "変換は正常に終了しました。";
const char *const ERROR_TEXT = "エラーが発生した可能性があります。ErrorLog.txtを確認してください";
const char *const READ_LIMIT_TEXT = "99999行より後は変換されていません。ErrorLog.txtを確認してください";

// A run that hangs is cut off, and fails, after this long.
constexpr int RUN_LIMIT_SECONDS = 120;

// Expected outputs are read whole from the test data folder and compared byte for byte.
std::string Fixture(const std::string &name) { return ReadWholeFile((fs::path(BOOKMILL_DATA) / name).string()); }

// Because joseki is the first member, a brace list such as { std::string() } sets only the book
// text and leaves the defaults for the rest.
struct RunSetup {
    std::optional<std::string> joseki;   // nullopt: no joseki.txt
    std::string script = PRESS_KEY;
    uint32_t seed = 1;
    std::vector<std::pair<std::string, std::string>> files = {};   // left from an earlier run
    std::vector<std::string> folders = {};                         // outputs in the way as folders
    std::vector<std::string> fifos = {};                           // FIFOs with no writer
    std::vector<std::pair<std::string, std::string>> links = {};   // name, where it leads
    std::vector<std::pair<std::string, fs::perms>> modes = {};     // given to the files above
    bool readOnly = false;                                         // the folder, during the run
};

// The status stays -1 unless the scripted run gives one.
struct BookmillRun {
    int status = -1;
    std::vector<RecordEntry> record;
    std::optional<std::string> book;   // josekiconvert.dat, if there is such a file
    std::optional<std::string> log;    // ErrorLog.txt
};

// The standard is_regular_file follows links, so a link to a regular file counts as present. A
// folder, a FIFO or a missing name gives nullopt.
std::optional<std::string> FileIn(const fs::path &dir, const char *name)
{
    if (!fs::is_regular_file(dir / name)) return std::nullopt;
    return ReadWholeFile((dir / name).string());
}

// Everything under the named folder is removed first, so a rerun under the same name starts empty.
// The setup is made in this order: folders, files, modes, FIFOs and then links. Folders must come
// before files so that "kept/..." files have a place to go, and modes must come after the files
// they apply to.
BookmillRun RunBookmill(const std::string &name, const RunSetup &setup)
{
    const fs::path dir = fs::path(BOOKMILL_RUNS) / "program" / name;
    const fs::path run = dir / "run";
    fs::remove_all(dir);
    fs::create_directories(run);
    if (setup.joseki) std::ofstream(run / "joseki.txt", std::ios::binary) << *setup.joseki;
    for (const std::string &folder : setup.folders) fs::create_directory(run / folder);
    for (const auto &file : setup.files) {
        std::ofstream out(run / file.first, std::ios::binary);
        out << file.second;
        EXPECT_TRUE(out.good()) << "cannot make " << file.first;
    }
    for (const auto &mode : setup.modes) fs::permissions(run / mode.first, mode.second);
    for (const std::string &fifo : setup.fifos) EXPECT_EQ(mkfifo((run / fifo).c_str(), 0644), 0) << fifo;
    for (const auto &link : setup.links) fs::create_symlink(link.second, run / link.first);

    // Write permission on the folder is removed only for the duration of the run. It is given back
    // afterwards so that a later remove_all can delete the folder's entries.
    if (setup.readOnly) fs::permissions(run, fs::perms::owner_write, fs::perm_options::remove);
    const ScriptedRun scripted = RunScripted(BOOKMILL_SCRIPTED, run.string(), dir.string(), setup.script,
                                             std::to_string(setup.seed), RUN_LIMIT_SECONDS);
    if (setup.readOnly) fs::permissions(run, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(scripted.recorded) << name;
    BookmillRun outcome;
    outcome.status = scripted.status;
    outcome.record = scripted.record;
    outcome.book = FileIn(run, "josekiconvert.dat");
    outcome.log = FileIn(run, "ErrorLog.txt");
    return outcome;
}

// This keeps the recorded entries of one kind in their recorded order.
std::vector<RecordEntry> Entries(const BookmillRun &run, RecordKind kind)
{
    std::vector<RecordEntry> found;
    for (const RecordEntry &e : run.record) {
        if (e.kind == kind) found.push_back(e);
    }
    return found;
}

// Each entry is one wait for a key, with its recorded value; a closed window is recorded as -1.
std::vector<int> KeyWaits(const BookmillRun &run)
{
    std::vector<int> results;
    for (const RecordEntry &e : Entries(run, RecordKind::WaitForKey)) results.push_back(e.value);
    return results;
}

// The one text the run showed at the end, where reports and errors stand.
void ExpectShown(const BookmillRun &run, const std::string &text, int x, int y, unsigned int colour)
{
    // Exactly one text entry is allowed over the whole run, so any earlier line drawn before the
    // report makes this fail.
    const std::vector<RecordEntry> texts = Entries(run, RecordKind::Text);
    ASSERT_EQ(texts.size(), 1u) << "one line of text at a time";
    EXPECT_EQ(texts[0].text, text);
    EXPECT_EQ(texts[0].x, x);
    EXPECT_EQ(texts[0].y, y);
    EXPECT_EQ(texts[0].colour, colour);
}

// Reports (success, errors listed, read limit) stand at (40, 30) in this colour.
void ExpectReport(const BookmillRun &run, const std::string &text)
{
    ExpectShown(run, text, 40, 30, MakeColour(125, 155, 155));
}

// Failures to open end with status 1, show the error at (20, 20) in a colour of their own, and
// wait for one key.
void ExpectOpenFailure(const BookmillRun &run, const std::string &file)
{
    EXPECT_EQ(run.status, 1);
    ExpectShown(run, " Error 0001 : Can not open '" + file + "'", 20, 20, MakeColour(25, 255, 255));
    EXPECT_EQ(KeyWaits(run), std::vector<int>{ KEY_CODE_SPACE });
}

// The text is split after each CR LF and the CR LF is kept on each line. A tail without a line end
// fails the check and is dropped. Sorting makes the shuffled order of the book irrelevant; for
// example "b\r\na\r\n" gives "a\r\n", "b\r\n".
std::vector<std::string> SortedLines(const std::string &text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end + 2 - start));
    }
    EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The legend of the error form, up to its closing blank line, and the
// listed lines in the order of their line numbers.
struct LogParts {
    std::string legend;
    std::vector<std::string> lines;
};

// The header ends at the first blank line and the legend ends at the second. Everything after the
// legend is taken as the listed lines.
LogParts SplitLog(const std::string &log)
{
    const size_t header = log.find("\r\n\r\n");
    const size_t legend = header == std::string::npos ? header : log.find("\r\n\r\n", header + 4);
    EXPECT_NE(legend, std::string::npos) << "the error form";
    // Without a second blank line, the whole log stands as the legend and no lines are listed, so
    // the comparison still reports the difference.
    if (legend == std::string::npos) return { log, {} };
    LogParts parts{ log.substr(0, legend + 4), SortedLines(log.substr(legend + 4)) };
    // A sort by text alone would put " 10…" before " 3…", because '1' sorts before '3'. atoi skips
    // the leading blank and stops at the first byte that is not a digit, so lines are ordered by
    // their number. The stable sort keeps the text order among lines with the same number.
    std::stable_sort(parts.lines.begin(), parts.lines.end(), [](const std::string &a, const std::string &b) {
        return std::atoi(a.c_str()) < std::atoi(b.c_str());
    });
    return parts;
}

// A listed line of the error form in Shift_JIS: " N行目：  CODE \r\n".
std::string ListedLine(int line, const std::string &code)
{
    // The bytes between the number and the code are the Shift_JIS form shown in the comment above.
    return " " + std::to_string(line) + "\x8ds\x96\xda\x81\x46  " + code + " \r\n";
}

// The legend's 他, in the code's place for a line left out without a number.
const char *const OTHER_CODE = "\x91\xbc";

// Only the legend and the numerically ordered lines are compared. The order in which the program
// listed them does not matter.
void ExpectLogMatches(const BookmillRun &run, const std::string &fixture)
{
    ASSERT_TRUE(run.log.has_value());
    const LogParts got = SplitLog(*run.log), want = SplitLog(Fixture(fixture));
    EXPECT_EQ(got.legend, want.legend);
    EXPECT_EQ(got.lines, want.lines);
}

// An empty joseki.txt still goes through the whole run. The first record sets RunWhileInactive to
// 0, then the settings give the title, a 640 by 100 size and useKey 1. The run ends with one key
// wait and the End entry.
TEST(BookmillProgram, EmptyBookTextOpensItsWindowAndReportsSuccess)
{
    const BookmillRun run = RunBookmill("empty", { std::string() });
    EXPECT_EQ(run.status, 0);
    ASSERT_GE(run.record.size(), 2u);
    EXPECT_EQ(run.record[0].kind, RecordKind::RunWhileInactive);
    EXPECT_EQ(run.record[0].value, 0);
    EXPECT_EQ(run.record[1].kind, RecordKind::Settings);
    EXPECT_EQ(run.record[1].text, "Torvane 定石データコンバーター");
    EXPECT_EQ(run.record[1].x, 640);
    EXPECT_EQ(run.record[1].y, 100);
    EXPECT_EQ(run.record[1].useKey, 1) << "windowed";
    // An empty string, not nullopt: the book file exists even with no lines in it.
    EXPECT_EQ(run.book, std::string()) << "created empty";
    EXPECT_EQ(run.log, Fixture("success.txt"));
    ExpectReport(run, SUCCESS_TEXT);
    EXPECT_EQ(KeyWaits(run), std::vector<int>{ KEY_CODE_SPACE });
    EXPECT_EQ(run.record.back().kind, RecordKind::End);
}

TEST(BookmillProgram, OneReadIsWrittenAsItsLine)
{
    const BookmillRun run = RunBookmill("one_read", { std::string("f4 f5d6c3d3 c4\r\n") });
    EXPECT_EQ(run.status, 0);
    // A book line is the reply followed by the six history words, separated by blanks and ended
    // with CR LF.
    EXPECT_EQ(run.book, std::string("64 65463343 34 0 0 0 0\r\n"));
    EXPECT_EQ(run.log, Fixture("success.txt"));
    ExpectReport(run, SUCCESS_TEXT);
}

const std::string FULL_LINE = "f4 f5d6c3d3 c4f4f6f3 e6e7d7c5 b4b5c6b6 a5a4a3a6 e3g4g3h3";

TEST(BookmillProgram, NumberedRejectionsAreListedInTheLog)
{
    // The four lines are a blank line, an upper-case letter, a missing blank and 25 moves, so
    // every read is rejected with a number and the book stays empty.
    const std::string joseki = "\r\nF5 f5\r\nf4f5d6\r\n" + FULL_LINE + " h4\r\n";
    // Each seed gives its own shuffle, and the listing must come out the same every time.
    for (uint32_t seed : { 1u, 2u, 3u }) {
        SCOPED_TRACE(seed);
        RunSetup setup{ joseki };
        setup.seed = seed;
        const BookmillRun run = RunBookmill("numbered_rejections", setup);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.book, std::string());
        ExpectLogMatches(run, "numbered_rejections.txt");
        ExpectReport(run, ERROR_TEXT);
        EXPECT_EQ(KeyWaits(run), std::vector<int>{ KEY_CODE_SPACE });
    }
}

// Lines left out of the book without an error number: a move's letter
// without its digit, a move with the digit 0, the reply d4 (a centre square,
// the error records' reply). Each is listed under 他 by its read's number.
struct LeftOutCase {
    const char *name;
    std::string joseki;
    std::string book;                  // the accepted lines, in any order
    std::vector<std::string> listed;   // by line number
};

class BookmillLeftOut : public testing::TestWithParam<LeftOutCase> {};

TEST_P(BookmillLeftOut, IsListedAsOtherAndReportedAsAnError)
{
    const LeftOutCase &c = GetParam();
    for (uint32_t seed : { 1u, 2u }) {
        SCOPED_TRACE(seed);
        RunSetup setup{ c.joseki };
        setup.seed = seed;
        // Two keys are pressed but only one wait is recorded, so the run ends on the first key.
        setup.script = PRESS_TWO_KEYS;
        const BookmillRun run = RunBookmill(std::string("left_out_") + c.name, setup);
        EXPECT_EQ(run.status, 0);
        ASSERT_TRUE(run.book.has_value());
        EXPECT_EQ(SortedLines(*run.book), SortedLines(c.book));
        ASSERT_TRUE(run.log.has_value());
        const LogParts log = SplitLog(*run.log);
        EXPECT_EQ(log.legend, SplitLog(Fixture("numbered_rejections.txt")).legend);
        EXPECT_EQ(log.lines, c.listed);
        ExpectReport(run, ERROR_TEXT);
        EXPECT_EQ(KeyWaits(run), std::vector<int>{ KEY_CODE_SPACE }) << "one key of the two ends it";
        EXPECT_EQ(run.record.back().kind, RecordKind::End);
    }
}

INSTANTIATE_TEST_SUITE_P(
    BookmillProgram, BookmillLeftOut,
    testing::Values(
        LeftOutCase{ "letter_without_its_digit",
                     "d6 f5d6c3d3 c\r\nc3 f5d6\r\ne3 f5d\r\n",
                     "33 6546 0 0 0 0 0\r\n",
                     { ListedLine(1, OTHER_CODE), ListedLine(3, OTHER_CODE) } },
        LeftOutCase{ "digit_0", "f4 f5d6c3d0\r\nc3 f5d6\r\n", "33 6546 0 0 0 0 0\r\n", { ListedLine(1, OTHER_CODE) } },
        LeftOutCase{ "reply_d4", "c3 f5d6\r\nd4 f5d6c3\r\n", "33 6546 0 0 0 0 0\r\n", { ListedLine(2, OTHER_CODE) } },
        // 99 bytes and then the line end: the line end is read 2, and the
        // left-out line is read 3.
        LeftOutCase{ "after_a_long_line",
                     "e6 f5" + std::string(94, ' ') + "\r\nd6 f5d6c3d3 c\r\n",
                     "56 65 0 0 0 0 0\r\n",
                     { ListedLine(2, "1355"), ListedLine(3, OTHER_CODE) } }),
    [](const testing::TestParamInfo<LeftOutCase> &info) { return std::string(info.param.name); });

TEST(BookmillProgram, MixWritesEachAcceptedLineOnceAndListsEachRejectionByItsLine)
{
    // Text line 6 holds 99 bytes, so its line end is read 7 and the later reads run one ahead.
    // clang-format off
    const std::string joseki =
        "f4 f5d6c3d3 c4\r\n"              // 1
        "F4 f5d6\r\n"                     // 2: 1345
        "c3 f5d6\r\n"                     // 3
        "\r\n"                            // 4: 1355
        "d6 f5d6c3d3 c\r\n"               // 5: left out, listed as 他
        + std::string("e6 f5") + std::string(94, ' ') + "\r\n"   // 6, and 7: 1355
        "c3f5d6\r\n"                      // 8: 1344
        + FULL_LINE + " h4\r\n"           // 9: 1354
        "a0 f5d6\r\n"                     // 10: 1356, names no square
        "d3 f5d6c3\r\n"                   // 11
        "f4 f5d6c3d0\r\n"                 // 12: 他, a move with the digit 0
        "d4 f5d6\r\n"                     // 13: 他, the reply d4
        "f4 f5d6c3d3 c4";                 // 14, without a line end
    // clang-format on
    const std::vector<std::string> accepted = SortedLines(
        "64 65463343 34 0 0 0 0\r\n33 6546 0 0 0 0 0\r\n56 65 0 0 0 0 0\r\n43 654633 0 0 0 0 0\r\n"
        "64 65463343 34 0 0 0 0\r\n");
    // The books are collected as whole strings, so two seeds that order the lines differently
    // leave two entries.
    std::set<std::string> orders;
    for (uint32_t seed = 1; seed <= 6; seed++) {
        SCOPED_TRACE(seed);
        RunSetup setup{ joseki };
        setup.seed = seed;
        const BookmillRun run = RunBookmill("mix", setup);
        EXPECT_EQ(run.status, 0);
        ASSERT_TRUE(run.book.has_value());
        // Sorted, every seed's book holds the same five lines.
        EXPECT_EQ(SortedLines(*run.book), accepted);
        orders.insert(*run.book);
        ExpectLogMatches(run, "mix.txt");
        ExpectReport(run, ERROR_TEXT);
    }
    // Six seeds are expected to give more than one order, which shows that the order depends on
    // the seed.
    EXPECT_GT(orders.size(), 1u) << "the lines are shuffled";
}

TEST(BookmillProgram, BlankThirdLineIsListedAsLine3)
{
    const BookmillRun run =
        RunBookmill("blank_third_line", { std::string("c3 f5d6\r\nf4 f5d6c3d3 c4\r\n\r\nd3 f5d6c3\r\n") });
    EXPECT_EQ(run.status, 0);
    // Here the whole log is compared with the fixture, including its order, because there is only
    // one listed line.
    EXPECT_EQ(run.log, Fixture("blank_third_line.txt"));
    ASSERT_TRUE(run.book.has_value());
    EXPECT_EQ(SortedLines(*run.book),
              SortedLines("33 6546 0 0 0 0 0\r\n64 65463343 34 0 0 0 0\r\n43 654633 0 0 0 0 0\r\n"));
}

// The build's own conversion of data/joseki.txt: it takes the book only
// when Bookmill left no line out, numbered or not.
struct BuildConversionCase {
    const char *name;
    std::string joseki;
    bool converts;
};

class BookmillBuildConversion : public testing::TestWithParam<BuildConversionCase> {};

// The cmake script is run with -P and its output goes to cmake.txt, so a failing case can print
// what it said. It takes the book only when nothing was rejected; otherwise it exits with 1 and
// writes no output file.
TEST_P(BookmillBuildConversion, FailsOnEveryLineLeftOut)
{
    const BuildConversionCase &c = GetParam();
    const fs::path dir = fs::path(BOOKMILL_RUNS) / "build_conversion" / c.name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "joseki.txt", std::ios::binary) << c.joseki;
    const fs::path output = dir / "josekiconvert.dat", log = dir / "cmake.txt";
    const std::string command =
        "timeout 120 " + ShellQuote(CMAKE_PROGRAM) + " -DBOOKMILL=" + ShellQuote(BOOKMILL_SCRIPTED) +
        " -DSOURCE=" + ShellQuote((dir / "joseki.txt").string()) +
        " -DWORK_DIR=" + ShellQuote((dir / "work").string()) + " -DOUTPUT=" + ShellQuote(output.string()) + " -P " +
        ShellQuote(CONVERT_BOOK_SCRIPT) + " > " + ShellQuote(log.string()) + " 2>&1";
    const int result = SystemWithin(command);
    ASSERT_TRUE(WIFEXITED(result)) << result;
    const std::string said = ReadWholeFile(log.string());
    if (c.converts) {
        EXPECT_EQ(WEXITSTATUS(result), 0) << said;
        EXPECT_EQ(ReadWholeFile(output.string()), "33 6546 0 0 0 0 0\r\n");
    } else {
        EXPECT_EQ(WEXITSTATUS(result), 1) << said;
        EXPECT_NE(said.find("Bookmill rejected lines"), std::string::npos) << said;
        EXPECT_FALSE(fs::exists(output)) << "no book taken";
    }
}

INSTANTIATE_TEST_SUITE_P(
    BookmillProgram, BookmillBuildConversion,
    testing::Values(BuildConversionCase{ "accepted", "c3 f5d6\r\n", true },
                    BuildConversionCase{ "numbered", "c3 f5d6\r\n\r\n", false },
                    BuildConversionCase{ "letter_without_its_digit", "c3 f5d6\r\nd6 f5d6c3d3 c\r\n", false },
                    BuildConversionCase{ "digit_0", "c3 f5d6\r\nf4 f5d6c3d0\r\n", false }),
    [](const testing::TestParamInfo<BuildConversionCase> &info) { return std::string(info.param.name); });

// Each kind is run twice: once in an empty folder, and once with outputs left from an earlier run
// that must come through untouched.
TEST(BookmillProgram, MissingBookTextShowsTheErrorAndTouchesNoOutput)
{
    // A folder opens for reading and fails at the first read, a FIFO would
    // wait for a writer: no book text either.
    for (const char *const kind : { "missing", "a folder", "a FIFO" }) {
        SCOPED_TRACE(kind);
        RunSetup fresh{ std::nullopt };
        if (kind == std::string("a folder")) fresh.folders = { "joseki.txt" };
        if (kind == std::string("a FIFO")) fresh.fifos = { "joseki.txt" };
        const BookmillRun none = RunBookmill("missing_joseki", fresh);
        ExpectOpenFailure(none, "joseki.txt");
        // No Clear entry is recorded, so the error is drawn over the screen as it was.
        EXPECT_TRUE(Entries(none, RecordKind::Clear).empty()) << "drawn on the screen as it was";
        EXPECT_FALSE(none.book.has_value());
        EXPECT_FALSE(none.log.has_value());

        // The copy keeps the folder or FIFO at joseki.txt and adds only the earlier outputs.
        RunSetup earlier = fresh;
        earlier.files = { { "josekiconvert.dat", "46 65 0 0 0 0 0\r\n" }, { "ErrorLog.txt", "earlier run\r\n" } };
        const BookmillRun kept = RunBookmill("missing_joseki_outputs_kept", earlier);
        ExpectOpenFailure(kept, "joseki.txt");
        EXPECT_EQ(kept.book, std::string("46 65 0 0 0 0 0\r\n"));
        EXPECT_EQ(kept.log, std::string("earlier run\r\n"));
    }
}

// All 99999 lines are the same, so the shuffle cannot change the book and a plain comparison of
// whole strings is enough.
TEST(BookmillProgram, MoreReadsThanTheTableHoldsConvertsTheFirstAndSaysSo)
{
    std::string joseki;
    for (int k = 0; k < 99999; k++) joseki += "c3 f5d6\r\n";
    RunSetup exact{ joseki };
    const BookmillRun full = RunBookmill("reads_fill_the_table", exact);
    EXPECT_EQ(full.status, 0);
    EXPECT_EQ(full.log, Fixture("success.txt"));
    ExpectReport(full, SUCCESS_TEXT);

    // The two extra lines give reply 43. Their absence from the book shows that reads past the
    // table were dropped.
    joseki += "d3 f5d6c3\r\nd3 f5d6c3\r\n";
    const BookmillRun over = RunBookmill("reads_past_the_table", { joseki });
    EXPECT_EQ(over.status, 0);
    std::string converted;
    for (int k = 0; k < 99999; k++) converted += "33 6546 0 0 0 0 0\r\n";
    EXPECT_EQ(over.book, converted) << "the reads that fit, and nothing of the rest";
    EXPECT_EQ(over.log, Fixture("read_limit.txt"));
    ExpectReport(over, READ_LIMIT_TEXT);
    EXPECT_EQ(KeyWaits(over), std::vector<int>{ KEY_CODE_SPACE });
}

// The names in a folder under the runs, links and all.
std::set<std::string> NamesIn(const std::string &folder)
{
    // directory_iterator lists links and folders as names of their own and does not follow them.
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator(fs::path(BOOKMILL_RUNS) / "program" / folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST(BookmillProgram, OutputThatCannotBeOpenedEndsWithStatus1)
{
    // A folder stands where the book goes, so the book cannot be opened and the earlier log must
    // stay.
    RunSetup book{ std::string("c3 f5d6\r\n") };
    book.folders = { "josekiconvert.dat" };
    book.files = { { "ErrorLog.txt", "earlier run\r\n" } };
    const BookmillRun noBook = RunBookmill("book_cannot_be_opened", book);
    ExpectOpenFailure(noBook, "josekiconvert.dat");
    EXPECT_EQ(noBook.log, std::string("earlier run\r\n")) << "no report of a conversion that did not happen";

    // The book is put in place only with its report: the old one stays.
    for (const char *joseki : { "c3 f5d6\r\n", "c3 f5d6\r\n\r\n" }) {
        // When the log cannot be opened, the new book is not kept either. With no earlier book,
        // the folder holds only joseki.txt and the blocking ErrorLog.txt.
        for (const bool earlierBook : { false, true }) {
            SCOPED_TRACE(std::string(joseki) + (earlierBook ? " over an earlier book" : ""));
            RunSetup log{ std::string(joseki) };
            log.folders = { "ErrorLog.txt" };
            if (earlierBook) log.files = { { "josekiconvert.dat", "46 65 0 0 0 0 0\r\n" } };
            const BookmillRun noLog = RunBookmill("log_cannot_be_opened", log);
            ExpectOpenFailure(noLog, "ErrorLog.txt");
            EXPECT_EQ(noLog.book, earlierBook ? std::optional<std::string>("46 65 0 0 0 0 0\r\n") : std::nullopt);
            std::set<std::string> names = { "joseki.txt", "ErrorLog.txt" };
            if (earlierBook) names.insert("josekiconvert.dat");
            // The exact set of names shows that no temporary or partial file is left behind.
            EXPECT_EQ(NamesIn("log_cannot_be_opened/run"), names) << "nothing left beside the book";
        }
    }
}

// What an earlier run left in an output.
std::string Earlier(const std::string &output) { return "earlier " + output + "\r\n"; }

TEST(BookmillProgram, OutputThatCannotBeWrittenKeepsTheOldFilesAndEndsWithStatus1)
{
    // /dev/full takes the file and fails the writes: on the book, or on the
    // report once the book has been written beside the old one.
    const struct {
        const char *name;
        const char *full;   // the output that leads to /dev/full
        const char *joseki;
    } cases[] = {
        { "book_full", "josekiconvert.dat", "c3 f5d6\r\n" },
        { "log_full", "ErrorLog.txt", "c3 f5d6\r\n" },
        { "error_log_full", "ErrorLog.txt", "c3 f5d6\r\n\r\n" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The output that is not linked to /dev/full holds an earlier copy, and that copy must be
        // unchanged.
        const std::string full = c.full, other = full == "ErrorLog.txt" ? "josekiconvert.dat" : "ErrorLog.txt";
        RunSetup setup{ std::string(c.joseki) };
        setup.links = { { full, "/dev/full" } };
        setup.files = { { other, Earlier(other) } };
        const BookmillRun run = RunBookmill(c.name, setup);
        EXPECT_EQ(run.status, 1);
        ExpectShown(run, " Error 0003 : Can not write '" + full + "': No space left on device", 20, 20,
                    MakeColour(25, 255, 255));
        EXPECT_EQ(KeyWaits(run), std::vector<int>{ KEY_CODE_SPACE });
        // run.log or run.book is chosen according to which of the two outputs is the unlinked one.
        EXPECT_EQ(other == "ErrorLog.txt" ? run.log : run.book, Earlier(other)) << "left as it was";
        EXPECT_EQ(NamesIn(std::string(c.name) + "/run"),
                  (std::set<std::string>{ "joseki.txt", "josekiconvert.dat", "ErrorLog.txt" }))
            << "nothing left beside the outputs";
        // The link itself must still be a link after the failure.
        EXPECT_TRUE(fs::is_symlink(fs::path(BOOKMILL_RUNS) / "program" / c.name / "run" / full)) << "the link kept";
    }
}

TEST(BookmillProgram, ALinkedOutputKeepsItsLinkAndGetsTheNewFile)
{
    RunSetup setup{ std::string("c3 f5d6\r\n") };
    setup.folders = { "kept" };
    // Beside each link's target, what lies at the names once written to
    // there: a user's file, and a link to another file.
    setup.files = { { "kept/book.dat", Earlier("josekiconvert.dat") },
                    { "kept/book.dat.tmp", "the user's\r\n" },
                    { "kept/other.txt", "the user's other\r\n" } };
    // A link to a file that does not exist yet (kept/log.txt) shows that a new target is created
    // through the link. The link kept/log.txt.tmp to other.txt stands at the ".tmp" name beside
    // the log's target.
    setup.links = { { "josekiconvert.dat", "kept/book.dat" },
                    { "ErrorLog.txt", "kept/log.txt" },
                    { "kept/log.txt.tmp", "other.txt" } };
    const BookmillRun run = RunBookmill("linked_outputs", setup);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.book, std::string("33 6546 0 0 0 0 0\r\n"));
    EXPECT_EQ(run.log, Fixture("success.txt")) << "a link to no file yet makes that file";
    const fs::path dir = fs::path(BOOKMILL_RUNS) / "program/linked_outputs/run";
    EXPECT_TRUE(fs::is_symlink(dir / "josekiconvert.dat"));
    EXPECT_TRUE(fs::is_symlink(dir / "ErrorLog.txt"));
    EXPECT_EQ(NamesIn("linked_outputs/run/kept"),
              (std::set<std::string>{ "book.dat", "log.txt", "book.dat.tmp", "log.txt.tmp", "other.txt" }));
    // symlink_status does not follow the link, so this checks that each target is a plain file and
    // was not replaced by a link.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "kept/book.dat")));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "kept/log.txt")));
    // The user's files at the ".tmp" names must be unchanged, and the link at log.txt.tmp must
    // still be a link.
    EXPECT_EQ(ReadWholeFile((dir / "kept/book.dat.tmp").string()), "the user's\r\n");
    EXPECT_TRUE(fs::is_symlink(dir / "kept/log.txt.tmp"));
    EXPECT_EQ(ReadWholeFile((dir / "kept/other.txt").string()), "the user's other\r\n");
}

// What lies at a name Bookmill once wrote its outputs to before renaming
// them: each output's name with ".tmp", beside the file written in the end.
// None of it is taken for a temporary file, followed or replaced.
struct InTheWayCase {
    const char *name;
    std::vector<std::pair<std::string, std::string>> files;   // a user's own files, "kept/" for the links' targets
    std::vector<std::pair<std::string, std::string>> links;   // name, where it leads
};

class BookmillOldTemporaryName : public testing::TestWithParam<InTheWayCase> {};

// The run is repeated for both forms of the log, since each form is written on its own path.
TEST_P(BookmillOldTemporaryName, IsLeftAsItWas)
{
    const InTheWayCase &c = GetParam();
    for (const char *joseki : { "c3 f5d6\r\n", "c3 f5d6\r\n\r\n" }) {   // the success form, and the error form
        SCOPED_TRACE(joseki);
        RunSetup setup{ std::string(joseki) };
        setup.folders = { "kept" };
        setup.files = c.files;
        setup.links = c.links;
        const std::string folder = std::string("old_temporary_") + c.name;
        const BookmillRun run = RunBookmill(folder, setup);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.book, std::string("33 6546 0 0 0 0 0\r\n"));
        ASSERT_TRUE(run.log.has_value());
        // The error form's text is 11 bytes and the success form's is 9, which is how the two are
        // told apart here.
        if (std::string(joseki).size() > 9) {
            EXPECT_EQ(SplitLog(*run.log).lines, std::vector<std::string>{ ListedLine(2, "1355") });
        } else {
            EXPECT_EQ(run.log, Fixture("success.txt"));
        }
        const fs::path dir = fs::path(BOOKMILL_RUNS) / "program" / folder / "run";
        std::set<std::string> names = { "joseki.txt", "josekiconvert.dat", "ErrorLog.txt", "kept" };
        // Files under "kept/" are not top-level names, so only the others go into the expected set
        // of names.
        for (const auto &file : c.files) {
            EXPECT_EQ(ReadWholeFile((dir / file.first).string()), file.second) << file.first;
            if (file.first.find('/') == std::string::npos) names.insert(file.first);
        }
        for (const auto &link : c.links) {
            EXPECT_TRUE(fs::is_symlink(dir / link.first)) << link.first << " stays a link";
            names.insert(link.first);
        }
        EXPECT_EQ(NamesIn(folder + "/run"), names) << "nothing of the run left beside the outputs";
        std::set<std::string> kept;
        for (const auto &file : c.files) {
            // rfind with a start position of 0 is a test for the "kept/" prefix. Only files listed
            // under kept are expected there, so a link into kept must not create its target.
            if (file.first.rfind("kept/", 0) == 0) kept.insert(file.first.substr(5));
        }
        EXPECT_EQ(NamesIn(folder + "/run/kept"), kept) << "no file made where a link leads";
    }
}

INSTANTIATE_TEST_SUITE_P(BookmillProgram, BookmillOldTemporaryName,
                         testing::Values(InTheWayCase{ "book_link",
                                                       { { "kept/other.txt", "the user's\r\n" } },
                                                       { { "josekiconvert.dat.tmp", "kept/other.txt" } } },
                                         InTheWayCase{ "log_link",
                                                       { { "kept/other.txt", "the user's\r\n" } },
                                                       { { "ErrorLog.txt.tmp", "kept/other.txt" } } },
                                         InTheWayCase{ "links_to_no_file",
                                                       {},
                                                       { { "josekiconvert.dat.tmp", "kept/book.txt" },
                                                         { "ErrorLog.txt.tmp", "kept/log.txt" } } },
                                         InTheWayCase{ "users_files",
                                                       { { "josekiconvert.dat.tmp", "the user's book\r\n" },
                                                         { "ErrorLog.txt.tmp", "the user's log\r\n" } },
                                                       {} }),
                         [](const testing::TestParamInfo<InTheWayCase> &info) { return std::string(info.param.name); });

TEST(BookmillProgram, NewOutputsTakeTheUsualModeAndOldOnesKeepTheirs)
{
    // umask can only be read by setting it, so the old mask is set again straight away. With a
    // mask of 022 the usual mode is 0666 & ~022 = 0644.
    const mode_t mask = umask(0);
    umask(mask);
    const fs::perms usual = fs::perms(0666 & ~mask);
    const std::string dir = std::string(BOOKMILL_RUNS) + "/program/";
    const BookmillRun fresh = RunBookmill("modes_fresh", { std::string("c3 f5d6\r\n") });
    EXPECT_EQ(fresh.status, 0);
    EXPECT_EQ(fs::status(dir + "modes_fresh/run/josekiconvert.dat").permissions(), usual);
    EXPECT_EQ(fs::status(dir + "modes_fresh/run/ErrorLog.txt").permissions(), usual);

    RunSetup earlier{ std::string("c3 f5d6\r\n") };
    earlier.files = { { "josekiconvert.dat", Earlier("josekiconvert.dat") },
                      { "ErrorLog.txt", Earlier("ErrorLog.txt") } };
    // Modes that no umask would give, so keeping them cannot be mistaken for the usual mode.
    earlier.modes = { { "josekiconvert.dat", fs::perms(0640) }, { "ErrorLog.txt", fs::perms(0604) } };
    const BookmillRun kept = RunBookmill("modes_kept", earlier);
    EXPECT_EQ(kept.status, 0);
    EXPECT_EQ(kept.book, std::string("33 6546 0 0 0 0 0\r\n"));
    EXPECT_EQ(fs::status(dir + "modes_kept/run/josekiconvert.dat").permissions(), fs::perms(0640));
    EXPECT_EQ(fs::status(dir + "modes_kept/run/ErrorLog.txt").permissions(), fs::perms(0604));
}

TEST(BookmillProgram, AFolderThatCannotBeWrittenKeepsTheOldFiles)
{
    // The test needs a folder the run cannot write to, which root does not have.
    if (geteuid() == 0) GTEST_SKIP() << "root writes in a read-only folder all the same";
    RunSetup setup{ std::string("c3 f5d6\r\n") };
    setup.files = { { "josekiconvert.dat", Earlier("josekiconvert.dat") },
                    { "ErrorLog.txt", Earlier("ErrorLog.txt") } };
    setup.readOnly = true;
    const BookmillRun run = RunBookmill("read_only_folder", setup);
    // The book is the first output that fails, so its name is the one shown, and neither earlier
    // file changes.
    ExpectOpenFailure(run, "josekiconvert.dat");
    EXPECT_EQ(run.book, Earlier("josekiconvert.dat"));
    EXPECT_EQ(run.log, Earlier("ErrorLog.txt"));
}

TEST(BookmillProgram, ClosedWindowEndsWithStatus0AfterBothFiles)
{
    const struct {
        const char *joseki;
        std::vector<std::string> listed;   // none: the success form
    } cases[] = {
        { "c3 f5d6\r\n", {} },
        { "d6 f5d6c3d3 c\r\n", { ListedLine(1, OTHER_CODE) } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.joseki);
        RunSetup setup{ std::string(c.joseki) };
        // The window is closed at 300, before any key is pressed.
        setup.script = "300 close\n";
        const BookmillRun run = RunBookmill("closed_window", setup);
        EXPECT_EQ(run.status, 0);
        ASSERT_TRUE(run.book.has_value());
        ASSERT_TRUE(run.log.has_value());
        if (c.listed.empty()) {
            EXPECT_EQ(run.log, Fixture("success.txt"));
        } else {
            EXPECT_EQ(SplitLog(*run.log).lines, c.listed);
        }
        // The close ends the one key wait with -1, and the run still ends with status 0 after
        // writing both files.
        EXPECT_EQ(KeyWaits(run), std::vector<int>{ -1 });
    }
}

}   // namespace
