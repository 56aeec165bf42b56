// The weight trainer: the records it writes load back through the game's
// reader as exactly the weights it means, and a whole run on a few games
// gives a hyoka.dat whose weights, read by the game's own leaf evaluation,
// are the ones fitted and do track the exact values of the games' positions.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "computer_turn.h"
#include "evaluation.h"
#include "exact_solver.h"
#include "othello_bitboard.h"
#include "pattern_weights.h"
#include "search_stack.h"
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
    const std::string command = "'" TRAIN_WEIGHTS "' " + arguments + " > '" + RUNS + "/log.txt' 2>&1";
    const int status = std::system(command.c_str());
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
    ASSERT_EQ(RunTrainer("--games '" TRAINING_GAMES "' --out '" + hyoka + "' --fitted '" + fitted +
                         "' --threads 2 --seed 5 --lambdas 0.5,2"),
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
        EXPECT_EQ(RunTrainer("--games '" + bad + "' --out '" + hyoka + "'"), 1) << text;
        EXPECT_FALSE(std::ifstream(hyoka).good()) << text;
    }
    EXPECT_EQ(RunTrainer("--games"), 2);
}

}   // namespace
