// deep_book grown and written with shallow settings on a small hand-written
// source: the same file from one process and from three, a reply for every
// position after four moves, every reply legal, the hand-written line's
// answer-only move kept, and make_joseki accepting what it writes. Then
// make_book.sh over them: the same files whatever JOBS is, however written;
// when the book cannot be written, the analysis as it was; and when stopped,
// no process left running and the outputs as they were.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "command_limit.h"
#include "joseki_lines.h"
#include "othello_bitboard.h"
#include "shell_quote.h"
#include "tool_test_files.h"
#include "tool_test_processes.h"

namespace {

// Each test works in a folder of its own, as ctest may run them at once.
std::string RUNS;

int RunIn(const std::string &command) { return SystemWithin("cd " + ShellQuote(RUNS) + " && " + command); }

// Grows with SHARDS processes one after another and writes the analysis.
std::string GrowAndWrite(int shards, const std::string &out)
{
    std::string entries;
    for (int shard = 0; shard < shards; shard++) {
        const std::string file = out + ".entries" + std::to_string(shard);
        EXPECT_EQ(0, RunIn(ShellQuote(DEEP_BOOK) + " grow 3 2 30 2 7 " + std::to_string(shard) + " " +
                           std::to_string(shards) + " " + file + " lines.txt 2>/dev/null"));
        entries += " " + file;
    }
    EXPECT_EQ(0, RunIn(ShellQuote(DEEP_BOOK) + " write " + out + " lines.txt --" + entries + " 2>/dev/null"));
    return ReadAll(RUNS + "/" + out);
}

class DeepBookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RUNS = std::string(DEEP_BOOK_RUNS) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ASSERT_EQ(0, SystemWithin("rm -rf " + ShellQuote(RUNS) + " && mkdir -p " + ShellQuote(RUNS)));
        std::ofstream weights(RUNS + "/hyoka.dat");   // no pattern weights: the fixed terms alone
        std::ofstream lines(RUNS + "/lines.txt");
        lines << "f5 d6 c3 d3 c4   # Tiger\n"
                 "f5 ?f4 e3        # parallel, only answered\n";
    }
};

TEST_F(DeepBookTest, OneProcessOrThreeWriteTheSameLegalBook)
{
    const std::string one = GrowAndWrite(1, "one.txt");
    const std::string three = GrowAndWrite(3, "three.txt");
    ASSERT_FALSE(one.empty());
    EXPECT_EQ(one, three);

    std::vector<joseki::SourceLine> lines;
    std::vector<joseki::Entry> entries;
    std::string error;
    ASSERT_TRUE(joseki::ReadAndExpandSources({ RUNS + "/lines.txt", RUNS + "/one.txt" }, lines, entries, error))
        << error;
    std::set<std::vector<int>> answered;
    for (const joseki::Entry &e : entries) {
        answered.insert(e.history);
        bitboard::Position p = bitboard::StartPosition();
        for (int square : e.history) {
            if (!bitboard::LegalMoves(p.own, p.opp)) bitboard::Pass(p);
            ASSERT_TRUE(bitboard::Play(p, square));
        }
        EXPECT_NE(0u, bitboard::Flips(p.own, p.opp, e.reply)) << bitboard::SquareName(e.reply);
    }
    // Every position after one to four moves from f5 has its reply.
    std::vector<std::vector<int>> level = { { bitboard::ParseSquare("f5") } };
    for (int length = 1; length <= 4; length++) {
        std::vector<std::vector<int>> next;
        for (const std::vector<int> &h : level) {
            EXPECT_TRUE(answered.count(h)) << "no reply after " << h.size() << " moves";
            bitboard::Position p = bitboard::StartPosition();
            for (int square : h) bitboard::Play(p, square);
            const uint64_t legal = bitboard::LegalMoves(p.own, p.opp);
            for (int s = 0; s < 64; s++) {
                if (legal >> s & 1) {
                    next.push_back(h);
                    next.back().push_back(s);
                }
            }
        }
        level = next;
    }
    EXPECT_EQ(0, RunIn(ShellQuote(MAKE_JOSEKI) + " -o joseki.txt lines.txt one.txt 2>/dev/null"));
}

TEST_F(DeepBookTest, AMoveAHandWrittenLineOnlyAnswersIsNeverTheBooksReply)
{
    // The search's own reply to f5, then a line that only answers it.
    GrowAndWrite(1, "plain.txt");
    std::string reply;
    std::istringstream plain(ReadAll(RUNS + "/plain.txt"));
    for (std::string line; std::getline(plain, line);) {
        if (line.rfind("f5 ", 0) == 0) reply = line.substr(3);
    }
    ASSERT_EQ(2u, reply.size());
    bitboard::Position p = bitboard::StartPosition();
    bitboard::Play(p, bitboard::ParseSquare("f5"));
    bitboard::Play(p, bitboard::ParseSquare(reply));
    const uint64_t legal = bitboard::LegalMoves(p.own, p.opp);
    std::ofstream lines(RUNS + "/lines.txt", std::ios::app);
    lines << "f5 ?" << reply << " " << bitboard::SquareName(__builtin_ctzll(legal)) << "\n";
    lines.close();
    const std::string book = GrowAndWrite(1, "answered.txt");
    EXPECT_EQ(std::string::npos, book.find("\nf5 " + reply + "\n"));
    EXPECT_EQ(0, RunIn(ShellQuote(MAKE_JOSEKI) + " -o joseki2.txt lines.txt answered.txt 2>/dev/null"));
}

TEST_F(DeepBookTest, KnownRepliesAreTakenAsTheyStand)
{
    GrowAndWrite(1, "searched.txt");
    // A known reply for the position after f5 d6 c3 d3, whatever the search would say there.
    std::ofstream known(RUNS + "/known.txt");
    known << "# grow 3 2 30 2 7\nf5d6c3d3 e3\n";
    known.close();
    std::ofstream bad(RUNS + "/bad.txt");
    bad << "f5d6 z9\n";
    bad.close();
    ASSERT_EQ(0,
              RunIn(ShellQuote(DEEP_BOOK) + " grow --known known.txt 3 2 30 2 7 0 1 k.entries lines.txt 2>/dev/null"));
    EXPECT_NE(std::string::npos, ReadAll(RUNS + "/k.entries").find("\nf5d6c3d3 e3\n"));
    EXPECT_NE(0,
              RunIn(ShellQuote(DEEP_BOOK) + " grow --known bad.txt 3 2 30 2 7 0 1 bad.entries lines.txt 2>/dev/null"));
}

// make_book.sh in the test's folder, over the programs already built: its
// lines, weights, outputs and entries all there, never the repository's.
const char OLD_ANALYSIS[] = "# the analysis from before\n";
const char OLD_BOOK[] = "d6 f5\n";

std::string MakeBookSettings(const std::string &settings)
{
    return settings + " BOOK_BUILD=" + ShellQuote(BOOK_BUILD_DIR) +
           " BOOK_NO_BUILD=1 BOOK_LINES=lines.txt BOOK_WEIGHTS=hyoka.dat" +
           " BOOK_ANALYSIS=analysis.txt BOOK_JOSEKI=joseki.txt BOOK_ENTRIES=entries";
}

void WriteOldOutputs()
{
    std::ofstream(RUNS + "/analysis.txt") << OLD_ANALYSIS;
    std::ofstream(RUNS + "/joseki.txt") << OLD_BOOK;
}

// JOBS and the search's settings as make_book.sh reads them, leading zeros
// included: decimal, never octal, so that every process runs; shards: the
// entries files the processes leave.
struct MakeBookCase {
    const char *settings;
    int shards;
};

void PrintTo(const MakeBookCase &c, std::ostream *out) { *out << c.settings; }

class MakeBookTest : public DeepBookTest, public ::testing::WithParamInterface<MakeBookCase> {};

TEST_P(MakeBookTest, WritesWhatTheToolsWrite)
{
    const std::string expected = GrowAndWrite(1, "expected.txt");
    ASSERT_EQ(0, RunIn(ShellQuote(MAKE_JOSEKI) + " -o expected_joseki.txt lines.txt expected.txt 2>/dev/null"));
    WriteOldOutputs();
    EXPECT_EQ(0,
              RunIn("env " +
                    MakeBookSettings("DEPTH=3 FILTER=2 MARGIN=30 PLIES=2 MAIN=7 " + std::string(GetParam().settings)) +
                    " " + ShellQuote(MAKE_BOOK) + " 2> err.txt"));
    EXPECT_EQ(ReadAll(RUNS + "/analysis.txt"), expected);
    EXPECT_EQ(ReadAll(RUNS + "/joseki.txt"), ReadAll(RUNS + "/expected_joseki.txt"));
    const std::string err = ReadAll(RUNS + "/err.txt");
    // 63 roots: the positions after four moves and the Tiger, each once for each side.
    EXPECT_NE(err.find("growing the book: roots for black and white 126 of 126, "), std::string::npos) << err;
    for (int shard = 0; shard <= GetParam().shards; shard++) {
        const bool there = access((RUNS + "/entries/entries" + std::to_string(shard) + ".txt").c_str(), F_OK) == 0;
        EXPECT_EQ(there, shard < GetParam().shards) << "entries" << shard << ".txt";
    }
}

INSTANTIATE_TEST_SUITE_P(Jobs, MakeBookTest,
                         ::testing::Values(MakeBookCase{ "JOBS=2", 2 }, MakeBookCase{ "JOBS=08 DEPTH=03", 8 },
                                           MakeBookCase{ "JOBS=010", 10 }));

TEST_F(DeepBookTest, ABookThatCannotBeWrittenLeavesTheAnalysisAsItWas)
{
    // The analysis could be written; the book, the second output, cannot.
    WriteOldOutputs();
    ASSERT_EQ(0, RunIn("cp analysis.txt analysis_before.txt"));
    EXPECT_EQ(1, WEXITSTATUS(RunIn("env " + MakeBookSettings("JOBS=1 DEPTH=1 PLIES=1 MAIN=5") +
                                   " BOOK_JOSEKI=/dev/full " + ShellQuote(MAKE_BOOK) + " 2> err.txt")));
    const std::string err = ReadAll(RUNS + "/err.txt");
    EXPECT_NE(err.find("make_book.sh: cannot write /dev/full: No space left on device\n"), std::string::npos) << err;
    EXPECT_EQ(0, RunIn("cmp analysis_before.txt analysis.txt")) << "the analysis was replaced";
    EXPECT_EQ(0, RunIn("test -z \"$(ls -A | grep new-)\"")) << "a file left beside the outputs";
}

TEST_F(DeepBookTest, StoppedMakeBookLeavesNoProcessAndKeepsItsOutputs)
{
    // Settings that keep the processes at work for minutes, stopped as soon
    // as they run: by SIGTERM to the script, and by Ctrl-C, SIGINT to its group.
    ASSERT_EQ(0, RunIn("cp " + ShellQuote(HYOKA_DAT) + " hyoka.dat"));
    const std::string workers = RUNS + "/entries/entries";
    for (const auto &[signal, status] : { std::pair{ SIGTERM, 143 }, std::pair{ SIGINT, 130 } }) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        WriteOldOutputs();
        const std::string command = "cd " + ShellQuote(RUNS) + " && exec env " + MakeBookSettings("JOBS=2 DEPTH=10") +
                                    " " + ShellQuote(MAKE_BOOK) + " 2> err.txt";
        const pid_t script = fork();
        ASSERT_GE(script, 0);
        if (script == 0) {
            setpgid(0, 0);
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char *>(nullptr));
            _exit(127);
        }
        setpgid(script, script);
        // Stopped once both processes run and the first has written an entry.
        const bool running = WaitFor(120, [&] {
            const std::string first = ReadAll(workers + "0.txt");
            return ProcessesNaming(workers).size() == 2 &&
                   ReadAll(workers + "1.txt").find("# to grow: ") != std::string::npos &&
                   first.find("\nf5") != std::string::npos;
        });
        EXPECT_TRUE(running) << "the processes never ran; " << ReadAll(RUNS + "/err.txt");
        kill(signal == SIGTERM ? script : -script, signal);
        int result = 0;
        EXPECT_TRUE(WaitFor(60, [&] { return waitpid(script, &result, WNOHANG) == script; }));
        EXPECT_TRUE(WIFEXITED(result) && WEXITSTATUS(result) == status) << result;
        EXPECT_TRUE(WaitFor(10, [&] { return ProcessesNaming(workers).empty(); })) << "a process left running";
        for (pid_t left : ProcessesNaming(workers)) kill(left, SIGKILL);
        if (!running) kill(-script, SIGKILL);

        EXPECT_EQ(ReadAll(RUNS + "/analysis.txt"), OLD_ANALYSIS);
        EXPECT_EQ(ReadAll(RUNS + "/joseki.txt"), OLD_BOOK);
        // What the processes wrote stays, in whole lines that --known reads.
        for (int shard = 0; shard < 2; shard++) {
            const std::string entries = ReadAll(workers + std::to_string(shard) + ".txt");
            EXPECT_EQ(entries.rfind("# grow 10 8 40 6 18\n", 0), 0u) << entries;
            EXPECT_TRUE(!entries.empty() && entries.back() == '\n');
        }
        EXPECT_EQ(0, RunIn("cat entries/entries*.txt > known.txt && " + ShellQuote(DEEP_BOOK) +
                           " grow --known known.txt 1 1 0 1 1 0 1 known_check.txt lines.txt 2>/dev/null"));
    }
}

}   // namespace
