// Preconditioned conjugate gradients on (X'X + lambda I) w = X'y, where each row of X holds
// a 1 at each of its sample's 42 entries (twice for an entry read twice).
#include "weight_fit.h"

#include <algorithm>
#include <cmath>

namespace training {
namespace {

// Held-out samples join a fit only when includeHeldOut is set, as in the final fit.
bool InUse(const SampleSet &s, size_t i, bool includeHeldOut) { return includeHeldOut || !s.heldOut[i]; }

// out = (X'X + lambda I) p over the samples in use.
void NormalProduct(const SampleSet &s, const FitOptions &o, const std::vector<double> &p, std::vector<double> &out)
{
    // Starts from lambda p; each sample then adds its row's dot product with p back at each of its
    // entries, twice for an entry it reads twice.
    for (size_t j = 0; j < out.size(); ++j) out[j] = o.lambda * p[j];
    const uint16_t *e = s.entries.data();
    for (size_t i = 0; i < s.Size(); ++i, e += PATTERN_LOOKUP_COUNT) {
        if (!InUse(s, i, o.includeHeldOut)) continue;
        double sum = 0;
        for (int k = 0; k < PATTERN_LOOKUP_COUNT; ++k) sum += p[e[k]];
        for (int k = 0; k < PATTERN_LOOKUP_COUNT; ++k) out[e[k]] += sum;
    }
}

double Dot(const std::vector<double> &a, const std::vector<double> &b)
{
    double d = 0;
    for (size_t j = 0; j < a.size(); ++j) d += a[j] * b[j];
    return d;
}

}   // namespace

void SampleSet::Add(const int *sampleEntries, float target, bool held)
{
    for (int k = 0; k < PATTERN_LOOKUP_COUNT; ++k) entries.push_back(uint16_t(sampleEntries[k]));
    targets.push_back(target);
    heldOut.push_back(held ? 1 : 0);
}

int FitRidge(const SampleSet &s, const FitOptions &o, std::vector<double> &w)
{
    // Values already in w are kept as the starting point, so each fit continues from the last
    // lambda's weights.
    w.resize(BLOCK_ENTRIES, 0.0);
    std::vector<double> b(BLOCK_ENTRIES, 0.0);
    const uint16_t *e = s.entries.data();
    // b = X'y: each sample's target added at each entry it reads.
    for (size_t i = 0; i < s.Size(); ++i, e += PATTERN_LOOKUP_COUNT) {
        if (!InUse(s, i, o.includeHeldOut)) continue;
        for (int k = 0; k < PATTERN_LOOKUP_COUNT; ++k) b[e[k]] += s.targets[i];
    }
    const double bNorm = std::sqrt(Dot(b, b));
    // With b zero the solution is zero, and the tolerance test below would never pass.
    if (bNorm == 0) {
        std::fill(w.begin(), w.end(), 0.0);
        return 0;
    }
    // Jacobi preconditioner: entries are read from a few times to millions of
    // times, and scaling by how often (plus lambda) evens out the convergence.
    std::vector<double> inverseDiagonal(BLOCK_ENTRIES, o.lambda);
    e = s.entries.data();
    // Lambda plus one per read of each entry.
    for (size_t i = 0; i < s.Size(); ++i, e += PATTERN_LOOKUP_COUNT) {
        if (!InUse(s, i, o.includeHeldOut)) continue;
        for (int k = 0; k < PATTERN_LOOKUP_COUNT; ++k) inverseDiagonal[e[k]] += 1;
    }
    for (double &d : inverseDiagonal) d = d > 0 ? 1 / d : 1;
    std::vector<double> r(BLOCK_ENTRIES), z(BLOCK_ENTRIES), p(BLOCK_ENTRIES), ap(BLOCK_ENTRIES);
    // Residual of the starting weights, not of zero.
    NormalProduct(s, o, w, ap);
    for (int j = 0; j < BLOCK_ENTRIES; ++j) {
        r[j] = b[j] - ap[j];
        z[j] = inverseDiagonal[j] * r[j];
    }
    p = z;
    double rz = Dot(r, z);
    int iteration = 0;
    // Stops at maxIterations or once the residual falls below tolerance times the norm of b.
    while (iteration < o.maxIterations && std::sqrt(Dot(r, r)) > o.tolerance * bNorm) {
        NormalProduct(s, o, p, ap);
        const double alpha = rz / Dot(p, ap);
        for (int j = 0; j < BLOCK_ENTRIES; ++j) {
            w[j] += alpha * p[j];
            r[j] -= alpha * ap[j];
            z[j] = inverseDiagonal[j] * r[j];
        }
        const double next = Dot(r, z);
        // Conjugate-gradient update: the new search direction is z plus beta times the old one.
        const double beta = next / rz;
        rz = next;
        for (int j = 0; j < BLOCK_ENTRIES; ++j) p[j] = z[j] + beta * p[j];
        ++iteration;
    }
    return iteration;
}

std::vector<int> RoundWeights(const std::vector<double> &weights)
{
    std::vector<int> out(weights.size());
    // Halves round away from zero: 2.5 gives 3, -2.5 gives -3.
    for (size_t j = 0; j < weights.size(); ++j) out[j] = int(std::lround(weights[j]));
    return out;
}

// Error over the held-out samples only, or over the others only, with each sum clamped to
// PATTERN_CLAMP before it is compared; 0 when no sample is selected.
double RootMeanSquaredError(const SampleSet &s, const std::vector<int> &w, bool heldOut)
{
    double total = 0;
    size_t n = 0;
    const uint16_t *e = s.entries.data();
    for (size_t i = 0; i < s.Size(); ++i, e += PATTERN_LOOKUP_COUNT) {
        if (bool(s.heldOut[i]) != heldOut) continue;
        long long sum = 0;
        for (int k = 0; k < PATTERN_LOOKUP_COUNT; ++k) sum += w[e[k]];
        sum = std::clamp<long long>(sum, -PATTERN_CLAMP, PATTERN_CLAMP);
        const double d = double(sum) - s.targets[i];
        total += d * d;
        ++n;
    }
    return n == 0 ? 0 : std::sqrt(total / double(n));
}

}   // namespace training
