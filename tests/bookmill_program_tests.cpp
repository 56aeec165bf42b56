// The scripted converter program run whole in a folder of its own: the
// joseki.txt it reads, the josekiconvert.dat and ErrorLog.txt it writes,
// what it shows, its key waits and its exit status.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit.h"
#include "kit_script.h"
#include "program_run_support.h"

namespace {

namespace fs = std::filesystem;

const char *const PRESS_KEY = "500 key_down 57\n600 key_up 57\n";
const char *const PRESS_TWO_KEYS = "500 key_down 57\n600 key_up 57\n1500 key_down 28\n1600 key_up 28\n";

const char *const SUCCESS_TEXT = "変換は正常に終了しました。";
const char *const ERROR_TEXT = "エラーが発生した可能性があります。ErrorLog.txtを確認してください";
const char *const READ_LIMIT_TEXT = "99999行より後は変換されていません。ErrorLog.txtを確認してください";

// A run that hangs is cut off, and fails, after this long.
constexpr int RUN_LIMIT_SECONDS = 120;

std::string Fixture(const std::string &name) { return ReadWholeFile((fs::path(BOOKMILL_DATA) / name).string()); }

struct RunSetup {
    std::optional<std::string> joseki;   // nullopt: no joseki.txt
    std::string script = PRESS_KEY;
    uint32_t seed = 1;
    std::vector<std::pair<std::string, std::string>> files = {};   // left from an earlier run
    std::vector<std::string> folders = {};                         // outputs in the way as folders
    std::vector<std::string> fifos = {};                           // FIFOs with no writer
    std::vector<std::pair<std::string, std::string>> links = {};   // name, where it leads
    bool readOnly = false;                                         // the folder, during the run
};

struct BookmillRun {
    int status = -1;
    std::vector<RecordEntry> record;
    std::optional<std::string> book;   // josekiconvert.dat, if there is such a file
    std::optional<std::string> log;    // ErrorLog.txt
};

std::optional<std::string> FileIn(const fs::path &dir, const char *name)
{
    if (!fs::is_regular_file(dir / name)) return std::nullopt;
    return ReadWholeFile((dir / name).string());
}

BookmillRun RunBookmill(const std::string &name, const RunSetup &setup)
{
    const fs::path dir = fs::path(BOOKMILL_RUNS) / "program" / name;
    const fs::path run = dir / "run";
    fs::remove_all(dir);
    fs::create_directories(run);
    if (setup.joseki) std::ofstream(run / "joseki.txt", std::ios::binary) << *setup.joseki;
    for (const auto &file : setup.files) std::ofstream(run / file.first, std::ios::binary) << file.second;
    for (const std::string &folder : setup.folders) fs::create_directory(run / folder);
    for (const std::string &fifo : setup.fifos) EXPECT_EQ(mkfifo((run / fifo).c_str(), 0644), 0) << fifo;
    for (const auto &link : setup.links) fs::create_symlink(link.second, run / link.first);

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

std::vector<RecordEntry> Entries(const BookmillRun &run, RecordKind kind)
{
    std::vector<RecordEntry> found;
    for (const RecordEntry &e : run.record) {
        if (e.kind == kind) found.push_back(e);
    }
    return found;
}

std::vector<int> KeyWaits(const BookmillRun &run)
{
    std::vector<int> results;
    for (const RecordEntry &e : Entries(run, RecordKind::WaitForKey)) results.push_back(e.value);
    return results;
}

// The one text the run showed at the end, where reports and errors stand.
void ExpectShown(const BookmillRun &run, const std::string &text, int x, int y, unsigned int colour)
{
    const std::vector<RecordEntry> texts = Entries(run, RecordKind::Text);
    ASSERT_EQ(texts.size(), 1u) << "one line of text at a time";
    EXPECT_EQ(texts[0].text, text);
    EXPECT_EQ(texts[0].x, x);
    EXPECT_EQ(texts[0].y, y);
    EXPECT_EQ(texts[0].colour, colour);
}

void ExpectReport(const BookmillRun &run, const std::string &text)
{
    ExpectShown(run, text, 40, 30, MakeColour(125, 155, 155));
}

void ExpectOpenFailure(const BookmillRun &run, const std::string &file)
{
    EXPECT_EQ(run.status, 1);
    ExpectShown(run, " Error 0001 : Can not open '" + file + "'", 20, 20, MakeColour(25, 255, 255));
    EXPECT_EQ(KeyWaits(run), std::vector<int>{ KEY_CODE_SPACE });
}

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

LogParts SplitLog(const std::string &log)
{
    const size_t header = log.find("\r\n\r\n");
    const size_t legend = header == std::string::npos ? header : log.find("\r\n\r\n", header + 4);
    EXPECT_NE(legend, std::string::npos) << "the error form";
    if (legend == std::string::npos) return { log, {} };
    LogParts parts{ log.substr(0, legend + 4), SortedLines(log.substr(legend + 4)) };
    std::stable_sort(parts.lines.begin(), parts.lines.end(), [](const std::string &a, const std::string &b) {
        return std::atoi(a.c_str()) < std::atoi(b.c_str());
    });
    return parts;
}

void ExpectLogMatches(const BookmillRun &run, const std::string &fixture)
{
    ASSERT_TRUE(run.log.has_value());
    const LogParts got = SplitLog(*run.log), want = SplitLog(Fixture(fixture));
    EXPECT_EQ(got.legend, want.legend);
    EXPECT_EQ(got.lines, want.lines);
}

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
    EXPECT_EQ(run.book, std::string("64 65463343 34 0 0 0 0\r\n"));
    EXPECT_EQ(run.log, Fixture("success.txt"));
    ExpectReport(run, SUCCESS_TEXT);
}

const std::string FULL_LINE = "f4 f5d6c3d3 c4f4f6f3 e6e7d7c5 b4b5c6b6 a5a4a3a6 e3g4g3h3";

TEST(BookmillProgram, NumberedRejectionsAreListedInTheLog)
{
    const std::string joseki = "\r\nF5 f5\r\nf4f5d6\r\n" + FULL_LINE + " h4\r\n";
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

TEST(BookmillProgram, RejectionsWithoutANumberReportSuccessAfterTwoKeys)
{
    RunSetup setup{ std::string("d6 f5d6c3d3 c\r\nc3 f5d6\r\ne3 f5d\r\n") };
    setup.script = PRESS_TWO_KEYS;
    const BookmillRun run = RunBookmill("unnumbered_rejections", setup);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.book, std::string("33 6546 0 0 0 0 0\r\n"));
    EXPECT_EQ(run.log, Fixture("success.txt")) << "the legend is replaced by the success form";
    ExpectReport(run, SUCCESS_TEXT);
    EXPECT_EQ(KeyWaits(run), (std::vector<int>{ KEY_CODE_SPACE, KEY_CODE_ENTER }));
    EXPECT_EQ(run.record.back().kind, RecordKind::End);
}

TEST(BookmillProgram, MixWritesEachAcceptedLineOnceAndListsEachRejectionByItsLine)
{
    // Text line 6 holds 99 bytes, so its line end is read 7 and the later reads run one ahead.
    // clang-format off
    const std::string joseki =
        "f4 f5d6c3d3 c4\r\n"              // 1
        "F4 f5d6\r\n"                     // 2: 1345
        "c3 f5d6\r\n"                     // 3
        "\r\n"                            // 4: 1355
        "d6 f5d6c3d3 c\r\n"               // 5: left out, not listed
        + std::string("e6 f5") + std::string(94, ' ') + "\r\n"   // 6, and 7: 1355
        "c3f5d6\r\n"                      // 8: 1344
        + FULL_LINE + " h4\r\n"           // 9: 1354
        "a0 f5d6\r\n"                     // 10: 1356, names no square
        "d3 f5d6c3\r\n"                   // 11
        "f4 f5d6c3d3 c4";                 // 12, without a line end
    // clang-format on
    const std::vector<std::string> accepted = SortedLines(
        "64 65463343 34 0 0 0 0\r\n33 6546 0 0 0 0 0\r\n56 65 0 0 0 0 0\r\n43 654633 0 0 0 0 0\r\n"
        "64 65463343 34 0 0 0 0\r\n");
    std::set<std::string> orders;
    for (uint32_t seed = 1; seed <= 6; seed++) {
        SCOPED_TRACE(seed);
        RunSetup setup{ joseki };
        setup.seed = seed;
        const BookmillRun run = RunBookmill("mix", setup);
        EXPECT_EQ(run.status, 0);
        ASSERT_TRUE(run.book.has_value());
        EXPECT_EQ(SortedLines(*run.book), accepted);
        orders.insert(*run.book);
        ExpectLogMatches(run, "mix.txt");
        ExpectReport(run, ERROR_TEXT);
    }
    EXPECT_GT(orders.size(), 1u) << "the lines are shuffled";
}

TEST(BookmillProgram, BlankThirdLineIsListedAsLine3)
{
    const BookmillRun run =
        RunBookmill("blank_third_line", { std::string("c3 f5d6\r\nf4 f5d6c3d3 c4\r\n\r\nd3 f5d6c3\r\n") });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.log, Fixture("blank_third_line.txt"));
    ASSERT_TRUE(run.book.has_value());
    EXPECT_EQ(SortedLines(*run.book),
              SortedLines("33 6546 0 0 0 0 0\r\n64 65463343 34 0 0 0 0\r\n43 654633 0 0 0 0 0\r\n"));
}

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
        EXPECT_TRUE(Entries(none, RecordKind::Clear).empty()) << "drawn on the screen as it was";
        EXPECT_FALSE(none.book.has_value());
        EXPECT_FALSE(none.log.has_value());

        RunSetup earlier = fresh;
        earlier.files = { { "josekiconvert.dat", "46 65 0 0 0 0 0\r\n" }, { "ErrorLog.txt", "earlier run\r\n" } };
        const BookmillRun kept = RunBookmill("missing_joseki_outputs_kept", earlier);
        ExpectOpenFailure(kept, "joseki.txt");
        EXPECT_EQ(kept.book, std::string("46 65 0 0 0 0 0\r\n"));
        EXPECT_EQ(kept.log, std::string("earlier run\r\n"));
    }
}

TEST(BookmillProgram, MoreReadsThanTheTableHoldsConvertsTheFirstAndSaysSo)
{
    std::string joseki;
    for (int k = 0; k < 99999; k++) joseki += "c3 f5d6\r\n";
    RunSetup exact{ joseki };
    const BookmillRun full = RunBookmill("reads_fill_the_table", exact);
    EXPECT_EQ(full.status, 0);
    EXPECT_EQ(full.log, Fixture("success.txt"));
    ExpectReport(full, SUCCESS_TEXT);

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

TEST(BookmillProgram, OutputThatCannotBeOpenedEndsWithStatus1)
{
    RunSetup book{ std::string("c3 f5d6\r\n") };
    book.folders = { "josekiconvert.dat" };
    book.files = { { "ErrorLog.txt", "earlier run\r\n" } };
    const BookmillRun noBook = RunBookmill("book_cannot_be_opened", book);
    ExpectOpenFailure(noBook, "josekiconvert.dat");
    EXPECT_EQ(noBook.log, std::string("earlier run\r\n")) << "no report of a conversion that did not happen";

    // The book is put in place only with its report: the old one stays.
    for (const char *joseki : { "c3 f5d6\r\n", "c3 f5d6\r\n\r\n" }) {
        for (const bool earlierBook : { false, true }) {
            SCOPED_TRACE(std::string(joseki) + (earlierBook ? " over an earlier book" : ""));
            RunSetup log{ std::string(joseki) };
            log.folders = { "ErrorLog.txt" };
            if (earlierBook) log.files = { { "josekiconvert.dat", "46 65 0 0 0 0 0\r\n" } };
            const BookmillRun noLog = RunBookmill("log_cannot_be_opened", log);
            ExpectOpenFailure(noLog, "ErrorLog.txt");
            EXPECT_EQ(noLog.book, earlierBook ? std::optional<std::string>("46 65 0 0 0 0 0\r\n") : std::nullopt);
            EXPECT_FALSE(fs::exists(fs::path(BOOKMILL_RUNS) / "program/log_cannot_be_opened/run/josekiconvert.dat.tmp"))
                << "nothing left beside the book";
        }
    }
}

// The names in a folder under the runs, links and all.
std::set<std::string> NamesIn(const std::string &folder)
{
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator(fs::path(BOOKMILL_RUNS) / "program" / folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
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
        const std::string full = c.full, other = full == "ErrorLog.txt" ? "josekiconvert.dat" : "ErrorLog.txt";
        RunSetup setup{ std::string(c.joseki) };
        setup.links = { { full, "/dev/full" } };
        setup.files = { { other, Earlier(other) } };
        const BookmillRun run = RunBookmill(c.name, setup);
        EXPECT_EQ(run.status, 1);
        ExpectShown(run, " Error 0003 : Can not write '" + full + "': No space left on device", 20, 20,
                    MakeColour(25, 255, 255));
        EXPECT_EQ(KeyWaits(run), std::vector<int>{ KEY_CODE_SPACE });
        EXPECT_EQ(other == "ErrorLog.txt" ? run.log : run.book, Earlier(other)) << "left as it was";
        EXPECT_EQ(NamesIn(std::string(c.name) + "/run"),
                  (std::set<std::string>{ "joseki.txt", "josekiconvert.dat", "ErrorLog.txt" }))
            << "nothing left beside the outputs";
        EXPECT_TRUE(fs::is_symlink(fs::path(BOOKMILL_RUNS) / "program" / c.name / "run" / full)) << "the link kept";
    }
}

TEST(BookmillProgram, ALinkedOutputKeepsItsLinkAndGetsTheNewFile)
{
    RunSetup setup{ std::string("c3 f5d6\r\n") };
    setup.folders = { "kept" };
    setup.files = { { "kept/book.dat", Earlier("josekiconvert.dat") } };
    setup.links = { { "josekiconvert.dat", "kept/book.dat" }, { "ErrorLog.txt", "kept/log.txt" } };
    const BookmillRun run = RunBookmill("linked_outputs", setup);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.book, std::string("33 6546 0 0 0 0 0\r\n"));
    EXPECT_EQ(run.log, Fixture("success.txt")) << "a link to no file yet makes that file";
    const fs::path dir = fs::path(BOOKMILL_RUNS) / "program/linked_outputs/run";
    EXPECT_TRUE(fs::is_symlink(dir / "josekiconvert.dat"));
    EXPECT_TRUE(fs::is_symlink(dir / "ErrorLog.txt"));
    EXPECT_EQ(NamesIn("linked_outputs/run/kept"), (std::set<std::string>{ "book.dat", "log.txt" }));
}

TEST(BookmillProgram, AFolderThatCannotBeWrittenKeepsTheOldFiles)
{
    if (geteuid() == 0) GTEST_SKIP() << "root writes in a read-only folder all the same";
    RunSetup setup{ std::string("c3 f5d6\r\n") };
    setup.files = { { "josekiconvert.dat", Earlier("josekiconvert.dat") },
                    { "ErrorLog.txt", Earlier("ErrorLog.txt") } };
    setup.readOnly = true;
    const BookmillRun run = RunBookmill("read_only_folder", setup);
    ExpectOpenFailure(run, "josekiconvert.dat");
    EXPECT_EQ(run.book, Earlier("josekiconvert.dat"));
    EXPECT_EQ(run.log, Earlier("ErrorLog.txt"));
}

TEST(BookmillProgram, ClosedWindowEndsWithStatus0AfterBothFiles)
{
    const char *const cases[] = { "c3 f5d6\r\n", "d6 f5d6c3d3 c\r\n" };   // one key wait, then two
    for (const char *joseki : cases) {
        SCOPED_TRACE(joseki);
        RunSetup setup{ std::string(joseki) };
        setup.script = "300 close\n";
        const BookmillRun run = RunBookmill("closed_window", setup);
        EXPECT_EQ(run.status, 0);
        ASSERT_TRUE(run.book.has_value());
        EXPECT_EQ(run.log, Fixture("success.txt"));
        for (int result : KeyWaits(run)) EXPECT_EQ(result, -1);
        EXPECT_FALSE(KeyWaits(run).empty());
    }
}

}   // namespace
