// Writing hyoka.dat: each weight as the record (index, raw sum, count) that
// the game's loader turns back into exactly that weight.
#pragma once

#include <string>
#include <vector>

namespace training {

// A count of 50 makes the loader's divisor 60, so the raw sum passes the
// division unchanged; beyond +-20 the loader halves, which the raw sum undoes.
constexpr int RECORD_COUNT = 50;
// The largest weight whose raw sum stays within the loader's limits.
constexpr int MAX_WRITABLE_WEIGHT = 17895707;

struct WeightRecord {
    int index;
    int rawSum;
    int count;
};

// The record that loads as `weight` at `index`; |weight| <= MAX_WRITABLE_WEIGHT.
WeightRecord RecordForWeight(int index, int weight);

// The file's text: one record per line for every non-zero weight, the others
// left to default to 0. `weights` holds the whole table
// (EVALUATION_WEIGHT_COUNT entries).
std::string WeightFileText(const std::vector<int> &weights);

}   // namespace training
