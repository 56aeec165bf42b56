// The search's think time over fixed positions at every stage of the game:
// 20 positions each at 12 to 56 discs (or at the one count of --only) from
// seeded random play, and positions saved from real games (--real, once per
// file). Prints per disc count and per file the
// median and the largest time, the nodes per second and the end-game store's
// hits. hyoka.dat is read from the working directory.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "command_line.h"
#include "end_game_store.h"
#include "othello_bitboard.h"
#include "output_file.h"
#include "progress.h"
#include "search_position.h"

namespace {

const int DISC_COUNTS[] = { 12, 20, 28, 36, 44, 47, 48, 50, 52, 56 };
const int POSITIONS_PER_COUNT = 20;
const int GAMES_PER_POSITION = 100;
// Random play has 4 discs at the start and 64 only once the game is over.
const int FEWEST_DISCS = 4, MOST_DISCS = 63;
const char USAGE[] =
    "usage: search_benchmark [--real FILE]... [--scores FILE] [--only DISCS | --real-only] [--each] [--no-store]\n"
    "       search_benchmark --self-play GAMES SEED > FILE\n"
    "\n"
    "Times the search on 20 seeded positions at each of 12, 20, 28, 36, 44, 47, 48, 50,\n"
    "52 and 56 discs, and on the positions of each --real file. Reads hyoka.dat here.\n"
    "  --real FILE        also the positions of FILE, lines as analyse reads them\n"
    "  --real-only        only the --real files, no seeded positions\n"
    "  --only DISCS       the seeded positions at this one disc count (4 to 63) only\n"
    "  --scores FILE      writes each position's result as analyse prints it\n"
    "  --each             prints every position's time, nodes and store looks\n"
    "  --no-store         searches without the end-game store\n"
    "  --self-play GAMES SEED\n"
    "                     plays the engine against itself after random openings and\n"
    "                     writes the position at 48 discs of each game to standard\n"
    "                     output (GAMES from 1 to 1000000, SEED from 0 to 4294967295)\n";

// A game played out for its positions: the board and the moves made, passes
// not counted.
struct Game {
    bitboard::Position position = bitboard::StartPosition();
    int moves = 0;
};

// The side to move's legal squares column by column, a1, a2, ..., h8: the
// order the seeded draws pick from, so that a seed keeps its positions.
std::vector<int> LegalSquares(const bitboard::Position &p)
{
    const uint64_t legal = bitboard::LegalMoves(p.own, p.opp);
    std::vector<int> squares;
    for (int column = 0; column < 8; column++)
        for (int row = 0; row < 8; row++)
            if ((legal >> (row * 8 + column)) & 1) squares.push_back(row * 8 + column);
    return squares;
}

// Plays a legal square; then the turn passes on, or stays when the other side
// cannot move. False when neither side can move afterwards.
bool Play(Game &g, int square)
{
    bitboard::Play(g.position, square);
    g.moves++;
    if (bitboard::LegalMoves(g.position.own, g.position.opp) != 0) return true;
    bitboard::Pass(g.position);
    return bitboard::LegalMoves(g.position.own, g.position.opp) != 0;
}

WrittenPosition Written(const Game &g)
{
    const uint64_t black = bitboard::BlackDiscs(g.position);
    const uint64_t white = bitboard::WhiteDiscs(g.position);
    WrittenPosition p;
    p.cells.assign(64, '-');
    for (int s = 0; s < 64; s++) p.cells[s] = (black >> s) & 1 ? 'X' : (white >> s) & 1 ? 'O' : '-';
    p.side = g.position.blackToMove ? 0 : 1;
    p.moveCounter = g.moves + 1;
    return p;
}

// Random play from the start until the side to move faces a position with
// exactly `discs` discs; a game that ends or skips the count is replayed, up
// to GAMES_PER_POSITION games for each position wanted. Fewer positions
// than `count` when random play did not reach the count often enough.
std::vector<WrittenPosition> RandomPositions(int discs, int count, unsigned seed)
{
    std::vector<WrittenPosition> positions;
    std::mt19937 random(seed);
    for (int games = 0; (int)positions.size() < count && games < count * GAMES_PER_POSITION; games++) {
        Game game;
        bool alive = true;
        while (alive && bitboard::DiscCount(game.position) < discs) {
            std::vector<int> legal = LegalSquares(game.position);
            alive = Play(game, legal[random() % legal.size()]);
        }
        if (alive && bitboard::DiscCount(game.position) == discs) positions.push_back(Written(game));
    }
    return positions;
}

int Fail(const std::string &why)
{
    std::fprintf(stderr, "search_benchmark: %s\n", why.c_str());
    return 1;
}

// Games of the engine against itself after a few random opening moves; each
// gives the position where 48 discs stand on the board and a side can move.
int SelfPlay(int games, unsigned seed)
{
    PrepareSearchTool();
    std::mt19937 random(seed);
    Progress progress("search_benchmark: self-play games", games);
    for (int g = 0; g < games; g++, progress.Add()) {
        Game game;
        int openingMoves = 2 + random() % 7;
        bool alive = true;
        while (alive && bitboard::DiscCount(game.position) < 48) {
            std::vector<int> legal = LegalSquares(game.position);
            if (game.moves < openingMoves) {
                alive = Play(game, legal[random() % legal.size()]);
            } else {
                SearchResult result = SearchPosition(Written(game));
                alive = Play(game, bitboard::ParseSquare(result.chosen));
            }
        }
        if (alive && bitboard::DiscCount(game.position) == 48) {
            std::cout << FormatPositionLine(Written(game)) << std::endl;
            // The games left are not worth playing for an output that is gone.
            std::string error;
            if (!std::cout && !FinishStandardOutput(error)) {
                progress.Stop();
                return Fail(error);
            }
        } else {
            std::fprintf(stderr, "game %d ended before 48 discs\n", g);
        }
    }
    progress.Finish();
    std::string error;
    return FinishStandardOutput(error) ? EXIT_SUCCESS : Fail(error);
}

struct Figures {
    std::vector<double> ms;
    double totalMs = 0;
    double totalNodes = 0;
    double storeProbes = 0;
    double storeHits = 0;
};

void PrintFigures(const std::string &name, Figures &f)
{
    std::sort(f.ms.begin(), f.ms.end());
    double median = f.ms.size() % 2 ? f.ms[f.ms.size() / 2] : (f.ms[f.ms.size() / 2 - 1] + f.ms[f.ms.size() / 2]) / 2;
    double rate = f.totalMs > 0 ? f.totalNodes / (f.totalMs / 1000) : 0;
    std::printf(
        "%-16s %3zu positions  median %9.1f ms  largest %9.1f ms  total %10.1f ms  %7.2f M nodes/s  %12.0f nodes",
        name.c_str(), f.ms.size(), median, f.ms.back(), f.totalMs, rate / 1e6, f.totalNodes);
    if (f.storeProbes > 0) {
        std::printf("  store %.1f%% of %.0f probes hit", 100 * f.storeHits / f.storeProbes, f.storeProbes);
    }
    std::printf("\n");
    std::fflush(stdout);
}

// The positions of a --real file, every line checked as analyse checks it.
bool ReadRealFile(const std::string &path, std::vector<WrittenPosition> &positions, std::string &error)
{
    std::string content;
    if (!ReadWholeFile(path, content, error)) return false;
    size_t start = 0;
    for (int number = 1; start < content.size(); number++) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        const std::string line = content.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        WrittenPosition p;
        std::string wrong = PositionLineError(line, p);
        if (wrong.empty()) wrong = UnreachableReason(p);
        if (!wrong.empty()) {
            error = path + " line " + std::to_string(number) + ": " + wrong;
            return false;
        }
        positions.push_back(p);
    }
    if (positions.empty()) {
        error = path + " holds no positions (lines of 64 cells X, O or -, the side X or O and the move counter)";
        return false;
    }
    return true;
}

}   // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> realFiles;
    std::string scoresFile;
    int64_t only = 0, games = 0, seed = 0;
    bool each = false, realOnly = false, noStore = false, selfPlay = false, scoresGiven = false, onlyGiven = false;
    CommandLine commandLine("search_benchmark", USAGE);
    commandLine.Texts("--real", realFiles);
    commandLine.Text("--scores", scoresFile, &scoresGiven);
    commandLine.Number("--only", FEWEST_DISCS, MOST_DISCS, only, &onlyGiven);
    commandLine.Flag("--real-only", realOnly);
    commandLine.Flag("--each", each);
    commandLine.Flag("--no-store", noStore);
    commandLine.Values("--self-play", { "GAMES", "SEED" }, [&](const std::vector<std::string> &words) {
        if (!ParseWholeNumber(words[0], 1, 1000000, games)) {
            return "--self-play takes GAMES from 1 to 1000000, not '" + words[0] + "'";
        }
        if (!ParseWholeNumber(words[1], 0, 0xFFFFFFFFll, seed)) {
            return "--self-play takes a SEED from 0 to 4294967295, not '" + words[1] + "'";
        }
        selfPlay = true;
        return std::string();
    });
    commandLine.Parse(argc, argv);
    if (selfPlay) {
        // Self-play makes positions and times nothing; the other options would go unused.
        const std::pair<bool, const char *> others[] = {
            { !realFiles.empty(), "--real" }, { scoresGiven, "--scores" }, { onlyGiven, "--only" },
            { realOnly, "--real-only" },      { each, "--each" },          { noStore, "--no-store" }
        };
        for (const auto &other : others) {
            if (other.first) commandLine.Refuse(std::string("--self-play takes no ") + other.second);
        }
        return SelfPlay(int(games), unsigned(seed));
    }
    if (realOnly && realFiles.empty()) commandLine.Refuse("--real-only needs a --real FILE");
    if (realOnly && onlyGiven) commandLine.Refuse("--only chooses seeded positions, which --real-only leaves out");
    if (scoresGiven) commandLine.RefuseSharedFiles({ { "--scores", { scoresFile } } }, { { "--real", realFiles } });
    endGameStoreOn = !noStore;

    // Every file is read before the first search, so that a wrong name fails at once.
    std::vector<std::vector<WrittenPosition>> realPositions;
    std::string error;
    for (const std::string &realFile : realFiles) {
        std::vector<WrittenPosition> positions;
        if (!ReadRealFile(realFile, positions, error)) return Fail(error);
        realPositions.push_back(positions);
    }
    if (scoresGiven && !CheckReplaceable(scoresFile, error)) return Fail(error);
    PrepareSearchTool();

    // --only takes any count, not just the listed ones, so that every stage
    // of the game can be compared.
    std::vector<int> counts(std::begin(DISC_COUNTS), std::end(DISC_COUNTS));
    if (onlyGiven) counts.assign(1, int(only));
    if (realOnly) counts.clear();
    int64_t total = int64_t(counts.size()) * POSITIONS_PER_COUNT;
    for (const std::vector<WrittenPosition> &positions : realPositions) total += int64_t(positions.size());
    Progress progress("search_benchmark: positions", total);

    std::string scores;
    auto run = [&](const std::string &name, const std::vector<WrittenPosition> &positions) {
        Figures f;
        for (const WrittenPosition &p : positions) {
            SearchResult result = SearchPosition(p);
            progress.Add();
            f.ms.push_back(result.milliseconds);
            f.totalMs += result.milliseconds;
            f.totalNodes += result.nodes;
            f.storeProbes += result.storeProbes;
            f.storeHits += result.storeHits;
            if (scoresGiven) scores += FormatResult(result) + "\n";
            if (each) {
                std::printf("  %s  %9.1f ms %12u nodes %10u probes %10u hits\n", FormatPositionLine(p).c_str(),
                            result.milliseconds, result.nodes, result.storeProbes, result.storeHits);
            }
        }
        if (!f.ms.empty()) PrintFigures(name, f);
    };

    for (int discs : counts) {
        const std::vector<WrittenPosition> positions = RandomPositions(discs, POSITIONS_PER_COUNT, 1000u + discs);
        if ((int)positions.size() < POSITIONS_PER_COUNT) {
            progress.Stop();
            return Fail("random play reached " + std::to_string(discs) + " discs with a side to move in only " +
                        std::to_string(positions.size()) + " of " +
                        std::to_string(POSITIONS_PER_COUNT * GAMES_PER_POSITION) + " games");
        }
        run(std::to_string(discs) + " discs", positions);
    }
    for (size_t k = 0; k < realFiles.size(); k++) {
        std::string name = realFiles[k].substr(realFiles[k].find_last_of('/') + 1);
        run(name.substr(0, name.find('.')), realPositions[k]);
    }
    progress.Finish();
    if (!FinishStandardOutput(error)) return Fail(error);
    if (scoresGiven && !ReplaceFile(scoresFile, scores, error)) return Fail(error);
    return 0;
}
