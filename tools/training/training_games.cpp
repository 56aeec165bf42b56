// Reading the game file and labelling its positions with the exact solver.
#include "training_games.h"

#include <atomic>
#include <sstream>
#include <thread>

#include "exact_solver.h"
#include "othello_bitboard.h"
#include "output_file.h"
#include "progress.h"

namespace training {
namespace {

using bitboard::Position;

// The boards after each move of a game, passes made where the rules force them.
bool Replay(const GameRecord &game, std::vector<Position> &boards)
{
    Position p = bitboard::StartPosition();
    boards.clear();
    for (int square : game.squares) {
        // The file leaves passes out, so a forced pass is made before the move; boards gets one
        // entry per recorded move, none per pass.
        if (bitboard::LegalMoves(p.own, p.opp) == 0) bitboard::Pass(p);
        // On an illegal move boards keeps the positions before it.
        if (!bitboard::Play(p, square)) return false;
        boards.push_back(p);
    }
    return true;
}

int Difference(const Position &p)
{
    return __builtin_popcountll(bitboard::BlackDiscs(p)) - __builtin_popcountll(bitboard::WhiteDiscs(p));
}

}   // namespace

bool ReadGameFile(const std::string &path, std::vector<GameRecord> &games, std::string &error)
{
    std::string content;
    if (!ReadWholeFile(path, content, error)) return false;
    std::istringstream in(content);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Lines ending in a carriage return are read the same as plain ones.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::istringstream fields(line);
        std::string moves;
        GameRecord game;
        std::string rest;
        // Exactly two fields, and an even move string, since each square takes two characters.
        if (!(fields >> moves >> game.finalDifference) || (fields >> rest) || moves.size() % 2 != 0) {
            error = path + ":" + std::to_string(number) + ": not <moves> <difference>";
            return false;
        }
        for (size_t i = 0; i < moves.size(); i += 2) {
            const int square = bitboard::ParseSquare(moves.substr(i, 2));
            if (square < 0) {
                error = path + ":" + std::to_string(number) + ": no square '" + moves.substr(i, 2) + "'";
                return false;
            }
            game.squares.push_back(square);
        }
        std::vector<Position> boards;
        if (!Replay(game, boards)) {
            error = path + ":" + std::to_string(number) + ": illegal move";
            return false;
        }
        // A line with no moves is judged at the start position.
        const Position end = boards.empty() ? bitboard::StartPosition() : boards.back();
        if (!bitboard::IsOver(end) || Difference(end) != game.finalDifference) {
            error = path + ":" + std::to_string(number) + ": the game does not end with that difference";
            return false;
        }
        // Lines read before a failing one stay in games.
        games.push_back(game);
    }
    return true;
}

// The progress total: the same disc filter as LabelPositions, replaying without checks since
// ReadGameFile has accepted every game.
int64_t CountPositions(const std::vector<GameRecord> &games, int discsFrom, int discsTo)
{
    int64_t count = 0;
    std::vector<Position> boards;
    for (const GameRecord &game : games) {
        Replay(game, boards);
        for (const Position &p : boards) {
            const int discs = bitboard::DiscCount(p);
            count += discs >= discsFrom && discs <= discsTo;
        }
    }
    return count;
}

std::vector<LabelledPosition> LabelPositions(const std::vector<GameRecord> &games, int discsFrom, int discsTo,
                                             int threads, Progress *progress)
{
    std::vector<std::vector<LabelledPosition>> perGame(games.size());
    // Each thread claims the next unclaimed game index until none are left.
    std::atomic<size_t> next{ 0 };
    // Each game writes only its own slot of perGame, so threads share no vector, and joining the
    // slots in order restores game order whatever finishes first.
    auto work = [&]() {
        std::vector<Position> boards;
        for (size_t g = next++; g < games.size(); g = next++) {
            Replay(games[g], boards);
            // The exact value at LABEL_DISCS discs stands for every earlier board; a
            // game that ends before that has its final result as its exact value.
            int early = games[g].finalDifference;
            for (const Position &p : boards) {
                // Each move adds exactly one disc, so this board is missed only when the game ends
                // before LABEL_DISCS.
                if (bitboard::DiscCount(p) == LABEL_DISCS) {
                    early = solver::SolveBlackMinusWhite(p);
                    break;
                }
            }
            for (const Position &p : boards) {
                const int discs = bitboard::DiscCount(p);
                if (discs < discsFrom || discs > discsTo) continue;
                // Boards past LABEL_DISCS have at most 13 empties and are each solved on their
                // own.
                const int label = discs <= LABEL_DISCS ? early : solver::SolveBlackMinusWhite(p);
                perGame[g].push_back({ bitboard::BlackDiscs(p), bitboard::WhiteDiscs(p), discs, label, int(g) });
            }
            if (progress) progress->Add(int64_t(perGame[g].size()));
        }
    };
    std::vector<std::thread> pool;
    // The caller runs work too, so N threads mean N - 1 extra ones and 1 means none.
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread &t : pool) t.join();
    std::vector<LabelledPosition> all;
    for (const auto &list : perGame) all.insert(all.end(), list.begin(), list.end());
    return all;
}

}   // namespace training
