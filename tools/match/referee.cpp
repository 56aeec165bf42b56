// A match between two GTP engines: pairs of games from one opening with the
// colours swapped, played in parallel, summed up from the first engine's side.
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "command_line.h"
#include "gtp_client.h"
#include "match_game.h"
#include "match_openings.h"
#include "othello_bitboard.h"
#include "output_file.h"
#include "progress.h"

namespace {

const char USAGE[] =
    "usage: referee [options] ENGINE_A ENGINE_B\n"
    "\n"
    "Plays two GTP engines, each a shell command, against each other; the results\n"
    "are engine A's.\n"
    "  --dir-a DIR, --dir-b DIR   folder each engine starts in (default: here)\n"
    "  --games N                  games to play (default 200); counted from 1, games\n"
    "                             2k-1 and 2k share an opening, engine A black in the odd one\n"
    "  --openings N               size of the fixed set of 4-move openings (default 100)\n"
    "  --random-openings MIN-MAX  instead, random openings of MIN..MAX legal moves\n"
    "  --seed N                   seed of the openings (default 1)\n"
    "  --jobs N                   games at once (default: the CPUs it may use minus one)\n"
    "  --move-timeout S           seconds an engine has for a reply (default 60)\n"
    "  --save-games FILE          one line per game that ended by the rules:\n"
    "                             the moves, a space, black's discs minus white's\n"
    "  --verbose                  a line per game on stderr\n";

struct Options {
    std::string engine[2];
    std::string dir[2];
    int64_t games = 200;
    int64_t openings = 100;
    int64_t randomMin = 0, randomMax = 0;
    bool random = false;
    int64_t seed = 1;
    int64_t jobs = 0;
    int64_t moveSeconds = 60;
    std::string saveFile;
    bool save = false;
    bool verbose = false;
};

// The CPUs this process may run on, as nproc counts them (taskset, a
// container's share); the online ones when that cannot be told.
long AvailableCpus()
{
    cpu_set_t cpus;
    if (sched_getaffinity(0, sizeof cpus, &cpus) == 0) return CPU_COUNT(&cpus);
    return sysconf(_SC_NPROCESSORS_ONLN);
}

void ParseOptions(int argc, char **argv, Options &o)
{
    bool openingsGiven = false;
    CommandLine line("referee", USAGE);
    line.Text("--dir-a", o.dir[0]);
    line.Text("--dir-b", o.dir[1]);
    line.Number("--games", 1, 1000000, o.games);
    line.Number("--openings", 1, 10000, o.openings, &openingsGiven);
    line.Values("--random-openings", { "MIN-MAX" }, [&o](const std::vector<std::string> &words) {
        const size_t dash = words[0].find('-');
        if (dash == std::string::npos || !ParseWholeNumber(words[0].substr(0, dash), 1, 40, o.randomMin) ||
            !ParseWholeNumber(words[0].substr(dash + 1), o.randomMin, 40, o.randomMax)) {
            return "--random-openings takes MIN-MAX, move counts from 1 to 40 with MIN at most MAX, not '" + words[0] +
                   "'";
        }
        o.random = true;
        return std::string();
    });
    line.Number("--seed", 0, 2147483647, o.seed);
    line.Number("--jobs", 1, 256, o.jobs);
    line.Number("--move-timeout", 1, 100000, o.moveSeconds);
    line.Text("--save-games", o.saveFile, &o.save);
    line.Flag("--verbose", o.verbose);
    line.Argument("ENGINE_A", o.engine[0]);
    line.Argument("ENGINE_B", o.engine[1]);
    line.Parse(argc, argv);
    if (openingsGiven && o.random) line.Refuse("--openings sizes the fixed set, which --random-openings replaces");
    if (o.jobs == 0) {
        const long cores = AvailableCpus();
        // Within what --jobs takes, on a machine of very many CPUs too.
        o.jobs = std::min<long>(cores > 2 ? cores - 1 : 1, 256);
    }
}

// The signals that stop a match: Ctrl-C, SIGTERM and a closed terminal, each
// unless it was ignored from the start (nohup, a script's background job).
sigset_t StopSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal : { SIGINT, SIGTERM, SIGHUP }) {
        struct sigaction now;
        if (sigaction(signal, nullptr, &now) == 0 && now.sa_handler != SIG_IGN) sigaddset(&set, signal);
    }
    return set;
}

std::atomic<int> stopSignal{ 0 };

// Blocks the stop signals in this thread and every thread started after it;
// one thread of its own waits for them and stops the engines, so that no
// signal handler runs at all.
void WatchStopSignals()
{
    static const sigset_t set = StopSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([] {
        int signal = 0;
        if (sigwait(&set, &signal) != 0) return;
        stopSignal = signal;
        StopEngines();
    }).detach();
}

// Ends the referee as the signal would have, so that the shell sees it (130 after Ctrl-C).
[[noreturn]] void EndBySignal(int signal)
{
    std::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    raise(signal);   // taken at once when unblocked
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    std::abort();
}

// A mean and the half width of its 95 % interval (normal approximation).
struct Estimate {
    double mean = 0, half = 0;
};

Estimate Estimated(const std::vector<double> &values)
{
    Estimate e;
    const double n = static_cast<double>(values.size());
    if (n == 0) return e;
    for (double v : values) e.mean += v;
    e.mean /= n;
    if (n < 2) return e;
    double squares = 0;
    for (double v : values) squares += (v - e.mean) * (v - e.mean);
    e.half = 1.96 * std::sqrt(squares / (n - 1) / n);
    return e;
}

// A running engine that takes the board size; one that does not stops the match.
bool Ready(GtpClient &engine, int seconds)
{
    if (engine.Running()) return true;
    return engine.Start() && engine.Ask("boardsize 8", seconds).kind == GtpReply::OK;
}

const char *const LETTER[2] = { "A", "B" };

// The end of an engine's standard error, to show why it failed.
std::string ErrorLinesText(int engine, const std::vector<std::string> &lines)
{
    if (lines.empty()) return "";
    std::string text = std::string("  engine ") + LETTER[engine] + "'s standard error ended with:\n";
    for (const std::string &line : lines) text += "    " + line + "\n";
    return text;
}

}   // namespace

int main(int argc, char **argv)
{
    Options o;
    ParseOptions(argc, argv, o);
    WatchStopSignals();
    std::signal(SIGPIPE, SIG_IGN);
    std::string error;
    if (o.save && !CheckReplaceable(o.saveFile, error)) {
        std::fprintf(stderr, "referee: %s\n", error.c_str());
        return 1;
    }
    const int games = static_cast<int>(o.games), moveSeconds = static_cast<int>(o.moveSeconds);
    const int pairs = (games + 1) / 2;
    const std::vector<Opening> openings =
        o.random ? RandomOpenings(pairs, static_cast<int>(o.randomMin), static_cast<int>(o.randomMax),
                                  static_cast<uint32_t>(o.seed))
                 : FixedOpenings(static_cast<int>(o.openings), static_cast<uint32_t>(o.seed));

    std::vector<GameResult> results(static_cast<size_t>(games));
    std::atomic<int> next{ 0 };
    std::mutex lock;
    int finished = 0;
    int startFailed = -1;   // the engine that did not start
    std::vector<std::string> startErrors;
    std::string saved;   // the --save-games lines, written once the match is whole
    Progress progress("referee: games", games);
    const char *lineStart = ProgressLineClearer();
    auto worker = [&] {
        GtpClient client[2] = { { o.engine[0], o.dir[0] }, { o.engine[1], o.dir[1] } };
        for (int g; !EnginesStopped() && (g = next++) < games;) {
            for (int e = 0; e < 2; ++e) {
                if (!Ready(client[e], moveSeconds)) {
                    if (EnginesStopped()) return;
                    std::lock_guard<std::mutex> hold(lock);
                    if (startFailed < 0) {
                        startFailed = e;
                        startErrors = client[e].TakeErrorLines();
                    }
                    next = games;
                    return;
                }
            }
            // Only what an engine writes during the game can tell of its forfeit.
            for (GtpClient &engine : client) engine.TakeErrorLines();
            const bool aBlack = g % 2 == 0;
            const Opening &opening = openings[static_cast<size_t>(g / 2) % openings.size()];
            GameResult r = aBlack ? PlayMatchGame(client[0], client[1], opening, moveSeconds)
                                  : PlayMatchGame(client[1], client[0], opening, moveSeconds);
            if (EnginesStopped()) return;   // a game cut short by the stop has no result
            const int forfeiter = r.forfeitBy < 0 ? -1 : (r.forfeitBy == 0) == aBlack ? 0 : 1;
            const std::string errors =
                forfeiter < 0 ? "" : ErrorLinesText(forfeiter, client[forfeiter].TakeErrorLines());
            std::lock_guard<std::mutex> hold(lock);
            ++finished;
            progress.Add();
            if (o.verbose || r.forfeitBy >= 0) {
                std::fprintf(stderr, "%sgame %d (%d/%d): A %s, %+d%s%s%s\n%s", lineStart, g + 1, finished, games,
                             aBlack ? "black" : "white", aBlack ? r.blackMinusWhite : -r.blackMinusWhite,
                             forfeiter < 0 ? "" : ", forfeit by ", forfeiter < 0 ? "" : LETTER[forfeiter],
                             forfeiter < 0 ? "" : (": " + r.reason).c_str(), errors.c_str());
            }
            if (r.forfeitBy < 0) saved += bitboard::MovesText(r.moves) + " " + std::to_string(r.blackMinusWhite) + "\n";
            results[static_cast<size_t>(g)] = std::move(r);
        }
    };
    std::vector<std::thread> threads;
    for (int j = 0; j < std::min(static_cast<int>(o.jobs), games); ++j) threads.emplace_back(worker);
    for (auto &t : threads) t.join();
    // Every engine has been reaped by now; the saved games stay as they were.
    if (stopSignal) {
        progress.Stop();
        EndBySignal(stopSignal);
    }
    if (startFailed >= 0) {
        progress.Stop();
    } else {
        progress.Finish();
    }
    if (startFailed >= 0) {
        std::fprintf(
            stderr, "referee: engine %s (%s) does not start or does not take \"boardsize 8\"\n%s", LETTER[startFailed],
            o.engine[startFailed].c_str(),
            startErrors.empty()
                ? ("  engine " + std::string(LETTER[startFailed]) + " wrote nothing on standard error\n").c_str()
                : ErrorLinesText(startFailed, startErrors).c_str());
        return 1;
    }
    if (o.save && !ReplaceFile(o.saveFile, saved, error)) {
        std::fprintf(stderr, "referee: %s\n", error.c_str());
        return 1;
    }

    int wins = 0, draws = 0, losses = 0, forfeits[2] = { 0, 0 };
    std::vector<double> pairScore, pairDiscs;
    for (int p = 0; p < pairs; ++p) {
        double score = 0, discs = 0;
        int n = 0;
        for (int g = 2 * p; g < std::min(2 * p + 2, games); ++g, ++n) {
            const GameResult &r = results[static_cast<size_t>(g)];
            const bool aBlack = g % 2 == 0;
            const int diff = aBlack ? r.blackMinusWhite : -r.blackMinusWhite;
            if (r.forfeitBy >= 0) ++forfeits[(r.forfeitBy == 0) == aBlack ? 0 : 1];
            if (diff > 0) ++wins, score += 1;
            else if (diff == 0) ++draws, score += 0.5;
            else ++losses;
            discs += diff;
        }
        // A pair shares its opening, so it is the unit of the interval.
        pairScore.push_back(score / n);
        pairDiscs.push_back(discs / n);
    }
    const Estimate score = Estimated(pairScore), discs = Estimated(pairDiscs);
    std::printf("A: %s\nB: %s\n", o.engine[0].c_str(), o.engine[1].c_str());
    std::printf("games %d: A wins %d, draws %d, losses %d\n", games, wins, draws, losses);
    std::printf("score %.1f %% +- %.1f (95 %%)\n", 100 * score.mean, 100 * score.half);
    std::printf("disc difference %+.2f +- %.2f (95 %%)\n", discs.mean, discs.half);
    std::printf("forfeits: A %d, B %d\n", forfeits[0], forfeits[1]);
    if (!FinishStandardOutput(error)) {
        std::fprintf(stderr, "referee: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
