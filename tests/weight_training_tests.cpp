// The weight trainer: the records it writes load back through the game's
// reader as exactly the weights it means, and a whole run on a few games
// gives a hyoka.dat whose weights, read by the game's own leaf evaluation,
// are the ones fitted and do track the exact values of the games' positions.
// The games' maker, run over a fake referee: every setting's games gathered
// into OUT, the games kept after a failure, nothing left when it is stopped.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "command_limit.h"
#include "computer_turn.h"
#include "evaluation.h"
#include "exact_solver.h"
#include "othello_bitboard.h"
#include "pattern_weights.h"
#include "search_stack.h"
#include "shell_quote.h"
#include "tool_test_files.h"
#include "weight_file.h"

namespace {

const std::string RUNS = TRAINER_RUNS;

void ClearWeights()
{
    for (int i = 0; i < EVALUATION_WEIGHT_COUNT; ++i) evaluationWeights[i] = rawWeightSums[i] = 0;
}

bool LoadWeightFile(const std::string &path)
{
    FILE *file = std::fopen(path.c_str(), "r");
    if (file == nullptr) return false;
    ClearWeights();
    const int valid = ReadEvaluationWeights(file);
    std::fclose(file);
    return valid == 1;
}

int RunTrainer(const std::string &arguments)
{
    const std::string command =
        ShellQuote(TRAIN_WEIGHTS) + " " + arguments + " > " + ShellQuote(RUNS + "/log.txt") + " 2>&1";
    const int status = SystemWithin(command);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(WeightRecords, LoadBackAsTheWeightTheyWereWrittenFor)
{
    std::vector<int> weights;
    for (int w = -3000; w <= 3000; ++w) weights.push_back(w);
    for (int w :
         { 100000, -100000, 5000000, -5000000, training::MAX_WRITABLE_WEIGHT, -training::MAX_WRITABLE_WEIGHT }) {
        weights.push_back(w);
    }
    const std::string path = RUNS + "/records.dat";
    {
        std::ofstream out(path);
        for (size_t i = 0; i < weights.size(); ++i) {
            const training::WeightRecord r = training::RecordForWeight(int(i), weights[i]);
            ASSERT_EQ(r.index, int(i));
            ASSERT_LE(std::abs(r.rawSum), int(WEIGHT_RAW_SUM_LIMIT)) << weights[i];
            ASSERT_GE(r.count, 0);
            out << r.index << ' ' << r.rawSum << ' ' << r.count << '\n';
        }
    }
    ASSERT_TRUE(LoadWeightFile(path));
    for (size_t i = 0; i < weights.size(); ++i) ASSERT_EQ(evaluationWeights[i], weights[i]) << "index " << i;
}

// Search board 8 from a bitboard position, by square name: column letter
// for X, row digit for Y.
void PutOnBoard8(const bitboard::Position &p)
{
    const uint64_t black = bitboard::BlackDiscs(p), white = bitboard::WhiteDiscs(p);
    for (int s = 0; s < 64; ++s) {
        const std::string name = bitboard::SquareName(s);
        const int cell = (black >> s & 1) ? 1 : (white >> s & 1) ? -1 : 0;
        searchBoards[(name[0] - 'a') * 8 + (name[1] - '1')][8] = cell;
    }
}

struct Phase {
    int rootDiscs;   // a root disc count that selects the block
    int from, to;    // the boards the block was fitted to
};
const Phase PHASES[] = { { 20, 11, 31 }, { 30, 30, 41 }, { 38, 40, 49 }, { 45, 48, 56 } };

// Root mean squared distance, in points, between the leaf value above even
// and 10 points a disc of the exact value, over the games' boards of a phase.
double LeafError(const std::vector<std::vector<bitboard::Position>> &games, const std::vector<std::vector<int>> &labels,
                 const Phase &phase)
{
    double total = 0;
    int n = 0;
    discCount = phase.rootDiscs;
    lastMoveX = lastMoveY = 0;
    for (size_t g = 0; g < games.size(); ++g) {
        for (size_t k = 0; k < games[g].size(); ++k) {
            const int discs = bitboard::DiscCount(games[g][k]);
            if (discs < phase.from || discs > phase.to) continue;
            PutOnBoard8(games[g][k]);
            EvaluateLeafBoard();
            const int leaf = searchScores[0][8];
            if (leaf == BLACK_WIPE_OUT_SCORE || leaf == WHITE_WIPE_OUT_SCORE) continue;
            const double d = leaf - SCORE_EVEN - DISC_DIFFERENCE_WEIGHT * labels[g][k];
            total += d * d;
            ++n;
        }
    }
    return n == 0 ? -1 : std::sqrt(total / n);
}

TEST(WeightTrainer, WritesTheFittedWeightsAndTheyTrackTheGamesValues)
{
    const std::string hyoka = RUNS + "/hyoka.dat", fitted = RUNS + "/fitted.txt";
    std::remove(hyoka.c_str());
    ASSERT_EQ(RunTrainer("--games " + ShellQuote(TRAINING_GAMES) + " --out " + ShellQuote(hyoka) + " --fitted " +
                         ShellQuote(fitted) + " --threads 2 --seed 5 --lambdas 0.5,2"),
              0);

    // Every record keeps to the loader's limits and names each index once.
    std::ifstream records(hyoka);
    long long index, raw, count;
    std::map<long long, int> seen;
    while (records >> index >> raw >> count) {
        ASSERT_GE(index, 0);
        ASSERT_LT(index, EVALUATION_WEIGHT_COUNT);
        ASSERT_LE(std::llabs(raw), WEIGHT_RAW_SUM_LIMIT);
        ASSERT_GE(count, 0);
        ASSERT_LE(count, WEIGHT_COUNT_LIMIT);
        ASSERT_EQ(++seen[index], 1) << index;
    }
    ASSERT_TRUE(records.eof());

    // Loaded, the table is the fitted one, entry for entry, zero elsewhere.
    std::vector<int> expected(EVALUATION_WEIGHT_COUNT, 0);
    std::ifstream fit(fitted);
    int weight, blocksFilled[4] = {};
    while (fit >> index >> weight) {
        expected[index] = weight;
        ++blocksFilled[index / PHASE_BLOCK_SIZE];
    }
    for (int filled : blocksFilled) EXPECT_GT(filled, 100);
    ASSERT_TRUE(LoadWeightFile(hyoka));
    for (int i = 0; i < EVALUATION_WEIGHT_COUNT; ++i) ASSERT_EQ(evaluationWeights[i], expected[i]) << "index " << i;

    // The game's leaf evaluation with these weights lies far closer to the
    // exact values than the fixed terms alone, in every phase: the trainer's
    // features are the ones the evaluation reads.
    std::vector<std::vector<bitboard::Position>> games;
    std::vector<std::vector<int>> labels;
    std::ifstream in(TRAINING_GAMES);
    std::string moves;
    int difference;
    while (in >> moves >> difference) {
        bitboard::Position p = bitboard::StartPosition();
        games.emplace_back();
        for (size_t i = 0; i < moves.size(); i += 2) {
            if (bitboard::LegalMoves(p.own, p.opp) == 0) bitboard::Pass(p);
            ASSERT_TRUE(bitboard::Play(p, bitboard::ParseSquare(moves.substr(i, 2))));
            games.back().push_back(p);
        }
        // Boards up to 50 discs take the exact value at 50 discs; later ones their own.
        labels.emplace_back();
        int early = difference;
        for (const bitboard::Position &q : games.back()) {
            if (bitboard::DiscCount(q) == 50) early = solver::SolveBlackMinusWhite(q);
        }
        for (const bitboard::Position &q : games.back()) {
            labels.back().push_back(bitboard::DiscCount(q) <= 50 ? early : solver::SolveBlackMinusWhite(q));
        }
    }
    ASSERT_FALSE(games.empty());
    for (const Phase &phase : PHASES) {
        const double trained = LeafError(games, labels, phase);
        ClearWeights();
        const double untrained = LeafError(games, labels, phase);
        ASSERT_TRUE(LoadWeightFile(hyoka));
        ASSERT_GT(untrained, 0) << phase.rootDiscs;
        EXPECT_LT(trained, 0.25 * untrained) << "root discs " << phase.rootDiscs;
    }
}

TEST(WeightTrainer, RefusesAGameFileThatIsNotLegalGames)
{
    const std::string bad = RUNS + "/bad_games.txt", hyoka = RUNS + "/unwritten.dat";
    for (const char *text : { "f5d6c3d3c4f4f6f6 0\n", "f5d6 x\n", "f5d6 0\n", "f5z9 0\n" }) {
        std::ofstream(bad) << text;
        std::remove(hyoka.c_str());
        EXPECT_EQ(RunTrainer("--games " + ShellQuote(bad) + " --out " + ShellQuote(hyoka)), 1) << text;
        EXPECT_FALSE(std::ifstream(hyoka).good()) << text;
    }
    EXPECT_EQ(RunTrainer("--games"), 2);
}

// A referee that plays nothing: it saves one line of its seed, games, jobs
// and first engine, fails at FAIL_AT's seed, writes out.txt itself at
// WRITE_OUT_AT's, and with HANG waits for ever with a child of its own.
// With RUN_ENGINE it starts its first engine as the referee does, through
// sh, and fails when that fails.
const char FAKE_REFEREE[] = R"(#!/bin/sh
jobs=-
while [ $# -gt 2 ]; do
  case "$1" in
    --seed) seed="$2"; shift 2 ;;
    --games) games="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --save-games) save="$2"; shift 2 ;;
    *) shift ;;
  esac
done
if [ -n "${RUN_ENGINE:-}" ]; then sh -c "$1" < /dev/null || exit 1; fi
echo "$seed $games $jobs $1" > "$save"
if [ "$seed" = "${FAIL_AT:-}" ]; then exit 1; fi
if [ "$seed" = "${WRITE_OUT_AT:-}" ]; then echo theirs > out.txt; fi
if [ -n "${HANG:-}" ]; then
  echo $$ > referee.pid
  sleep 300 &
  echo $! > sleep.pid
  wait
fi
)";

// A folder of its own with the fake referee in it.
std::string GamesFolder(const std::string &name)
{
    const std::string dir = RUNS + "/" + name;
    EXPECT_EQ(SystemWithin("rm -rf " + ShellQuote(dir) + " && mkdir -p " + ShellQuote(dir)), 0);
    std::ofstream(dir + "/referee.sh") << FAKE_REFEREE;
    EXPECT_EQ(chmod((dir + "/referee.sh").c_str(), 0755), 0);
    return dir;
}

// make_training_games.sh ./referee.sh out.txt PER_SETTING, started in dir
// with the environment given (and RHINO=/bin/true), standard error to err.txt.
pid_t StartGames(const std::string &dir, const std::vector<std::string> &environment, const char *perSetting = "2")
{
    const pid_t pid = fork();
    if (pid == 0) {
        const int err = open((dir + "/err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (chdir(dir.c_str()) != 0 || err < 0 || dup2(err, 2) < 0) _exit(99);
        setenv("RHINO", "/bin/true", 1);
        for (const std::string &assignment : environment) putenv(const_cast<char *>(assignment.c_str()));
        execl(MAKE_TRAINING_GAMES, MAKE_TRAINING_GAMES, "./referee.sh", "out.txt", perSetting,
              static_cast<char *>(nullptr));
        _exit(98);
    }
    return pid;
}

int StatusOf(pid_t pid)
{
    bool cutOff = false;
    const int status = WaitWithin(pid, COMMAND_SECONDS, &cutOff);
    EXPECT_FALSE(cutOff) << "make_training_games.sh still ran after " << COMMAND_SECONDS << " s";
    if (status == -1) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The names in dir, but for the fake referee and its standard error.
std::vector<std::string> FolderNames(const std::string &dir)
{
    std::vector<std::string> names;
    DIR *folder = opendir(dir.c_str());
    if (folder == nullptr) return names;
    while (const dirent *entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && name != "referee.sh" && name != "err.txt") names.push_back(name);
    }
    closedir(folder);
    std::sort(names.begin(), names.end());
    return names;
}

// The line the fake referee saves at each of the 8 settings.
std::string SavedGames(int seedBase, int from, int to, const char *jobs)
{
    const char *settings[8] = { "-l 3 -r 1", "-l 3 -r 2", "-l 3 -r 3", "-l 3 -r 4",
                                "-l 3 -r 5", "-l 2 -r 3", "-l 2 -r 4", "-l 2 -r 5" };
    std::string text;
    for (int k = from; k < to; ++k) {
        text += std::to_string(seedBase + 1 + k) + " 2 " + jobs + " /bin/true " + settings[k] + "\n";
    }
    return text;
}

// The numbers as the referee is given them: decimal whatever zeros lead.
struct GatherCase {
    std::vector<std::string> environment;
    const char *perSetting;
    int seedBase;
    const char *jobs;   // as the referee sees --jobs
};

void PrintTo(const GatherCase &c, std::ostream *out)
{
    for (const std::string &assignment : c.environment) *out << assignment << " ";
    *out << "GAMES_PER_SETTING=" << c.perSetting;
}

class GatherTest : public ::testing::TestWithParam<GatherCase> {};

TEST_P(GatherTest, GathersEverySettingIntoOutAndLeavesNothingBeside)
{
    const GatherCase &c = GetParam();
    const std::string dir = GamesFolder("games_whole_" + std::to_string(c.seedBase) + "_" + c.jobs);
    EXPECT_EQ(StatusOf(StartGames(dir, c.environment, c.perSetting)), 0) << ReadAll(dir + "/err.txt");
    EXPECT_EQ(ReadAll(dir + "/out.txt"), SavedGames(c.seedBase, 0, 8, c.jobs));
    EXPECT_EQ(FolderNames(dir), std::vector<std::string>{ "out.txt" });
    const std::string err = ReadAll(dir + "/err.txt");
    EXPECT_NE(err.find("games 16 of 16, "), std::string::npos) << err;
    // The program RHINO names, not gtp-rhino.
    EXPECT_NE(err.find("setting 1 of 8 (true -l 3 -r 1), games 0 of 16"), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(Numbers, GatherTest,
                         ::testing::Values(GatherCase{ { "SEED_BASE=200", "JOBS=3" }, "2", 200, "3" },
                                           GatherCase{ { "SEED_BASE=0200", "JOBS=08" }, "02", 200, "8" },
                                           GatherCase{ { "JOBS=010" }, "2", 100, "10" }));

TEST(TrainingGames, ARhinoInAFolderWithASpaceIsStartedAsOneProgram)
{
    const std::string dir = GamesFolder("games_rhino_space");
    ASSERT_EQ(mkdir((dir + "/my engines").c_str(), 0755), 0);
    const std::string rhino = dir + "/my engines/rhino's twin";
    std::ofstream(rhino) << "#!/bin/sh\necho \"$*\" >> started.txt\n";
    ASSERT_EQ(chmod(rhino.c_str(), 0755), 0);
    const std::string setting = "RHINO=" + rhino;
    EXPECT_EQ(StatusOf(StartGames(dir, { setting, "RUN_ENGINE=1" })), 0) << ReadAll(dir + "/err.txt");
    EXPECT_EQ(ReadAll(dir + "/started.txt"),
              "-l 3 -r 1\n-l 3 -r 2\n-l 3 -r 3\n-l 3 -r 4\n-l 3 -r 5\n"
              "-l 2 -r 3\n-l 2 -r 4\n-l 2 -r 5\n");
    EXPECT_NE(ReadAll(dir + "/err.txt").find("(rhino's twin -l 2 -r 5)"), std::string::npos);
}

TEST(TrainingGames, AFailureKeepsTheGamesPlayedAndOutAsItWas)
{
    struct Failure {
        const char *environment;
        std::string kept;   // the games kept beside OUT
        const char *out;    // OUT afterwards, null for none
        const char *message;
    };
    const Failure FAILURES[] = {
        { "FAIL_AT=103", SavedGames(100, 0, 3, "-"), nullptr, "" },
        { "WRITE_OUT_AT=102", SavedGames(100, 0, 8, "-"), "theirs\n",
          "make_training_games.sh: out.txt appeared while the games were played; it is left as it was\n" },
    };
    for (const Failure &f : FAILURES) {
        SCOPED_TRACE(f.environment);
        const std::string dir = GamesFolder("games_failed");
        EXPECT_EQ(StatusOf(StartGames(dir, { f.environment })), 1);
        const std::string err = ReadAll(dir + "/err.txt");
        EXPECT_NE(err.find(f.message), std::string::npos) << err;
        const std::string said = "make_training_games.sh: the games played so far are kept in ";
        const size_t at = err.find(said);
        ASSERT_NE(at, std::string::npos) << err;
        const std::string kept = err.substr(at + said.size(), err.find('\n', at) - at - said.size());
        EXPECT_EQ(ReadAll(dir + "/" + kept), f.kept);
        if (f.out) {
            EXPECT_EQ(ReadAll(dir + "/out.txt"), f.out);
        } else {
            EXPECT_NE(access((dir + "/out.txt").c_str(), F_OK), 0);
        }
    }
}

// Gone, or a zombie nobody waits for.
bool Ended(const std::string &pidFile)
{
    const std::string pid = ReadAll(pidFile);
    const std::string stat = ReadAll("/proc/" + pid.substr(0, pid.find('\n')) + "/stat");
    const size_t close = stat.rfind(')');
    return close == std::string::npos || stat.compare(close, 3, ") Z") == 0;
}

TEST(TrainingGames, AStopEndsEveryProcessItStartedAndLeavesNoGames)
{
    for (int signal : { SIGINT, SIGTERM }) {
        SCOPED_TRACE(signal);
        const std::string dir = GamesFolder("games_stopped");
        const pid_t games = StartGames(dir, { "HANG=1" });
        for (int wait = 0; wait < 200 && ReadAll(dir + "/sleep.pid").empty(); ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_FALSE(ReadAll(dir + "/sleep.pid").empty()) << ReadAll(dir + "/err.txt");
        kill(games, signal);
        EXPECT_EQ(StatusOf(games), 128 + signal);
        bool ended = false;
        for (int wait = 0; wait < 100 && !ended; ++wait) {
            ended = Ended(dir + "/referee.pid") && Ended(dir + "/sleep.pid");
            if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_TRUE(ended) << "the referee and its child stopped";
        EXPECT_EQ(FolderNames(dir), (std::vector<std::string>{ "referee.pid", "sleep.pid" }));
        SystemWithin("kill $(cat " + ShellQuote(dir + "/referee.pid") + " " + ShellQuote(dir + "/sleep.pid") +
                     ") 2>/dev/null");
    }
}

}   // namespace
