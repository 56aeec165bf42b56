// The referee run as a program against fake GTP engines: its summary and
// saved games are checked against a replay by the bitboard rules, and an
// engine that breaks a rule, dies or hangs loses its game. Stopped by a
// signal, it leaves no engine behind; its engines hold no pipe but their own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "command_limit.h"
#include "othello_bitboard.h"
#include "shell_quote.h"
#include "tool_test_files.h"
#include "tool_test_processes.h"

namespace {

const std::string FAKE = ShellQuote(FAKE_GTP_ENGINE);
// Far above any match here, so that only a hang reaches it.
const int MATCH_SECONDS = 120;

struct MatchRun {
    int status = -1;
    std::string out, err;             // err without the progress lines
    std::vector<std::string> saved;   // the lines of --save-games
};

// A folder per test, since ctest runs them side by side.
std::string TestFolder()
{
    const std::string dir =
        std::string(REFEREE_RUNS) + "/" + testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(dir);
    return dir;
}

// A match between two engine commands, its games saved over games.txt as
// it stands (none when absent).
MatchRun RunReferee(const std::string &options, const std::string &a, const std::string &b)
{
    const std::string dir = TestFolder();
    const std::string command = "timeout -k 10 " + std::to_string(MATCH_SECONDS) + " " + ShellQuote(REFEREE) + " " +
                                options + " --save-games " + ShellQuote(dir + "/games.txt") + " " + ShellQuote(a) +
                                " " + ShellQuote(b) + " > " + ShellQuote(dir + "/out.txt") + " 2> " +
                                ShellQuote(dir + "/err.txt");
    const int result = SystemWithin(command);
    MatchRun run;
    run.status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    run.out = ReadAll(dir + "/out.txt");
    // A slow or busy machine adds progress lines anywhere.
    run.err = WithoutProgress(ReadAll(dir + "/err.txt"));
    if (run.status == 124) run.err += "(the match did not end within " + std::to_string(MATCH_SECONDS) + " s)\n";
    std::istringstream lines(ReadAll(dir + "/games.txt"));
    for (std::string line; std::getline(lines, line);) run.saved.push_back(line);
    return run;
}

// A match between two fake engines given their arguments.
MatchRun Referee(const std::string &options, const std::string &a, const std::string &b)
{
    std::remove((TestFolder() + "/games.txt").c_str());
    return RunReferee(options, FAKE + " " + a, FAKE + " " + b);
}

// A saved game replayed: passes put back where the side to move has none.
struct Replay {
    bool legal = false;
    int blackMinusWhite = 0;
    std::vector<int> moves;
    bool passed[2] = { false, false };   // black, white had to pass
};

Replay ReplayLine(const std::string &line)
{
    Replay r;
    std::istringstream in(line);
    std::string moves;
    int result = 0;
    if (!(in >> moves >> result) || moves.size() % 2) return r;
    bitboard::Position p = bitboard::StartPosition();
    for (size_t i = 0; i < moves.size(); i += 2) {
        if (bitboard::LegalMoves(p.own, p.opp) == 0) {
            r.passed[p.blackToMove ? 0 : 1] = true;
            bitboard::Pass(p);
        }
        const int s = bitboard::ParseSquare(moves.substr(i, 2));
        if (!bitboard::Play(p, s)) return r;
        r.moves.push_back(s);
    }
    r.blackMinusWhite = __builtin_popcountll(bitboard::BlackDiscs(p)) - __builtin_popcountll(bitboard::WhiteDiscs(p));
    r.legal = bitboard::IsOver(p) && r.blackMinusWhite == result;
    return r;
}

std::string Expected(int games, int wins, int draws, int losses)
{
    return "games " + std::to_string(games) + ": A wins " + std::to_string(wins) + ", draws " + std::to_string(draws) +
           ", losses " + std::to_string(losses) + "\n";
}

std::vector<std::string> Sorted(std::vector<std::string> lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

size_t CommonPrefix(const std::vector<int> &a, const std::vector<int> &b)
{
    size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
    return n;
}

TEST(Referee, SummaryAndSavedGamesAgreeWithTheRules)
{
    const MatchRun run = Referee("--games 40 --jobs 1", "first", "last");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.saved.size(), 40u);
    int wins = 0, draws = 0, losses = 0, discs = 0;
    std::set<std::vector<int>> openings;
    std::vector<Replay> replays;
    for (size_t g = 0; g < run.saved.size(); ++g) {
        const Replay r = ReplayLine(run.saved[g]);
        ASSERT_TRUE(r.legal) << "game " << g << ": " << run.saved[g];
        const int diff = g % 2 == 0 ? r.blackMinusWhite : -r.blackMinusWhite;   // engine A black in even games
        wins += diff > 0, draws += diff == 0, losses += diff < 0;
        discs += diff;
        replays.push_back(r);
    }
    for (size_t g = 0; g < replays.size(); g += 2) {
        EXPECT_GE(CommonPrefix(replays[g].moves, replays[g + 1].moves), 4u) << "a pair shares its opening";
        openings.insert(std::vector<int>(replays[g].moves.begin(), replays[g].moves.begin() + 4));
    }
    EXPECT_EQ(openings.size(), 20u) << "every pair has an opening of its own";
    EXPECT_NE(run.out.find(Expected(40, wins, draws, losses)), std::string::npos) << run.out;
    char line[64];
    std::snprintf(line, sizeof line, "score %.1f %%", 100.0 * (wins + 0.5 * draws) / 40);
    EXPECT_NE(run.out.find(line), std::string::npos) << run.out;
    std::snprintf(line, sizeof line, "disc difference %+.2f", discs / 40.0);
    EXPECT_NE(run.out.find(line), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("forfeits: A 0, B 0"), std::string::npos) << run.out;

    // Games in parallel are the same games.
    const MatchRun parallel = Referee("--games 40 --jobs 3", "first", "last");
    ASSERT_EQ(parallel.status, 0) << parallel.err;
    EXPECT_EQ(Sorted(run.saved), Sorted(parallel.saved));
    EXPECT_NE(parallel.out.find(Expected(40, wins, draws, losses)), std::string::npos) << parallel.out;
}

// The least of a position's eight images under the board's symmetries.
std::pair<uint64_t, uint64_t> SymmetryClass(const bitboard::Position &p)
{
    std::pair<uint64_t, uint64_t> least{ ~0ULL, ~0ULL };
    for (int t = 0; t < 8; ++t) {
        uint64_t black = 0, white = 0;
        for (int s = 0; s < 64; ++s) {
            int r = s / 8, c = s % 8;
            if (t & 1) std::swap(r, c);
            if (t & 2) r = 7 - r;
            if (t & 4) c = 7 - c;
            black |= (bitboard::BlackDiscs(p) >> s & 1) << (r * 8 + c);
            white |= (bitboard::WhiteDiscs(p) >> s & 1) << (r * 8 + c);
        }
        least = std::min(least, std::make_pair(black, white));
    }
    return least;
}

TEST(Referee, TheFixedOpeningsAreDistinctAndMeetEverySymmetryClassFirst)
{
    const MatchRun run = Referee("--games 200 --jobs 1", "first", "first");
    ASSERT_EQ(run.saved.size(), 200u) << run.err;
    std::set<std::pair<uint64_t, uint64_t>> positions, classes;
    size_t classesInFirstRound = 0;
    for (size_t g = 0; g < run.saved.size(); g += 2) {
        const Replay r = ReplayLine(run.saved[g]);
        ASSERT_TRUE(r.legal);
        bitboard::Position p = bitboard::StartPosition();
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(bitboard::Play(p, r.moves[i]));
        positions.insert({ bitboard::BlackDiscs(p), bitboard::WhiteDiscs(p) });
        classes.insert(SymmetryClass(p));
        if (g / 2 + 1 == 60) classesInFirstRound = classes.size();
    }
    EXPECT_EQ(positions.size(), 100u) << "no opening position repeats";
    // 4 moves reach 60 positions that differ under the symmetries; each comes once before any comes again.
    EXPECT_EQ(classesInFirstRound, 60u);
    EXPECT_EQ(classes.size(), 60u);
}

// A row of a table, named by its name in ctest's list.
template <typename Row>
std::string RowName(const testing::TestParamInfo<Row> &info)
{
    return info.param.name;
}

struct Forfeit {
    const char *name;
    const char *engineB;
    const char *options;
    const char *reason;
};

void PrintTo(const Forfeit &f, std::ostream *os) { *os << f.name; }

class ForfeitingEngine : public testing::TestWithParam<Forfeit> {};

TEST_P(ForfeitingEngine, LosesEveryGame)
{
    const Forfeit &f = GetParam();
    const MatchRun run = Referee("--games 4 --jobs 2 " + std::string(f.options), "first", f.engineB);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(Expected(4, 4, 0, 0)), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("score 100.0 %"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("disc difference +64.00"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("forfeits: A 0, B 4"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find(f.reason), std::string::npos) << run.err;
    EXPECT_TRUE(run.saved.empty()) << "a forfeited game is not saved";
}

// Only the hang waits for --move-timeout; it is long enough for engine A,
// started under a sanitizer on a busy machine, to answer every command.
INSTANTIATE_TEST_SUITE_P(
    Referee, ForfeitingEngine,
    testing::Values(Forfeit{ "IllegalMove", "first illegal-at 3", "", "illegal move" },
                    Forfeit{ "PassWithAMove", "first pass-at 2", "", "passed with a move to play" },
                    Forfeit{ "Dies", "first die-at 2", "", "no answer to genmove" },
                    Forfeit{ "Hangs", "first hang-at 2", "--move-timeout 10", "no answer to genmove" }),
    RowName<Forfeit>);

TEST(Referee, PassesAreServedToBothKindsOfEngineAndAMoveInPlaceOfAPassLoses)
{
    // In game order: engine B is white in even games.
    const MatchRun plain = Referee("--games 200 --jobs 1", "first", "last");
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(plain.saved.size(), 200u);
    int gamesWithPasses = 0;
    for (const std::string &line : plain.saved) {
        const Replay r = ReplayLine(line);
        ASSERT_TRUE(r.legal) << line;
        gamesWithPasses += r.passed[0] || r.passed[1];
    }
    ASSERT_GT(gamesWithPasses, 0) << "the match must hold passes to show anything";

    // An engine that takes no "pass" command and passes by itself.
    const MatchRun strict = Referee("--games 200 --jobs 4", "first strict-pass", "last strict-pass");
    ASSERT_EQ(strict.status, 0) << strict.err;
    EXPECT_EQ(Sorted(plain.saved), Sorted(strict.saved));
    EXPECT_NE(strict.out.find("forfeits: A 0, B 0"), std::string::npos) << strict.out;

    // One that plays a square when it has none: it loses the games where it must pass.
    int bMustPass = 0;
    for (size_t g = 0; g < plain.saved.size(); ++g) bMustPass += ReplayLine(plain.saved[g]).passed[g % 2 == 0 ? 1 : 0];
    ASSERT_GT(bMustPass, 0);
    const MatchRun noPass = Referee("--games 200 --jobs 4", "first", "last nopass");
    ASSERT_EQ(noPass.status, 0) << noPass.err;
    EXPECT_NE(noPass.out.find("forfeits: A 0, B " + std::to_string(bMustPass) + "\n"), std::string::npos) << noPass.out;
    EXPECT_NE(noPass.err.find("where it must pass"), std::string::npos);
    EXPECT_EQ(noPass.saved.size(), 200u - bMustPass);
}

TEST(Referee, RandomOpeningsFollowTheSeedAndTheirLength)
{
    const MatchRun one = Referee("--games 30 --jobs 1 --random-openings 6-10 --seed 3", "first", "last");
    const MatchRun again = Referee("--games 30 --jobs 1 --random-openings 6-10 --seed 3", "first", "last");
    const MatchRun other = Referee("--games 30 --jobs 1 --random-openings 6-10 --seed 4", "first", "last");
    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_EQ(one.saved.size(), 30u);
    EXPECT_EQ(one.saved, again.saved);
    EXPECT_NE(one.saved, other.saved);
    std::set<std::vector<int>> openings;
    for (size_t g = 0; g < one.saved.size(); g += 2) {
        const Replay black = ReplayLine(one.saved[g]), white = ReplayLine(one.saved[g + 1]);
        ASSERT_TRUE(black.legal && white.legal);
        EXPECT_GE(CommonPrefix(black.moves, white.moves), 6u);
        openings.insert(std::vector<int>(black.moves.begin(), black.moves.begin() + 6));
    }
    EXPECT_EQ(openings.size(), 15u);
}

TEST(Referee, RefusesAWrongCommandLine)
{
    const struct {
        const char *options;
        const char *message;
    } cases[] = {
        { "--games 0", "referee: --games takes a whole number from 1 to 1000000, not '0'\n" },
        { "--random-openings 9-4", "referee: --random-openings takes MIN-MAX" },
        { "--jobs", "referee: --jobs takes a whole number from 1 to 256, not '--save-games'\n" },
        { "--bogus 1", "referee: unknown option '--bogus'\n" },
        { "--openings 10 --random-openings 4-6", "referee: --openings sizes the fixed set" },
    };
    for (const auto &c : cases) {
        const MatchRun run = Referee(c.options, "first", "last");
        EXPECT_EQ(run.status, 2) << c.options;
        EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
        EXPECT_NE(run.err.find("\nusage: referee"), std::string::npos) << run.err;
        EXPECT_TRUE(run.saved.empty()) << c.options;
    }
}

// An engine that does not start ends the match with its name, its command
// and the end of its standard error; the saved games stay as they were.
TEST(Referee, StopsWhenAnEngineDoesNotStartAndShowsWhy)
{
    const std::string dir = TestFolder();
    const std::string noData = dir + "/no_data";
    std::filesystem::create_directories(noData);
    ASSERT_TRUE(std::filesystem::is_directory(noData));
    const struct {
        std::string options, engineB;
        std::vector<std::string> shown, hidden;
    } cases[] = {
        { "",
          FAKE + " first exit-at-start",
          { "    fake: line 3 of 12 before it ends\n", "    fake: line 12 of 12 before it ends\n" },
          { "line 2 of 12" } },
        { "--dir-b " + ShellQuote(noData),
          ShellQuote(GTP_ENGINE),
          { "    gtp_engine: Error 0001 : Can not open 'josekiconvert.dat'\n" },
          {} },
        { "", ShellQuote(dir + "/no_such_engine"), { "no_such_engine: not found" }, {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.engineB);
        std::ofstream(dir + "/games.txt") << "kept\n";
        const MatchRun run = RunReferee("--games 4 " + c.options, FAKE + " first", c.engineB);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "") << "no summary";
        EXPECT_EQ(run.saved, std::vector<std::string>{ "kept" });
        const std::string said = "referee: engine B (" + c.engineB +
                                 ") does not start or does not take \"boardsize 8\"\n"
                                 "  engine B's standard error ended with:\n";
        EXPECT_EQ(run.err.rfind(said, 0), 0u) << run.err;
        for (const std::string &text : c.shown) EXPECT_NE(run.err.find(text), std::string::npos) << run.err;
        for (const std::string &text : c.hidden) EXPECT_EQ(run.err.find(text), std::string::npos) << run.err;
    }
}

// A forfeit shows what the engine wrote on standard error during that
// game, if anything; an engine that wrote nothing has nothing shown.
TEST(Referee, AForfeitShowsTheEndOfTheEnginesStandardError)
{
    const struct {
        const char *engineB;
        const char *reason;
        const char *lastLine;   // null for none
    } cases[] = {
        { "first chatty die-at 3", "forfeit by B: no answer to genmove", "    fake: genmove 3 of this game\n" },
        { "first chatty illegal-at 15", "forfeit by B: illegal move", "    fake: genmove 15 of this game\n" },
        { "first die-at 3", "forfeit by B: no answer to genmove", nullptr },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.engineB);
        const MatchRun run = Referee("--games 2 --jobs 1", "last", c.engineB);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("forfeits: A 0, B 2"), std::string::npos) << run.out;
        // The progress lines of a slow run may fall between the report's lines.
        const std::string err = WithoutProgress(run.err);
        const size_t game = err.find(c.reason);
        ASSERT_NE(game, std::string::npos) << run.err;
        const std::string after = err.substr(err.find('\n', game) + 1);
        if (!c.lastLine) {
            EXPECT_EQ(err.find("standard error"), std::string::npos) << run.err;
            continue;
        }
        const std::string shown = "  engine B's standard error ended with:\n";
        ASSERT_EQ(after.rfind(shown, 0), 0u) << run.err;
        // The last ten lines of that game only, its last genmove last.
        std::istringstream lines(after.substr(shown.size()));
        std::vector<std::string> kept;
        for (std::string line; std::getline(lines, line) && line.rfind("    ", 0) == 0;) kept.push_back(line + "\n");
        ASSERT_FALSE(kept.empty());
        EXPECT_EQ(kept.back(), c.lastLine);
        EXPECT_LE(kept.size(), 10u);
        EXPECT_EQ(kept.size(), std::string(c.engineB).find("15") != std::string::npos ? 10u : 3u);
    }
}

// The lines of a fake engine's log that begin with what, e.g. "start ".
std::vector<std::string> LogLines(const std::string &log, const std::string &what)
{
    std::vector<std::string> found;
    std::istringstream lines(ReadAll(log));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(what, 0) == 0) found.push_back(line);
    }
    return found;
}

// With games side by side and engines that die and start again, every
// engine holds its own standard input, output and error and nothing else:
// no pipe of another engine, which would keep that one from ever seeing
// the end of its input.
TEST(Referee, AnEngineHoldsOnlyItsOwnThreeDescriptors)
{
    const std::string log = TestFolder() + "/engines.log";
    std::remove(log.c_str());
    const MatchRun run =
        Referee("--games 40 --jobs 6", "first log " + ShellQuote(log), "last die-at 12 log " + ShellQuote(log));
    ASSERT_EQ(run.status, 0) << run.err;
    // Engine B dies in every game, so that one starts for each.
    EXPECT_NE(run.out.find("forfeits: A 0, B 40\n"), std::string::npos) << run.out;
    const std::vector<std::string> started = LogLines(log, "start ");
    EXPECT_GT(started.size(), 40u);
    for (const std::string &line : started) EXPECT_EQ(line.substr(line.find(" fds")), " fds 0 1 2") << line;
}

// The referee started as a shell starts a job, in a process group of its
// own, with its standard output and error in dir; on the first `cpus` CPUs
// this test may use, when that is not 0.
pid_t StartReferee(const std::string &dir, const std::vector<std::string> &arguments, int cpus = 0)
{
    cpu_set_t own, some;
    CPU_ZERO(&some);
    sched_getaffinity(0, sizeof own, &own);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cpus; ++cpu) {
        if (CPU_ISSET(cpu, &own)) CPU_SET(cpu, &some), ++taken;
    }
    std::vector<std::string> words = { REFEREE };
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    for (std::string &word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string out = dir + "/out.txt", err = dir + "/err.txt";
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        if (cpus > 0 && sched_setaffinity(0, sizeof some, &some) != 0) _exit(126);
        const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (outFd < 0 || errFd < 0 || dup2(outFd, 1) < 0 || dup2(errFd, 2) < 0) _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (pid > 0) setpgid(pid, pid);
    return pid;
}

// The referee's status as a shell shows it, 128 and the signal for one that
// a signal ended; -1 when it did not end within a minute (it is then killed).
int StatusOf(pid_t referee)
{
    int result = 0;
    if (referee <= 0) return -1;
    if (!WaitFor(60, [&] { return waitpid(referee, &result, WNOHANG) == referee; })) {
        kill(-referee, SIGKILL);
        waitpid(referee, &result, 0);
        return -1;
    }
    return WIFSIGNALED(result) ? 128 + WTERMSIG(result) : WEXITSTATUS(result);
}

std::vector<std::string> FolderNames(const std::string &dir)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

struct Stop {
    const char *name;
    int signal;
    bool toGroup;   // as Ctrl-C sends it, to the referee's process group
};

void PrintTo(const Stop &stop, std::ostream *os) { *os << stop.name; }

class StoppedReferee : public testing::TestWithParam<Stop> {};

// A match whose four games at once all hang, stopped: every engine the
// referee started ends, the referee ends by the signal, and the saved games
// stay as they were, with no file beside them and no forfeit reported.
TEST_P(StoppedReferee, EndsEveryEngineItStartedAndKeepsTheSavedGames)
{
    const Stop &stop = GetParam();
    const std::string dir = TestFolder();
    const std::string log = dir + "/engines.log", games = dir + "/games.txt";
    std::remove(log.c_str());
    std::ofstream(games) << "kept\n";
    std::filesystem::copy_file(games, dir + "/games.copy", std::filesystem::copy_options::overwrite_existing);
    const std::string engine = FAKE + " first log " + ShellQuote(log);
    const pid_t referee = StartReferee(dir, { "--games", "16", "--jobs", "4", "--move-timeout", "100000",
                                              "--save-games", games, engine, engine + " hang-at 1" });
    ASSERT_GT(referee, 0);
    // Engine B hangs at its first genmove, so each game at once comes to it.
    EXPECT_TRUE(WaitFor(60, [&] { return LogLines(log, "hang ").size() == 4; }))
        << ReadAll(log) << ReadAll(dir + "/err.txt");
    kill(stop.toGroup ? -referee : referee, stop.signal);
    EXPECT_EQ(StatusOf(referee), 128 + stop.signal);
    EXPECT_TRUE(WaitFor(30, [&] { return ProcessesNaming(log).empty(); })) << "an engine left running";
    for (pid_t left : ProcessesNaming(log)) kill(left, SIGKILL);
    EXPECT_EQ(LogLines(log, "start ").size(), 8u) << "both engines of each game, none after the stop";
    EXPECT_EQ(ReadAll(games), ReadAll(dir + "/games.copy"));
    EXPECT_EQ(FolderNames(dir),
              (std::vector<std::string>{ "engines.log", "err.txt", "games.copy", "games.txt", "out.txt" }));
    EXPECT_EQ(ReadAll(dir + "/out.txt"), "") << "no summary";
    EXPECT_EQ(WithoutProgress(ReadAll(dir + "/err.txt")), "") << "no forfeit for a game cut short";
}

INSTANTIATE_TEST_SUITE_P(Referee, StoppedReferee,
                         testing::Values(Stop{ "CtrlC", SIGINT, true }, Stop{ "Sigterm", SIGTERM, false },
                                         Stop{ "ClosedTerminal", SIGHUP, false }),
                         RowName<Stop>);

struct Cpus {
    const char *name;
    int cpus;   // the CPUs the referee may use
    int jobs;   // the games it then plays at once
};

void PrintTo(const Cpus &c, std::ostream *os) { *os << c.name; }

class RefereeOnCpus : public testing::TestWithParam<Cpus> {};

// Without --jobs, the games at once are the CPUs the referee may use less
// one, at least one. Each game holds at its start until every engine the
// test waits for has started, so the count of engines started is that of
// the games at once, however fast the machine is.
TEST_P(RefereeOnCpus, PlaysAGameAtOnceForEachCpuItMayUseButOne)
{
    const Cpus &c = GetParam();
    cpu_set_t own;
    ASSERT_EQ(sched_getaffinity(0, sizeof own, &own), 0);
    if (CPU_COUNT(&own) < c.cpus) GTEST_SKIP() << "this test may use " << CPU_COUNT(&own) << " CPUs";
    const std::string dir = TestFolder();
    const std::string log = dir + "/engines.log", go = dir + "/go";
    std::remove(log.c_str());
    std::remove(go.c_str());
    const std::string engine = FAKE + " first log " + ShellQuote(log) + " wait-for " + ShellQuote(go);
    const pid_t referee = StartReferee(
        dir, { "--games", "8", "--move-timeout", "100000", "--save-games", dir + "/games.txt", engine, engine },
        c.cpus);
    ASSERT_GT(referee, 0);
    const size_t engines = 2 * static_cast<size_t>(c.jobs);
    EXPECT_TRUE(WaitFor(60, [&] { return LogLines(log, "start ").size() >= engines; }))
        << ReadAll(log) << ReadAll(dir + "/err.txt");
    std::ofstream(go).put('\n');
    EXPECT_EQ(StatusOf(referee), 0) << ReadAll(dir + "/err.txt");
    EXPECT_EQ(LogLines(log, "start ").size(), engines) << "the two engines of each game at once";
    std::istringstream saved(ReadAll(dir + "/games.txt"));
    int games = 0;
    for (std::string line; std::getline(saved, line);) games += ReplayLine(line).legal;
    EXPECT_EQ(games, 8);
}

INSTANTIATE_TEST_SUITE_P(Referee, RefereeOnCpus,
                         testing::Values(Cpus{ "OneCpu", 1, 1 }, Cpus{ "TwoCpus", 2, 1 }, Cpus{ "FourCpus", 4, 3 }),
                         RowName<Cpus>);

}   // namespace
