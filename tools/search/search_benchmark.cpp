// The search's think time over fixed positions at every stage of the game:
// 20 positions each at 12 to 56 discs (or at the one count of --only) from
// seeded random play, and positions saved from real games (--real, once per
// file). Prints per disc count and per file the
// median and the largest time, the nodes per second and the end-game store's
// hits. hyoka.dat is read from the working directory.
//
//   search_benchmark [--real FILE] [--scores FILE] [--only DISCS | --real-only] [--each] [--no-store]
//   search_benchmark --self-play GAMES SEED > FILE   (positions at 48 discs)
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "end_game_store.h"
#include "othello_bitboard.h"
#include "search_position.h"

namespace {

const int DISC_COUNTS[] = { 12, 20, 28, 36, 44, 47, 48, 50, 52, 56 };
const int POSITIONS_PER_COUNT = 20;
const int GAMES_PER_POSITION = 100;
// Random play has 4 discs at the start and 64 only once the game is over.
const int FEWEST_DISCS = 4, MOST_DISCS = 63;
const char USAGE[] =
    "usage: search_benchmark [--real FILE]... [--scores FILE] [--only DISCS | --real-only] [--each] [--no-store]\n"
    "       search_benchmark --self-play GAMES SEED > FILE\n";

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

// Games of the engine against itself after a few random opening moves; each
// gives the position where 48 discs stand on the board and a side can move.
void SelfPlay(int games, unsigned seed)
{
    PrepareSearchTool();
    std::mt19937 random(seed);
    for (int g = 0; g < games; g++) {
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
        } else {
            std::fprintf(stderr, "game %d ended before 48 discs\n", g);
        }
    }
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

bool IsDigits(const std::string &text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// A whole decimal number from low to high.
bool ParseNumber(const std::string &text, long long low, long long high, long long &out)
{
    if (!IsDigits(text) || text.size() > 18) return false;
    out = std::stoll(text);
    return out >= low && out <= high;
}

int Fail(const std::string &why)
{
    std::fprintf(stderr, "search_benchmark: %s\n", why.c_str());
    return 1;
}

}   // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> realFiles;
    std::string scoresFile;
    std::string onlyText;
    bool each = false, seeded = true;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        long long games = 0, seed = 0;
        if (arg == "--self-play" && i + 2 < argc && ParseNumber(argv[i + 1], 1, 1000000, games) &&
            ParseNumber(argv[i + 2], 0, 0xFFFFFFFFll, seed)) {
            SelfPlay(int(games), unsigned(seed));
            return 0;
        } else if (arg == "--real" && i + 1 < argc) {
            realFiles.push_back(argv[++i]);
        } else if (arg == "--scores" && i + 1 < argc) {
            scoresFile = argv[++i];
        } else if (arg == "--only" && i + 1 < argc && IsDigits(argv[i + 1])) {
            onlyText = argv[++i];
        } else if (arg == "--real-only") {
            seeded = false;
        } else if (arg == "--each") {
            each = true;
        } else if (arg == "--no-store") {
            endGameStoreOn = false;
        } else {
            std::fputs(USAGE, stderr);
            return 2;
        }
    }
    long long only = 0;
    if (!onlyText.empty() && !ParseNumber(onlyText, FEWEST_DISCS, MOST_DISCS, only)) {
        return Fail("--only takes a disc count from " + std::to_string(FEWEST_DISCS) + " to " +
                    std::to_string(MOST_DISCS) + ", not " + onlyText);
    }
    // Every file is read before the first search, so that a wrong name fails at once.
    std::vector<std::vector<WrittenPosition>> realPositions;
    for (const std::string &realFile : realFiles) {
        std::ifstream in(realFile);
        if (!in.is_open()) return Fail("cannot read " + realFile + ": " + std::strerror(errno));
        if (std::filesystem::is_directory(realFile)) return Fail("cannot read " + realFile + ": it is a folder");
        std::vector<WrittenPosition> positions;
        std::string line;
        while (std::getline(in, line)) {
            WrittenPosition p;
            if (ParsePositionLine(line, p)) positions.push_back(p);
        }
        if (positions.empty()) {
            return Fail(realFile +
                        " holds no positions (lines of 64 cells X, O or -, the side X or O and the move counter)");
        }
        realPositions.push_back(positions);
    }
    std::ofstream scores;
    if (!scoresFile.empty()) {
        scores.open(scoresFile);
        if (!scores.is_open()) return Fail("cannot write " + scoresFile + ": " + std::strerror(errno));
    }
    PrepareSearchTool();

    auto run = [&](const std::string &name, const std::vector<WrittenPosition> &positions) {
        Figures f;
        for (const WrittenPosition &p : positions) {
            SearchResult result = SearchPosition(p);
            f.ms.push_back(result.milliseconds);
            f.totalMs += result.milliseconds;
            f.totalNodes += result.nodes;
            f.storeProbes += result.storeProbes;
            f.storeHits += result.storeHits;
            if (scores.is_open()) scores << FormatResult(result) << "\n";
            if (each) {
                std::printf("  %s  %9.1f ms %12u nodes %10u probes %10u hits\n", FormatPositionLine(p).c_str(),
                            result.milliseconds, result.nodes, result.storeProbes, result.storeHits);
            }
        }
        if (!f.ms.empty()) PrintFigures(name, f);
    };

    // --only takes any count, not just the listed ones, so that every stage
    // of the game can be compared.
    std::vector<int> counts(std::begin(DISC_COUNTS), std::end(DISC_COUNTS));
    if (only) counts.assign(1, int(only));
    for (int discs : counts) {
        if (!seeded) continue;
        const std::vector<WrittenPosition> positions = RandomPositions(discs, POSITIONS_PER_COUNT, 1000u + discs);
        if ((int)positions.size() < POSITIONS_PER_COUNT) {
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
    return 0;
}
