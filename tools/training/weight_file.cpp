// Writing hyoka.dat records that invert the loader's transform exactly.
#include "weight_file.h"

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

std::string WeightFileText(const std::vector<int> &weights)
{
    std::string text;
    for (size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] == 0) continue;
        const WeightRecord r = RecordForWeight(int(i), weights[i]);
        text += std::to_string(r.index) + ' ' + std::to_string(r.rawSum) + ' ' + std::to_string(r.count) + '\n';
    }
    return text;
}

}   // namespace training
