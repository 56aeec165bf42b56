// The trainer of hyoka.dat: labels the positions of a game file with the
// exact solver, fits each phase's pattern tables by ridge least squares and
// writes the weights as records the game loads back exactly.
//
//   train_weights --games FILE --out hyoka.dat [--fitted FILE] [--threads N]
//                 [--seed N] [--lambdas 1,3,10,...]
//
// Each block is fitted to the boards its leaves will see: a block serves root
// disc counts of its phase, and its leaves lie 8 plies deeper. Every board
// counts under the 8 symmetries and with colours swapped. The target is the
// exact disc difference at 10 points a disc, less the leaf's fixed terms.
// Lambda is chosen by the error on a seeded tenth of the games; the final
// fit then uses every game. --fitted writes "index weight" lines of the
// weights as fitted, for checking what the game loads.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "evaluation.h"
#include "leaf_features.h"
#include "training_games.h"
#include "weight_file.h"
#include "weight_fit.h"

namespace {

using namespace training;

// The disc counts of the boards each block's leaves value, by phase.
struct PhaseRange {
    int from, to;
};
constexpr PhaseRange PHASE_RANGES[4] = { { 11, 31 }, { 30, 41 }, { 40, 49 }, { 48, 56 } };
constexpr int HELD_OUT_TENTHS = 1;

struct Options {
    std::string games, out, fitted;
    int threads = 1;
    unsigned seed = 1;
    std::vector<double> lambdas = { 10, 30, 100, 300, 1000, 3000 };
};

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

bool ParseOptions(int argc, char **argv, Options &o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return false;
        const std::string v = argv[++i];
        if (a == "--games") {
            o.games = v;
        } else if (a == "--out") {
            o.out = v;
        } else if (a == "--fitted") {
            o.fitted = v;
        } else if (a == "--threads") {
            o.threads = std::max(1, std::atoi(v.c_str()));
        } else if (a == "--seed") {
            o.seed = unsigned(std::strtoul(v.c_str(), nullptr, 10));
        } else if (a == "--lambdas") {
            o.lambdas.clear();
            std::istringstream list(v);
            std::string item;
            while (std::getline(list, item, ',')) o.lambdas.push_back(std::atof(item.c_str()));
            if (o.lambdas.empty()) return false;
        } else {
            return false;
        }
    }
    return !o.games.empty() && !o.out.empty();
}

// A seeded tenth of the games, by game index.
std::vector<uint8_t> HeldOutGames(size_t gameCount, unsigned seed)
{
    std::vector<size_t> order(gameCount);
    std::iota(order.begin(), order.end(), 0);
    std::mt19937 rng(seed);
    std::shuffle(order.begin(), order.end(), rng);
    std::vector<uint8_t> held(gameCount, 0);
    for (size_t i = 0; i < gameCount * HELD_OUT_TENTHS / 10; ++i) held[order[i]] = 1;
    return held;
}

SampleSet BuildSamples(const std::vector<LabelledPosition> &positions, const std::vector<uint8_t> &heldGames, int phase)
{
    SampleSet samples;
    const int block = PHASE_BLOCKS[phase];
    for (const LabelledPosition &p : positions) {
        if (p.discs < PHASE_RANGES[phase].from || p.discs > PHASE_RANGES[phase].to) continue;
        for (int symmetry = 0; symmetry < 8; ++symmetry) {
            const uint64_t black = TransformBoard(p.black, symmetry);
            const uint64_t white = TransformBoard(p.white, symmetry);
            for (int swapped = 0; swapped < 2; ++swapped) {
                const LeafFeatures f = swapped ? FeaturesOf(white, black, block) : FeaturesOf(black, white, block);
                if (f.wipedOut) continue;
                const int label = swapped ? -p.label : p.label;
                samples.Add(f.entries, float(DISC_DIFFERENCE_WEIGHT * label - f.fixedTerms), heldGames[p.game] != 0);
            }
        }
    }
    return samples;
}

}   // namespace

int main(int argc, char **argv)
{
    Options o;
    if (!ParseOptions(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: train_weights --games FILE --out hyoka.dat [--fitted FILE] [--threads N] [--seed N] "
                     "[--lambdas a,b,...]\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);   // progress shows while it runs
    const auto start = std::chrono::steady_clock::now();
    std::vector<GameRecord> games;
    std::string error;
    if (!ReadGameFile(o.games, games, error)) {
        std::fprintf(stderr, "train_weights: %s\n", error.c_str());
        return 1;
    }
    const std::vector<LabelledPosition> positions =
        LabelPositions(games, PHASE_RANGES[0].from, PHASE_RANGES[3].to, o.threads);
    std::printf("%zu games, %zu positions labelled in %.1f s\n", games.size(), positions.size(), Seconds(start));
    const std::vector<uint8_t> heldGames = HeldOutGames(games.size(), o.seed);

    std::vector<int> table(EVALUATION_WEIGHT_COUNT, 0);
    for (int phase = 0; phase < 4; ++phase) {
        const auto fitStart = std::chrono::steady_clock::now();
        const int block = PHASE_BLOCKS[phase];
        const SampleSet samples = BuildSamples(positions, heldGames, phase);
        std::printf("block %d (%d-%d discs): %zu samples, rms error %.2f discs held out without pattern weights\n",
                    block, PHASE_RANGES[phase].from, PHASE_RANGES[phase].to, samples.Size(),
                    RootMeanSquaredError(samples, std::vector<int>(BLOCK_ENTRIES, 0), true) / DISC_DIFFERENCE_WEIGHT);
        // Largest lambda first, each fit starting from the last one.
        std::vector<double> lambdas = o.lambdas;
        std::sort(lambdas.rbegin(), lambdas.rend());
        std::vector<double> weights;
        double bestLambda = lambdas.front(), bestError = -1;
        for (double lambda : lambdas) {
            FitOptions fit;
            fit.lambda = lambda;
            const int iterations = FitRidge(samples, fit, weights);
            const std::vector<int> rounded = RoundWeights(weights);
            const double heldError = RootMeanSquaredError(samples, rounded, true);
            std::printf("  lambda %g: %d iterations, rms error %.2f discs fitted, %.2f held out\n", lambda, iterations,
                        RootMeanSquaredError(samples, rounded, false) / DISC_DIFFERENCE_WEIGHT,
                        heldError / DISC_DIFFERENCE_WEIGHT);
            if (bestError < 0 || heldError < bestError) {
                bestError = heldError;
                bestLambda = lambda;
            }
        }
        FitOptions final;
        final.lambda = bestLambda;
        final.includeHeldOut = true;
        FitRidge(samples, final, weights);
        const std::vector<int> rounded = RoundWeights(weights);
        for (int j = 0; j < BLOCK_ENTRIES; ++j) {
            table[PHASE_BLOCK_SIZE * block + j] = std::clamp(rounded[j], -MAX_WRITABLE_WEIGHT, MAX_WRITABLE_WEIGHT);
        }
        std::printf("  chosen lambda %g (held-out %.2f discs); block fitted in %.1f s\n", bestLambda,
                    bestError / DISC_DIFFERENCE_WEIGHT, Seconds(fitStart));
    }
    if (!WriteWeightFile(o.out, table)) {
        std::fprintf(stderr, "train_weights: cannot write %s\n", o.out.c_str());
        return 1;
    }
    if (!o.fitted.empty()) {
        FILE *file = std::fopen(o.fitted.c_str(), "w");
        if (file == nullptr) {
            std::fprintf(stderr, "train_weights: cannot write %s\n", o.fitted.c_str());
            return 1;
        }
        for (int j = 0; j < EVALUATION_WEIGHT_COUNT; ++j) {
            if (table[j] != 0) std::fprintf(file, "%d %d\n", j, table[j]);
        }
        std::fclose(file);
    }
    std::printf("wrote %s in %.1f s in all\n", o.out.c_str(), Seconds(start));
    return 0;
}
