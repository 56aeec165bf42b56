// Writes the opening book's analysed lines with a search deeper than the
// game's own (deep_search), for make_joseki.
//
//   deep_book grow DEPTH FILTER MARGIN PLIES MAIN SHARD SHARDS OUT SOURCE...
// Grows the book from every position after 4 moves (f5 first), once for each
// side. Every position grown gets the best move at DEPTH plies as its reply;
// where the side not grown for is to move, every move within MARGIN of its
// best at FILTER plies is followed as well, PLIES moves on from the root.
// The line of replies for both sides goes on to MAIN moves, and so does each
// hand-written line that ends sooner; never past the longest history. The
// replies to the first three moves come with shard 0. Writes one entry a
// line, "moves reply", for the roots of this shard (SHARD of SHARDS).
// --known FILE takes the replies an interrupted run wrote.
//
//   deep_book write OUT SOURCE... -- ENTRIES...
// Writes the entries of the shards as source lines: each its moves and its
// reply, "?" before a move that neither the hand-written lines nor the
// entries play, so that the book answers it but never plays it. The header
// names the hyoka.dat of the working directory.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "deep_search.h"
#include "joseki_lines.h"
#include "othello_bitboard.h"
#include "search_position.h"

namespace {

using History = std::vector<int>;

bitboard::Position PositionAfter(const History &moves)
{
    bitboard::Position position = bitboard::StartPosition();
    for (int square : moves) {
        if (bitboard::LegalMoves(position.own, position.opp) == 0) bitboard::Pass(position);
        bitboard::Play(position, square);
    }
    return position;
}

// Names the weights the search used: hyoka.dat's size and FNV-1a hash.
std::string WeightsIdentity()
{
    std::ifstream in("hyoka.dat", std::ios::binary);
    uint32_t hash = 2166136261u;
    size_t size = 0;
    for (char c; in.get(c); size++) hash = (hash ^ uint8_t(c)) * 16777619u;
    std::ostringstream text;
    text << size << " bytes, FNV-1a " << std::hex << hash;
    return text.str();
}

struct Grower {
    int depth = 12, filter = 8, margin = 40, plies = 6, mainLength = 18;
    std::map<History, int> replies;                 // memo: the deep reply
    std::map<History, std::vector<int>> followed;   // memo: the other side's moves
    std::ofstream *out = nullptr;

    std::map<History, int> known;   // replies of an earlier run

    int Reply(const History &h)
    {
        auto it = replies.find(h);
        if (it != replies.end()) return it->second;
        auto was = known.find(h);
        deep::ForgetPositions();
        const int reply = was != known.end() ? was->second : deep::BestMove(PositionAfter(h), depth).square;
        replies[h] = reply;
        if (reply >= 0) *out << bitboard::MovesText(h) << " " << bitboard::SquareName(reply) << std::endl;
        return reply;
    }

    const std::vector<int> &Followed(const History &h)
    {
        auto it = followed.find(h);
        if (it != followed.end()) return it->second;
        deep::ForgetPositions();
        return followed[h] = deep::MovesNearBest(PositionAfter(h), filter, margin);
    }

    // Grows from h for the side `ours` (true: black): every position gets its
    // reply; where the other side moves, its moves near the best are followed
    // too, up to `last` moves. The line of replies for both sides goes on to
    // `mainLast` moves.
    void Grow(History &h, bool ours, size_t last, size_t mainLast, bool onMain)
    {
        if (h.size() >= (onMain ? mainLast : last)) return;
        const bitboard::Position position = PositionAfter(h);
        if (bitboard::LegalMoves(position.own, position.opp) == 0) return;   // a pass ends the line
        const int reply = Reply(h);
        std::vector<int> moves = { reply };
        if (position.blackToMove != ours && h.size() + 1 < last) {
            for (int square : Followed(h)) {
                if (square != reply) moves.push_back(square);
            }
        }
        for (int square : moves) {
            h.push_back(square);
            Grow(h, ours, last, mainLast, onMain && square == reply);
            h.pop_back();
        }
    }
};

void AllHistories(History &h, size_t length, std::vector<History> &out)
{
    if (h.size() == length) {
        out.push_back(h);
        return;
    }
    const bitboard::Position position = PositionAfter(h);
    const uint64_t legal = bitboard::LegalMoves(position.own, position.opp);
    for (int s = 0; s < 64; s++) {
        if (!(legal >> s & 1)) continue;
        h.push_back(s);
        AllHistories(h, length, out);
        h.pop_back();
    }
}

// Reads entries written by grow ("moves reply" a line, "#" a comment).
bool ReadEntries(const std::string &path, std::map<History, int> &entries, std::string *settings)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (settings && line.rfind("# grow ", 0) == 0) *settings = line.substr(2);
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string moves, reply;
        fields >> moves >> reply;
        History h;
        const int square = bitboard::ParseSquare(reply);
        if (!bitboard::ParseMoves(moves, h) || square < 0) {
            std::cerr << path << ": not an entry: " << line << "\n";
            return false;
        }
        entries[h] = square;
    }
    return bool(in.eof());
}

int Grow(int argc, char **argv)
{
    Grower grower;
    // --known FILE: replies from an interrupted run with the same settings and
    // weights, taken as they stand (every search is deterministic).
    while (argc > 3 && std::string(argv[2]) == "--known") {
        if (!ReadEntries(argv[3], grower.known, nullptr)) return 1;
        argv += 2;
        argc -= 2;
    }
    if (argc < 11) {
        std::cerr
            << "usage: deep_book grow [--known FILE]... DEPTH FILTER MARGIN PLIES MAIN SHARD SHARDS OUT SOURCE...\n";
        return 2;
    }
    grower.depth = std::atoi(argv[2]);
    grower.filter = std::atoi(argv[3]);
    grower.margin = std::atoi(argv[4]);
    grower.plies = std::atoi(argv[5]);
    grower.mainLength = std::atoi(argv[6]);
    const int shard = std::atoi(argv[7]), shards = std::atoi(argv[8]);
    std::vector<joseki::SourceLine> lines;
    std::vector<joseki::Entry> entries;
    std::string error;
    if (!joseki::ReadAndExpandSources({ argv + 10, argv + argc }, lines, entries, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    // Roots with the length to which the other side's moves are followed: the
    // positions after 4 moves PLIES moves on, the hand-written lines only on
    // their line of replies.
    std::map<History, size_t> roots;
    History start = { bitboard::ParseSquare("f5") };
    std::vector<History> opening;
    AllHistories(start, 4, opening);
    for (const History &root : opening) {
        roots[root] = std::min(root.size() + size_t(grower.plies), size_t(joseki::MAX_HISTORY));
    }
    for (const joseki::SourceLine &line : lines) {
        if (line.moves.back().answerOnly) continue;
        History h;
        for (const joseki::SourceMove &move : line.moves) {
            h.push_back(joseki::NormalisedSquare(line.moves.front().square, move.square));
        }
        if (!roots.count(h)) roots[h] = h.size();
    }
    PrepareSearchTool();
    std::ofstream out(argv[9]);
    out << "# grow " << grower.depth << " " << grower.filter << " " << grower.margin << " " << grower.plies << " "
        << grower.mainLength << "\n";
    grower.out = &out;
    if (shard == 0) {
        for (size_t length = 1; length < 4; length++) {
            std::vector<History> earlier;
            AllHistories(start, length, earlier);
            for (const History &h : earlier) grower.Reply(h);
        }
    }
    int index = 0;
    for (const auto &[root, last] : roots) {
        if (index++ % shards != shard) continue;
        const size_t mainLast = std::min(std::max(last, size_t(grower.mainLength)), size_t(joseki::MAX_HISTORY));
        for (bool ours : { true, false }) {
            History h = root;
            grower.Grow(h, ours, last, mainLast, true);
        }
    }
    std::cerr << "shard " << shard << " of " << roots.size() << " roots: " << grower.replies.size() << " replies, "
              << grower.followed.size() << " positions followed, " << deep::LeavesValued() << " leaves\n";
    return out ? 0 : 1;
}

int Write(int argc, char **argv)
{
    int split = 3;
    while (split < argc && std::string(argv[split]) != "--") split++;
    if (argc < 4 || split >= argc) {
        std::cerr << "usage: deep_book write OUT SOURCE... -- ENTRIES...\n";
        return 2;
    }
    std::vector<joseki::SourceLine> lines;
    std::vector<joseki::Entry> handEntries;
    std::string error;
    if (!joseki::ReadAndExpandSources({ argv + 3, argv + split }, lines, handEntries, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    std::set<std::pair<History, int>> played, answered;
    for (const joseki::Entry &e : handEntries) played.insert({ e.history, e.reply });
    for (const joseki::SourceLine &line : lines) {
        History h;
        for (const joseki::SourceMove &move : line.moves) {
            const int square = joseki::NormalisedSquare(line.moves.front().square, move.square);
            if (move.answerOnly) answered.insert({ h, square });
            h.push_back(square);
        }
    }
    std::map<History, int> entries;
    std::string settings;
    for (int i = split + 1; i < argc; i++) {
        std::map<History, int> shard;
        if (!ReadEntries(argv[i], shard, &settings)) return 1;
        for (const auto &[h, square] : shard) {
            // The hand-written lines decide where they only answer a move.
            if (answered.count({ h, square })) continue;
            entries[h] = square;
            played.insert({ h, square });
        }
    }
    std::ofstream out(argv[2]);
    out << "# Made by tools/book/make_book.sh (deep_book " << settings << ") from the hand-written\n"
        << "# lines, with a search deeper than the computer's own and the weights of\n"
        << "# data/hyoka.dat; make it again whenever either changes. One line a position:\n"
        << "# its moves and the book's reply, \"?\" before a move the book answers but never plays.\n"
        << "# hyoka.dat: " << WeightsIdentity() << "\n";
    // Where the search differs from a hand-written line, for whoever keeps the
    // lines to judge; the book then plays either move.
    std::map<History, std::set<int>> handReplies;
    for (const joseki::Entry &e : handEntries) handReplies[e.history].insert(e.reply);
    out << "#\n# Positions of the hand-written lines where the search prefers another move:\n";
    for (const auto &[h, reply] : entries) {
        auto it = handReplies.find(h);
        if (it == handReplies.end() || it->second.count(reply)) continue;
        out << "#   after " << bitboard::MovesText(h) << ": the line's";
        for (int square : it->second) out << " " << bitboard::SquareName(square);
        out << ", the search's " << bitboard::SquareName(reply) << "\n";
    }
    for (const auto &[h, reply] : entries) {
        History prefix;
        std::string text;
        for (size_t k = 0; k < h.size(); k++) {
            if (k % 4 == 0 && k) text += " ";
            if (!played.count({ prefix, h[k] }) && k > 0) text += "?";
            text += bitboard::SquareName(h[k]);
            prefix.push_back(h[k]);
        }
        out << text << " " << bitboard::SquareName(reply) << "\n";
    }
    std::cerr << entries.size() << " entries written\n";
    return out ? 0 : 1;
}

}   // namespace

int main(int argc, char **argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "grow") return Grow(argc, argv);
    if (mode == "write") return Write(argc, argv);
    std::cerr << "usage: deep_book grow|write ...\n";
    return 2;
}
