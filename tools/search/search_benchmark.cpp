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
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "end_game_store.h"
#include "search_position.h"

namespace {

const int DISC_COUNTS[] = { 12, 20, 28, 36, 44, 47, 48, 50, 52, 56 };
const int POSITIONS_PER_COUNT = 20;
const int DX[8] = { -1, -1, 0, 1, 1, 1, 0, -1 };
const int DY[8] = { 0, 1, 1, 1, 0, -1, -1, -1 };

// A plain board for making positions: cells[x][y], +1 black, -1 white.
struct PlainBoard {
    int cells[8][8] = {};
    int colour = 1;        // to move
    int moves = 0;         // moves made, passes not counted
};

PlainBoard StartBoard()
{
    PlainBoard b;
    b.cells[3][3] = -1; b.cells[4][4] = -1;
    b.cells[3][4] = 1;  b.cells[4][3] = 1;
    return b;
}

int Flips(const PlainBoard &b, int x, int y, int colour, bool play, PlainBoard *out)
{
    if (b.cells[x][y] != 0) return 0;
    int total = 0;
    for (int d = 0; d < 8; d++) {
        int n = 0, cx = x + DX[d], cy = y + DY[d];
        while (cx >= 0 && cx < 8 && cy >= 0 && cy < 8 && b.cells[cx][cy] == -colour) {
            n++; cx += DX[d]; cy += DY[d];
        }
        if (n == 0 || cx < 0 || cx > 7 || cy < 0 || cy > 7 || b.cells[cx][cy] != colour) continue;
        total += n;
        if (play) {
            for (int i = 1; i <= n; i++) out->cells[x + i * DX[d]][y + i * DY[d]] = colour;
        }
    }
    if (play && total > 0) out->cells[x][y] = colour;
    return total;
}

std::vector<int> LegalSquares(const PlainBoard &b, int colour)
{
    std::vector<int> squares;
    for (int x = 0; x < 8; x++)
        for (int y = 0; y < 8; y++)
            if (Flips(b, x, y, colour, false, nullptr) > 0) squares.push_back(x * 8 + y);
    return squares;
}

// Plays square s for the side to move; then the turn passes on, or stays
// when the other side cannot move. False when neither side can move afterwards.
bool Play(PlainBoard &b, int s)
{
    PlainBoard before = b;
    Flips(before, s / 8, s % 8, b.colour, true, &b);
    b.moves++;
    b.colour = -b.colour;
    if (!LegalSquares(b, b.colour).empty()) return true;
    b.colour = -b.colour;
    return !LegalSquares(b, b.colour).empty();
}

int Discs(const PlainBoard &b)
{
    int n = 0;
    for (auto &column : b.cells)
        for (int c : column) n += c != 0;
    return n;
}

WrittenPosition Written(const PlainBoard &b)
{
    WrittenPosition p;
    p.cells.assign(64, '-');
    for (int x = 0; x < 8; x++)
        for (int y = 0; y < 8; y++)
            p.cells[y * 8 + x] = b.cells[x][y] > 0 ? 'X' : b.cells[x][y] < 0 ? 'O' : '-';
    p.side = b.colour > 0 ? 0 : 1;
    p.moveCounter = b.moves + 1;
    return p;
}

// Random play from the start until the side to move faces a position with
// exactly `discs` discs; a game that ends or skips the count is replayed.
std::vector<WrittenPosition> RandomPositions(int discs, int count, unsigned seed)
{
    std::vector<WrittenPosition> positions;
    std::mt19937 random(seed);
    while ((int)positions.size() < count) {
        PlainBoard b = StartBoard();
        bool alive = true;
        while (alive && Discs(b) < discs) {
            std::vector<int> legal = LegalSquares(b, b.colour);
            alive = Play(b, legal[random() % legal.size()]);
        }
        if (alive && Discs(b) == discs) positions.push_back(Written(b));
    }
    return positions;
}

int SquareOf(const std::string &name)
{
    return (name[0] - 'a') * 8 + (name[1] - '1');
}

// Games of the engine against itself after a few random opening moves; each
// gives the position where 48 discs stand on the board and a side can move.
void SelfPlay(int games, unsigned seed)
{
    PrepareSearchTool();
    std::mt19937 random(seed);
    for (int g = 0; g < games; g++) {
        PlainBoard b = StartBoard();
        int openingMoves = 2 + random() % 7;
        bool alive = true;
        while (alive && Discs(b) < 48) {
            std::vector<int> legal = LegalSquares(b, b.colour);
            if (b.moves < openingMoves) {
                alive = Play(b, legal[random() % legal.size()]);
            } else {
                SearchResult result = SearchPosition(Written(b));
                alive = Play(b, SquareOf(result.chosen));
            }
        }
        if (alive && Discs(b) == 48) {
            std::cout << FormatPositionLine(Written(b)) << std::endl;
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
    std::printf("%-16s %3zu positions  median %9.1f ms  largest %9.1f ms  total %10.1f ms  %7.2f M nodes/s  %12.0f nodes",
                name.c_str(), f.ms.size(), median, f.ms.back(), f.totalMs, rate / 1e6, f.totalNodes);
    if (f.storeProbes > 0) {
        std::printf("  store %.1f%% of %.0f probes hit", 100 * f.storeHits / f.storeProbes, f.storeProbes);
    }
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> realFiles;
    std::string scoresFile;
    int only = 0;
    bool each = false, seeded = true;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        if (arg == "--self-play" && i + 2 < argc) {
            SelfPlay(std::atoi(argv[i + 1]), (unsigned)std::atoi(argv[i + 2]));
            return 0;
        } else if (arg == "--real" && i + 1 < argc) {
            realFiles.push_back(argv[++i]);
        } else if (arg == "--scores" && i + 1 < argc) {
            scoresFile = argv[++i];
        } else if (arg == "--only" && i + 1 < argc) {
            only = std::atoi(argv[++i]);
        } else if (arg == "--real-only") {
            seeded = false;
        } else if (arg == "--each") {
            each = true;
        } else if (arg == "--no-store") {
            endGameStoreOn = false;
        } else {
            std::fprintf(stderr, "usage: search_benchmark [--real FILE] [--scores FILE] [--only DISCS | --real-only] [--each] [--no-store]\n"
                                 "       search_benchmark --self-play GAMES SEED\n");
            return 2;
        }
    }
    PrepareSearchTool();
    std::ofstream scores;
    if (!scoresFile.empty()) scores.open(scoresFile);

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
    if (only) counts.assign(1, only);
    for (int discs : counts) {
        if (!seeded) continue;
        run(std::to_string(discs) + " discs", RandomPositions(discs, POSITIONS_PER_COUNT, 1000u + discs));
    }
    for (const std::string &realFile : realFiles) {
        std::ifstream in(realFile);
        std::vector<WrittenPosition> positions;
        std::string line;
        while (std::getline(in, line)) {
            WrittenPosition p;
            if (ParsePositionLine(line, p)) positions.push_back(p);
        }
        std::string name = realFile.substr(realFile.find_last_of('/') + 1);
        run(name.substr(0, name.find('.')), positions);
    }
    return 0;
}
