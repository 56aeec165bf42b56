// Openings for matches: a varied fixed set, or random legal sequences.
#include "match_openings.h"

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <utility>

#include "othello_bitboard.h"

namespace {

// The square under symmetry t of the board (t = 0..7: 4 rotations, mirrored or not).
int Transform(int square, int t)
{
    // Mirrors the column when bit 4 of t is set, then turns a quarter (r, c) to (c, 7 - r) for
    // each of t's low two bits: a1 (0) under t = 1 becomes h1 (7).
    int r = square / 8, c = square % 8;
    if (t & 4) c = 7 - c;
    for (int i = 0; i < (t & 3); ++i) {
        const int nr = c, nc = 7 - r;
        r = nr;
        c = nc;
    }
    return r * 8 + c;
}

uint64_t TransformBits(uint64_t bits, int t)
{
    uint64_t out = 0;
    for (int s = 0; s < 64; ++s)
        if (bits >> s & 1) out |= 1ULL << Transform(s, t);
    return out;
}

using Key = std::pair<uint64_t, uint64_t>;   // black, white

Key KeyOf(const bitboard::Position &p) { return { bitboard::BlackDiscs(p), bitboard::WhiteDiscs(p) }; }

// The smallest of the eight images, t = 0 being k itself, so every position in a symmetry class
// gets the same key.
Key ClassOf(const Key &k)
{
    Key best = k;
    for (int t = 1; t < 8; ++t) best = std::min(best, Key{ TransformBits(k.first, t), TransformBits(k.second, t) });
    return best;
}

// Depth-first over every legal line; a line that runs out of moves before depth is reached records
// nothing.
void Enumerate(const bitboard::Position &p, Opening &line, int depth, std::map<Key, Opening> &found)
{
    if (depth == 0) {
        found.emplace(KeyOf(p), line);   // the first line to reach a position stands for it
        return;
    }
    uint64_t moves = bitboard::LegalMoves(p.own, p.opp);
    while (moves) {
        // Takes the lowest legal square, then clears its bit, so squares are tried in ascending
        // order.
        const int s = __builtin_ctzll(moves);
        moves &= moves - 1;
        bitboard::Position next = p;
        bitboard::Play(next, s);
        line.push_back(s);
        Enumerate(next, line, depth - 1, found);
        line.pop_back();
    }
}

}   // namespace

std::vector<Opening> FixedOpenings(int count, uint32_t seed)
{
    std::map<Key, Opening> positions;
    Opening line;
    Enumerate(bitboard::StartPosition(), line, 4, positions);
    std::map<Key, std::vector<Opening>> classes;
    // One opening per distinct position, grouped under its class key.
    for (const auto &[key, opening] : positions) classes[ClassOf(key)].push_back(opening);

    std::mt19937 rng(seed);
    std::vector<std::vector<Opening>> groups;
    for (auto &[key, members] : classes) {
        std::shuffle(members.begin(), members.end(), rng);
        groups.push_back(members);
    }
    std::shuffle(groups.begin(), groups.end(), rng);
    // Round by round, one member of every class that has one left.
    std::vector<Opening> out;
    // With classes of sizes 3 and 1 and count 3, round 0 takes one from each and round 1 the
    // second of the first.
    for (size_t round = 0; static_cast<int>(out.size()) < count; ++round) {
        bool any = false;
        for (const auto &members : groups) {
            if (round < members.size() && static_cast<int>(out.size()) < count) {
                out.push_back(members[round]);
                any = true;
            }
        }
        if (!any) break;   // fewer positions than asked for
    }
    return out;
}

std::vector<Opening> RandomOpenings(int count, int minMoves, int maxMoves, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> length(minMoves, maxMoves);
    std::set<Opening> seen;
    std::vector<Opening> out;
    int attempts = 0;
    while (static_cast<int>(out.size()) < count) {
        const int n = length(rng);
        bitboard::Position p = bitboard::StartPosition();
        Opening line;
        while (static_cast<int>(line.size()) < n) {
            uint64_t moves = bitboard::LegalMoves(p.own, p.opp);
            // A stuck line stays short of n and is thrown away below.
            if (moves == 0) break;
            std::vector<int> squares;
            for (; moves; moves &= moves - 1) squares.push_back(__builtin_ctzll(moves));
            const int s = squares[std::uniform_int_distribution<int>(0, static_cast<int>(squares.size()) - 1)(rng)];
            bitboard::Play(p, s);
            line.push_back(s);
        }
        // Also thrown away when the side to move at the end has no move.
        if (static_cast<int>(line.size()) < n || bitboard::LegalMoves(p.own, p.opp) == 0) continue;   // needs a pass
        // Repeats only once fresh lines have become hard to find.
        if (!seen.insert(line).second && ++attempts < 1000) continue;
        out.push_back(line);
    }
    return out;
}
