// The trainer of hyoka.dat: labels the positions of a game file with the
// exact solver, fits each phase's pattern tables by ridge least squares and
// writes the weights as records the game loads back exactly.
//
//   train_weights --games FILE --out hyoka.dat [--fitted FILE] [--threads N]
//                 [--seed N] [--lambdas 1,3,10,...]
//
// Its outputs are replaced together only once everything is done; checked
// first, so that an output that cannot be written is found before the long
// work. An output that is the input, or both outputs one file, is refused.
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
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "command_line.h"
#include "evaluation.h"
#include "leaf_features.h"
#include "output_file.h"
#include "progress.h"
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
constexpr int MAX_THREADS = 256;

const char USAGE[] =
    "usage: train_weights --games FILE --out FILE [--fitted FILE] [--threads N] [--seed N] [--lambdas A,B,...]\n"
    "\n"
    "Labels every position of the games in --games (a game a line: the moves run\n"
    "together, a blank, black's discs minus white's) with the exact solver, fits the\n"
    "four blocks of pattern weights and replaces --out with them as hyoka.dat records\n"
    "once all is done. The log goes to standard output, the progress to standard error.\n"
    "  --fitted FILE   also the weights as fitted, \"index weight\" a line, put in\n"
    "                  place together with --out\n"
    "  --threads N     the solver's threads, 1 to 256 (default 1)\n"
    "  --seed N        which tenth of the games is held out, 0 to 4294967295 (default 1)\n"
    "  --lambdas LIST  the ridge regularisations tried, numbers above 0 (default\n"
    "                  10,30,100,300,1000,3000)\n";

struct Options {
    std::string games, out, fitted;   // fitted: "" for none
    int threads = 1;
    unsigned seed = 1;
    std::vector<double> lambdas = { 10, 30, 100, 300, 1000, 3000 };
};

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// A line of the run's log on standard output, which shares the terminal with
// the progress line.
void Say(const char *format, ...) __attribute__((format(printf, 1, 2)));
void Say(const char *format, ...)
{
    std::fputs(ProgressLineClearer(), stderr);
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
}

// Numbers above 0 separated by commas; "" when the list is good.
std::string ParseLambdas(const std::string &list, std::vector<double> &lambdas)
{
    lambdas.clear();
    size_t start = 0;
    for (;;) {
        const size_t comma = list.find(',', start);
        const std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        char *end = nullptr;
        const double lambda = item.empty() ? 0 : std::strtod(item.c_str(), &end);
        if (item.empty() || *end != '\0' || !std::isfinite(lambda) || !(lambda > 0)) {
            return "--lambdas takes numbers above 0 separated by commas, not '" + item + "'";
        }
        lambdas.push_back(lambda);
        if (comma == std::string::npos) return "";
        start = comma + 1;
    }
}

Options ParseOptions(int argc, char **argv)
{
    Options o;
    int64_t threads = o.threads, seed = o.seed;
    bool gamesGiven = false, outGiven = false;
    CommandLine line("train_weights", USAGE);
    line.Text("--games", o.games, &gamesGiven);
    line.Text("--out", o.out, &outGiven);
    line.Text("--fitted", o.fitted);
    line.Number("--threads", 1, MAX_THREADS, threads);
    line.Number("--seed", 0, UINT32_MAX, seed);
    line.Values("--lambdas", { "LIST" },
                [&o](const std::vector<std::string> &words) { return ParseLambdas(words[0], o.lambdas); });
    line.Parse(argc, argv);
    if (!gamesGiven) line.Refuse("missing --games FILE");
    if (!outGiven) line.Refuse("missing --out FILE");
    std::vector<CommandLine::NamedFiles> outputs = { { "--out", { o.out } } };
    if (!o.fitted.empty()) outputs.push_back({ "--fitted", { o.fitted } });
    line.RefuseSharedFiles(outputs, { { "--games", { o.games } } });
    o.threads = int(threads);
    o.seed = unsigned(seed);
    return o;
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

// Says why the run failed, for main to return.
int Fail(const std::string &error)
{
    std::fprintf(stderr, "train_weights: %s\n", error.c_str());
    return EXIT_FAILURE;
}

}   // namespace

int main(int argc, char **argv)
{
    const Options o = ParseOptions(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);   // progress shows while it runs
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    // An output that cannot be written is found before the long work.
    if (!CheckReplaceable(o.out, error)) return Fail(error);
    if (!o.fitted.empty() && !CheckReplaceable(o.fitted, error)) return Fail(error);
    std::vector<GameRecord> games;
    if (!ReadGameFile(o.games, games, error)) return Fail(error);
    if (games.empty()) return Fail(o.games + " holds no games");

    std::vector<LabelledPosition> positions;
    {
        Progress progress("labelling: positions", CountPositions(games, PHASE_RANGES[0].from, PHASE_RANGES[3].to));
        positions = LabelPositions(games, PHASE_RANGES[0].from, PHASE_RANGES[3].to, o.threads, &progress);
        progress.Finish();
    }
    Say("%zu games, %zu positions labelled in %.1f s\n", games.size(), positions.size(), Seconds(start));
    const std::vector<uint8_t> heldGames = HeldOutGames(games.size(), o.seed);

    std::vector<int> table(EVALUATION_WEIGHT_COUNT, 0);
    // Each block's fits, one per lambda and the final one.
    Progress progress("fitting: fits", int64_t(4 * (o.lambdas.size() + 1)));
    for (int phase = 0; phase < 4; ++phase) {
        const auto fitStart = std::chrono::steady_clock::now();
        const int block = PHASE_BLOCKS[phase];
        const SampleSet samples = BuildSamples(positions, heldGames, phase);
        Say("block %d (%d-%d discs): %zu samples, rms error %.2f discs held out without pattern weights\n", block,
            PHASE_RANGES[phase].from, PHASE_RANGES[phase].to, samples.Size(),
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
            progress.Add();
            const std::vector<int> rounded = RoundWeights(weights);
            const double heldError = RootMeanSquaredError(samples, rounded, true);
            Say("  lambda %g: %d iterations, rms error %.2f discs fitted, %.2f held out\n", lambda, iterations,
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
        progress.Add();
        const std::vector<int> rounded = RoundWeights(weights);
        for (int j = 0; j < BLOCK_ENTRIES; ++j) {
            table[PHASE_BLOCK_SIZE * block + j] = std::clamp(rounded[j], -MAX_WRITABLE_WEIGHT, MAX_WRITABLE_WEIGHT);
        }
        Say("  chosen lambda %g (held-out %.2f discs); block fitted in %.1f s\n", bestLambda,
            bestError / DISC_DIFFERENCE_WEIGHT, Seconds(fitStart));
    }
    progress.Finish();
    // Both outputs whole before either is replaced, so that they never
    // disagree.
    OutputSet outputs;
    if (!outputs.Add(o.out, WeightFileText(table), error)) return Fail(error);
    if (!o.fitted.empty()) {
        std::string fitted;
        for (int j = 0; j < EVALUATION_WEIGHT_COUNT; ++j) {
            if (table[j] != 0) fitted += std::to_string(j) + ' ' + std::to_string(table[j]) + '\n';
        }
        if (!outputs.Add(o.fitted, fitted, error)) return Fail(error);
    }
    if (!outputs.Commit(error)) return Fail(error);
    Say("wrote %s in %.1f s in all\n", o.out.c_str(), Seconds(start));
    if (!FinishStandardOutput(error)) return Fail(error);
    return 0;
}
