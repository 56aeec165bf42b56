// Ridge least squares over one block's pattern tables: the samples as 42
// table entries each, solved by conjugate gradients on the normal equations.
#pragma once

#include <cstdint>
#include <vector>

#include "pattern_weights.h"

namespace training {

constexpr int BLOCK_ENTRIES = 9 * PATTERN_TABLE_SIZE;   // the tables of one block

struct SampleSet {
    std::vector<uint16_t> entries;   // PATTERN_LOOKUP_COUNT per sample
    std::vector<float> targets;      // what the pattern sum should give
    std::vector<uint8_t> heldOut;    // 1: kept out of the fit, for choosing lambda

    size_t Size() const { return targets.size(); }
    void Add(const int *sampleEntries, float target, bool held);
};

struct FitOptions {
    double lambda = 10;
    int maxIterations = 400;
    double tolerance = 1e-4;   // on the residual, relative to the right-hand side
    bool includeHeldOut = false;
};

// Minimises the squared error of the sums over the samples in use plus lambda
// times the squared weights, starting from `weights` (BLOCK_ENTRIES values),
// and returns the iterations it took.
int FitRidge(const SampleSet &samples, const FitOptions &options, std::vector<double> &weights);

// Weights rounded to the integers a file holds.
std::vector<int> RoundWeights(const std::vector<double> &weights);

// Root mean squared error of the clamped sum of integer weights, over the
// held-out samples (heldOut true) or the others.
double RootMeanSquaredError(const SampleSet &samples, const std::vector<int> &weights, bool heldOut);

}   // namespace training
