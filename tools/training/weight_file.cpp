// Writing hyoka.dat records that invert the loader's transform exactly.
#include "weight_file.h"

#include <cstdio>
#include <cstdlib>

namespace training {

WeightRecord RecordForWeight(int index, int weight)
{
    // The loader maps a quotient q > 20 to q / 2 + 10 and q < -20 to q / 2 - 10
    // (truncating), so an even q = 2 * (weight -+ 10) comes back as weight.
    int rawSum = weight;
    if (weight > 20) {
        rawSum = 2 * (weight - 10);
    } else if (weight < -20) {
        rawSum = 2 * (weight + 10);
    }
    return WeightRecord{ index, rawSum, RECORD_COUNT };
}

bool WriteWeightFile(const std::string &path, const std::vector<int> &weights)
{
    FILE *file = std::fopen(path.c_str(), "w");
    if (file == nullptr) return false;
    for (size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] == 0) continue;
        const WeightRecord r = RecordForWeight(int(i), weights[i]);
        std::fprintf(file, "%d %d %d\n", r.index, r.rawSum, r.count);
    }
    return std::fclose(file) == 0;
}

}   // namespace training
