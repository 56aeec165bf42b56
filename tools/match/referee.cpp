// A match between two GTP engines: pairs of games from one opening with the
// colours swapped, played in parallel, summed up from the first engine's side.
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gtp_client.h"
#include "match_game.h"
#include "match_openings.h"
#include "othello_bitboard.h"

namespace {

const char USAGE[] =
    "usage: referee [options] ENGINE_A ENGINE_B\n"
    "  Each engine is a shell command speaking GTP. Results are engine A's.\n"
    "  --dir-a DIR, --dir-b DIR   folder each engine starts in (default: here)\n"
    "  --games N                  games to play (default 200); counted from 1, games\n"
    "                             2k-1 and 2k share an opening, engine A black in the odd one\n"
    "  --openings N               size of the fixed set of 4-move openings (default 100)\n"
    "  --random-openings MIN-MAX  instead, random openings of MIN..MAX legal moves\n"
    "  --seed N                   seed of the openings (default 1)\n"
    "  --jobs N                   games at once (default: the cores minus one)\n"
    "  --move-timeout S           seconds an engine has for a reply (default 60)\n"
    "  --save-games FILE          one line per game that ended by the rules:\n"
    "                             the moves, a space, black's discs minus white's\n"
    "  --verbose                  a line per game on stderr\n";

struct Options {
    std::string engine[2];
    std::string dir[2];
    int games = 200;
    int openings = 100;
    int randomMin = 0, randomMax = 0;
    bool random = false;
    uint32_t seed = 1;
    int jobs = 0;
    int moveSeconds = 60;
    std::string saveFile;
    bool verbose = false;
};

bool ParseInt(const std::string &text, int &out, int low, int high)
{
    char *end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end || v < low || v > high) return false;
    out = static_cast<int>(v);
    return true;
}

bool ParseOptions(int argc, char **argv, Options &o)
{
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string &out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--dir-a" || a == "--dir-b") {
            if (!value(o.dir[a == "--dir-b"])) return false;
        } else if (a == "--save-games") {
            if (!value(o.saveFile)) return false;
        } else if (a == "--games") {
            if (!value(v) || !ParseInt(v, o.games, 1, 1000000)) return false;
        } else if (a == "--openings") {
            if (!value(v) || !ParseInt(v, o.openings, 1, 10000)) return false;
        } else if (a == "--jobs") {
            if (!value(v) || !ParseInt(v, o.jobs, 1, 256)) return false;
        } else if (a == "--move-timeout") {
            if (!value(v) || !ParseInt(v, o.moveSeconds, 1, 100000)) return false;
        } else if (a == "--seed") {
            int s = 0;
            if (!value(v) || !ParseInt(v, s, 0, 2147483647)) return false;
            o.seed = static_cast<uint32_t>(s);
        } else if (a == "--random-openings") {
            const size_t dash = value(v) ? v.find('-') : std::string::npos;
            if (dash == std::string::npos || !ParseInt(v.substr(0, dash), o.randomMin, 1, 40) ||
                !ParseInt(v.substr(dash + 1), o.randomMax, o.randomMin, 40))
                return false;
            o.random = true;
        } else if (a.size() > 1 && a[0] == '-') {
            return false;
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 2) return false;
    o.engine[0] = positional[0];
    o.engine[1] = positional[1];
    if (o.jobs == 0) {
        const long cores = sysconf(_SC_NPROCESSORS_ONLN);
        o.jobs = cores > 2 ? static_cast<int>(cores - 1) : 1;
    }
    return true;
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

}   // namespace

int main(int argc, char **argv)
{
    Options o;
    if (!ParseOptions(argc, argv, o)) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    const int pairs = (o.games + 1) / 2;
    const std::vector<Opening> openings =
        o.random ? RandomOpenings(pairs, o.randomMin, o.randomMax, o.seed) : FixedOpenings(o.openings, o.seed);
    std::FILE *save = nullptr;
    if (!o.saveFile.empty() && !(save = std::fopen(o.saveFile.c_str(), "w"))) {
        std::fprintf(stderr, "referee: cannot write %s\n", o.saveFile.c_str());
        return 1;
    }

    std::vector<GameResult> results(static_cast<size_t>(o.games));
    std::atomic<int> next{ 0 };
    std::mutex lock;
    int finished = 0;
    std::string startFailed;
    auto worker = [&] {
        GtpClient a(o.engine[0], o.dir[0]);
        GtpClient b(o.engine[1], o.dir[1]);
        for (int g; (g = next++) < o.games;) {
            for (int e = 0; e < 2; ++e) {
                if (!Ready(e == 0 ? a : b, o.moveSeconds)) {
                    std::lock_guard<std::mutex> hold(lock);
                    startFailed = o.engine[e];
                    next = o.games;
                    return;
                }
            }
            const bool aBlack = g % 2 == 0;
            const Opening &opening = openings[static_cast<size_t>(g / 2) % openings.size()];
            GameResult r =
                aBlack ? PlayMatchGame(a, b, opening, o.moveSeconds) : PlayMatchGame(b, a, opening, o.moveSeconds);
            std::lock_guard<std::mutex> hold(lock);
            ++finished;
            if (o.verbose || r.forfeitBy >= 0) {
                const char *who = r.forfeitBy < 0 ? "" : (r.forfeitBy == 0) == aBlack ? "A" : "B";
                std::fprintf(stderr, "game %d (%d/%d): A %s, %+d%s%s%s\n", g + 1, finished, o.games,
                             aBlack ? "black" : "white", aBlack ? r.blackMinusWhite : -r.blackMinusWhite,
                             r.forfeitBy < 0 ? "" : ", forfeit by ", who,
                             r.forfeitBy < 0 ? "" : (": " + r.reason).c_str());
            }
            if (save && r.forfeitBy < 0) {
                std::fprintf(save, "%s %d\n", bitboard::MovesText(r.moves).c_str(), r.blackMinusWhite);
                std::fflush(save);
            }
            results[static_cast<size_t>(g)] = std::move(r);
        }
    };
    std::vector<std::thread> threads;
    for (int j = 0; j < std::min(o.jobs, o.games); ++j) threads.emplace_back(worker);
    for (auto &t : threads) t.join();
    if (save) std::fclose(save);
    if (!startFailed.empty()) {
        std::fprintf(stderr, "referee: the engine %s does not start or does not take \"boardsize 8\"\n",
                     startFailed.c_str());
        return 1;
    }

    int wins = 0, draws = 0, losses = 0, forfeits[2] = { 0, 0 };
    std::vector<double> pairScore, pairDiscs;
    for (int p = 0; p < pairs; ++p) {
        double score = 0, discs = 0;
        int n = 0;
        for (int g = 2 * p; g < std::min(2 * p + 2, o.games); ++g, ++n) {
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
    std::printf("games %d: A wins %d, draws %d, losses %d\n", o.games, wins, draws, losses);
    std::printf("score %.1f %% +- %.1f (95 %%)\n", 100 * score.mean, 100 * score.half);
    std::printf("disc difference %+.2f +- %.2f (95 %%)\n", discs.mean, discs.half);
    std::printf("forfeits: A %d, B %d\n", forfeits[0], forfeits[1]);
    return 0;
}
