// Writes the opening book's analysed lines with a search deeper than the
// game's own (deep_search), for make_joseki; the usage below says how.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "command_line.h"
#include "deep_search.h"
#include "joseki_lines.h"
#include "othello_bitboard.h"
#include "output_file.h"
#include "search_position.h"

namespace {

// The first line of each subcommand's usage. USAGE joins both lines for the choice of subcommand,
// while GROW_USAGE and WRITE_USAGE each keep only their own.
const char GROW_USAGE_LINE[] =
    "usage: deep_book grow [--known FILE]... DEPTH FILTER MARGIN PLIES MAIN SHARD SHARDS OUT SOURCE...\n";
const char WRITE_USAGE_LINE[] = "usage: deep_book write OUT SOURCE... -- ENTRIES...\n";

const char GROW_DESCRIPTION[] =
    "Grows the book from every position after 4 moves (f5 first), once for each\n"
    "side, and from each line of the SOURCE files of lines of play. Every position\n"
    "grown gets the best move at DEPTH plies (1-60) as its reply; where the side\n"
    "not grown for is to move, every move within MARGIN (0-640, tenths of a disc)\n"
    "of its best at FILTER plies (1-60) is followed as well, PLIES (1-20) moves on\n"
    "from the root. The line of replies for both sides goes on to MAIN (1-24)\n"
    "moves, and so does each hand-written line that ends sooner. The replies to\n"
    "the first three moves come with shard 0. Writes one entry a line, \"moves\n"
    "reply\", for the roots of shard SHARD (from 0) of SHARDS (at most the roots)\n"
    "to OUT as it goes, each line whole, with \"# to grow: N\" and a \"# grown:\"\n"
    "line for each root and side done, so that a stopped run leaves what it found.\n"
    "--known FILE takes the replies an interrupted run with the same settings and\n"
    "weights wrote. Reads hyoka.dat from the working directory.\n";

const char WRITE_DESCRIPTION[] =
    "Writes the ENTRIES files of the shards to OUT as source lines: each its moves\n"
    "and its reply, \"?\" before a move that neither the hand-written SOURCE lines\n"
    "nor the entries play, so that the book answers it but never plays it. The\n"
    "header names the hyoka.dat of the working directory. OUT is replaced only\n"
    "when it is complete.\n";

const std::string USAGE =
    std::string(GROW_USAGE_LINE) + WRITE_USAGE_LINE + "\n" + GROW_DESCRIPTION + "\n" + WRITE_DESCRIPTION;
const std::string GROW_USAGE = std::string(GROW_USAGE_LINE) + "\n" + GROW_DESCRIPTION;
const std::string WRITE_USAGE = std::string(WRITE_USAGE_LINE) + "\n" + WRITE_DESCRIPTION;

// Prints the error after the program's name and returns the failure status, so a subcommand can
// end with return Fail(error), and Stop can pass it to std::exit.
int Fail(const std::string &error)
{
    std::cerr << "deep_book: " << error << "\n";
    return EXIT_FAILURE;
}

// The entries file of a grow, work in progress by design: each line reaches
// it whole in one write, so that a stopped run leaves only whole lines for
// --known. A failed write ends the program.
class EntriesFile {
public:
    // O_TRUNC empties an existing file, so OUT holds only this run's lines. Grow reads the --known
    // files before it calls this.
    bool Open(const std::string &path, std::string &error)
    {
        path_ = path;
        fd_ = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (fd_ < 0) error = "cannot write " + path + ": " + std::strerror(errno);
        return fd_ >= 0;
    }

    // The text and its newline go to WriteAll as one string. On failure errno names the cause.
    void Line(const std::string &text)
    {
        if (!WriteAll(fd_, text + "\n")) Stop(errno);
    }

    // close can report a write that failed late, so its error stops the run like any other failed
    // write.
    void Close()
    {
        if (close(fd_) != 0) Stop(errno);
    }

private:
    // Leaves through std::exit with Fail's status, so no caller has to handle a failed write.
    [[noreturn]] void Stop(int error) { std::exit(Fail("cannot write " + path_ + ": " + std::strerror(error))); }

    std::string path_;
    int fd_ = -1;
};

using History = std::vector<int>;

// Replays the moves from the start and passes first wherever the side to move has no legal move. A
// history therefore lists only the discs placed, and passes are implied.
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
    // A missing or unreadable file gives 0 bytes and the unchanged starting hash, since the loop
    // then reads nothing.
    std::ifstream in("hyoka.dat", std::ios::binary);
    uint32_t hash = 2166136261u;
    size_t size = 0;
    for (char c; in.get(c); size++) hash = (hash ^ uint8_t(c)) * 16777619u;
    std::ostringstream text;
    text << size << " bytes, FNV-1a " << std::hex << hash;
    return text.str();
}

// Walks the book's tree and keeps what it finds. Both memos are keyed by the whole history, so one
// position reached by two move orders is searched once for each order.
struct Grower {
    int depth = 12, filter = 8, margin = 40, plies = 6, mainLength = 18;
    std::map<History, int> replies;                 // memo: the deep reply
    std::map<History, std::vector<int>> followed;   // memo: the other side's moves
    // Must point at an open EntriesFile before the first Reply, which writes through it.
    EntriesFile *out = nullptr;

    // Filled from the --known files and consulted only where replies has no entry yet.
    std::map<History, int> known;   // replies of an earlier run

    // Searches each history at most once. It tries the memo first, then an earlier run's reply,
    // then a deep search on an emptied table, so the result depends on the position and depth
    // alone.
    int Reply(const History &h)
    {
        auto it = replies.find(h);
        if (it != replies.end()) return it->second;
        auto was = known.find(h);
        deep::ForgetPositions();
        const int reply = was != known.end() ? was->second : deep::BestMove(PositionAfter(h), depth).square;
        replies[h] = reply;
        // Known replies are written again too, so this run's OUT is complete by itself and can be
        // given as --known if this run also stops. A -1 (no move) is memoised but never written.
        if (reply >= 0) out->Line(bitboard::MovesText(h) + " " + bitboard::SquareName(reply));
        return reply;
    }

    // The returned reference stays valid while Grow recurses and adds entries, because std::map
    // never moves its elements.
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
        // Off the line of replies the bound is last; on it the bound is mainLast. With a root of 4
        // moves, PLIES 6 and MAIN 18, a side branch stops at 10 moves and the line of replies at
        // 18.
        if (h.size() >= (onMain ? mainLast : last)) return;
        const bitboard::Position position = PositionAfter(h);
        if (bitboard::LegalMoves(position.own, position.opp) == 0) return;   // a pass ends the line
        // The reply comes first in moves, so the line of replies is grown before any followed
        // move.
        const int reply = Reply(h);
        std::vector<int> moves = { reply };
        // Follows moves only where the other side is to move. The + 1 skips following where the
        // child would already reach last: with last 10 and 9 moves played, a followed move gives
        // 10 moves and grows nothing, so only the reply is taken.
        if (position.blackToMove != ours && h.size() + 1 < last) {
            for (int square : Followed(h)) {
                if (square != reply) moves.push_back(square);
            }
        }
        for (int square : moves) {
            h.push_back(square);
            // onMain stays true only along replies; a followed move drops the child to the shorter
            // bound.
            Grow(h, ours, last, mainLast, onMain && square == reply);
            h.pop_back();
        }
    }
};

// Appends, in square order, every legal continuation of h that reaches exactly length moves. A
// branch where the side to move has no legal move adds nothing.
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

// Reads entries written by grow ("moves reply" a line, "#" a comment). A
// file with no entry is refused: it is a wrong name or a run that did nothing.
bool ReadEntries(const std::string &path, std::map<History, int> &entries, std::string *settings, std::string &error)
{
    std::string text;
    if (!ReadWholeFile(path, text, error)) return false;
    std::istringstream in(text);
    std::string line;
    bool any = false;
    while (std::getline(in, line)) {
        // Keeps the header that grow writes, without its "# ", for example "grow 12 8 40 6 18".
        // With several files, the last one read wins.
        if (settings && line.rfind("# grow ", 0) == 0) *settings = line.substr(2);
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string moves, reply;
        fields >> moves >> reply;
        History h;
        const int square = bitboard::ParseSquare(reply);
        if (!bitboard::ParseMoves(moves, h) || square < 0) {
            error = path + ": not an entry: " + line;
            return false;
        }
        // A history that appears twice keeps the reply read last.
        entries[h] = square;
        any = true;
    }
    if (!any) error = path + " holds no entries";
    return any;
}

// Parses the settings, reads the known replies and the sources, and gathers the roots. It then
// grows this shard's share, writing entries as it goes.
int Grow(int argc, char **argv)
{
    Grower grower;
    std::vector<std::string> knownFiles, sources;
    int64_t depth, filter, margin, plies, mainLength, shard, shards;
    std::string outPath;
    CommandLine line("deep_book", GROW_USAGE);
    line.Texts("--known", knownFiles);
    line.NumberArgument("DEPTH", 1, 60, depth);
    line.NumberArgument("FILTER", 1, 60, filter);
    line.NumberArgument("MARGIN", 0, 640, margin);
    // PLIES stays within MAX_HISTORY less the 4 moves of an opening root.
    line.NumberArgument("PLIES", 1, joseki::MAX_HISTORY - 4, plies);
    line.NumberArgument("MAIN", 1, joseki::MAX_HISTORY, mainLength);
    line.NumberArgument("SHARD", 0, 999, shard);
    line.NumberArgument("SHARDS", 1, 1000, shards);
    line.Argument("OUT", outPath);
    line.RemainingArguments("SOURCE", sources, 1);
    // The subcommand word takes the place of the program's name for the parser.
    line.Parse(argc - 1, argv + 1);
    if (shard >= shards)
        line.Refuse("SHARD " + std::to_string(shard) + " is not below SHARDS " + std::to_string(shards));
    line.RefuseSharedFiles({ { "OUT", { outPath } } }, { { "--known", knownFiles }, { "SOURCE", sources } });
    grower.depth = int(depth);
    grower.filter = int(filter);
    grower.margin = int(margin);
    grower.plies = int(plies);
    grower.mainLength = int(mainLength);

    std::string error;
    // --known FILE: replies from an interrupted run with the same settings and
    // weights, taken as they stand (every search is deterministic).
    for (const std::string &file : knownFiles) {
        if (!ReadEntries(file, grower.known, nullptr, error)) return Fail(error);
    }
    std::vector<joseki::SourceLine> lines;
    std::vector<joseki::Entry> entries;
    if (!joseki::ReadAndExpandSources(sources, lines, entries, error)) return Fail(error);
    // Roots with the length to which the other side's moves are followed: the
    // positions after 4 moves PLIES moves on, the hand-written lines only on
    // their line of replies.
    std::map<History, size_t> roots;
    // Every root starts with f5, the form NormalisedSquare gives every line.
    History start = { bitboard::ParseSquare("f5") };
    std::vector<History> opening;
    AllHistories(start, 4, opening);
    for (const History &root : opening) {
        // With PLIES 6, a root of 4 moves gets last 10, clamped to MAX_HISTORY.
        roots[root] = std::min(root.size() + size_t(grower.plies), size_t(joseki::MAX_HISTORY));
    }
    for (const joseki::SourceLine &source : lines) {
        // A line that ends on an answer-only move is not a root.
        if (source.moves.back().answerOnly) continue;
        History h;
        for (const joseki::SourceMove &move : source.moves) {
            h.push_back(joseki::NormalisedSquare(source.moves.front().square, move.square));
        }
        // A hand-written line gets its own length as last, so nothing is followed beyond its end
        // and only its line of replies grows on. An opening root it matches keeps its longer
        // bound.
        if (!roots.count(h)) roots[h] = h.size();
    }
    // Ensures each shard has at least one root.
    if (size_t(shards) > roots.size()) {
        line.Refuse("SHARDS " + std::to_string(shards) + " is more than the " + std::to_string(roots.size()) +
                    " roots");
    }
    // Counts the indexes below roots.size() with index % shards == shard, that is ceil((N - shard)
    // / shards). For 10 roots, 3 shards and shard 1: (10 - 1 + 2) / 3 = 3, the indexes 1, 4 and 7.
    const size_t ownRoots = (roots.size() - size_t(shard) + size_t(shards) - 1) / size_t(shards);
    EntriesFile out;
    if (!out.Open(outPath, error)) return Fail(error);
    // The write subcommand's ReadEntries takes this line back as the settings named in its header.
    out.Line("# grow " + std::to_string(depth) + " " + std::to_string(filter) + " " + std::to_string(margin) + " " +
             std::to_string(plies) + " " + std::to_string(mainLength));
    // For the progress of make_book.sh: each root is grown once for each side.
    out.Line("# to grow: " + std::to_string(2 * ownRoots));
    grower.out = &out;
    // Loads what the leaf evaluation needs; it must come before the first Reply.
    PrepareSearchTool();
    // Only shard 0 values the positions after 1 to 3 moves, so they are searched once across all
    // shards. They get replies but are not grown from.
    if (shard == 0) {
        for (size_t length = 1; length < 4; length++) {
            std::vector<History> earlier;
            AllHistories(start, length, earlier);
            for (const History &h : earlier) grower.Reply(h);
        }
    }
    // The split goes by position in the map's order. Every shard of one book must therefore get
    // the same SOURCE files and PLIES, or roots are skipped or grown twice.
    int64_t index = 0;
    for (const auto &[root, last] : roots) {
        if (index++ % shards != shard) continue;
        // The line of replies never stops before the followed part ends. Last 10 with MAIN 18
        // gives 18; a hand-written line of 20 moves gives 20.
        const size_t mainLast = std::min(std::max(last, size_t(grower.mainLength)), size_t(joseki::MAX_HISTORY));
        for (bool ours : { true, false }) {
            History h = root;
            grower.Grow(h, ours, last, mainLast, true);
            // Written only after a side is finished, so a stopped run's "# grown:" lines name only
            // whole roots.
            out.Line("# grown: " + bitboard::MovesText(root) + (ours ? " for black" : " for white"));
        }
    }
    out.Close();
    std::cerr << "shard " << shard << " of " << roots.size() << " roots: " << grower.replies.size() << " replies, "
              << grower.followed.size() << " positions followed, " << deep::LeavesValued() << " leaves\n";
    return 0;
}

// Merges the shards' entries with the hand-written lines and writes them all as one source file. A
// "?" marks each move the book answers but never plays.
int Write(int argc, char **argv)
{
    std::string outPath;
    std::vector<std::string> sources, entryFiles;
    CommandLine line("deep_book", WRITE_USAGE);
    line.Argument("OUT", outPath);
    line.RemainingArguments("SOURCE", sources, 1);
    line.AfterSeparator("ENTRIES", entryFiles, 1);
    line.Parse(argc - 1, argv + 1);
    line.RefuseSharedFiles({ { "OUT", { outPath } } }, { { "SOURCE", sources }, { "ENTRIES", entryFiles } });

    std::vector<joseki::SourceLine> lines;
    std::vector<joseki::Entry> handEntries;
    std::string error;
    if (!joseki::ReadAndExpandSources(sources, lines, handEntries, error)) return Fail(error);
    std::set<std::pair<History, int>> played, answered;
    // played holds the (history, move) pairs the book plays; answered holds the pairs that a
    // hand-written line marks with "?".
    for (const joseki::Entry &e : handEntries) played.insert({ e.history, e.reply });
    for (const joseki::SourceLine &source : lines) {
        History h;
        for (const joseki::SourceMove &move : source.moves) {
            // Normalised the same way as the entries, so the keys match; the first move itself
            // maps to f5.
            const int square = joseki::NormalisedSquare(source.moves.front().square, move.square);
            if (move.answerOnly) answered.insert({ h, square });
            h.push_back(square);
        }
    }
    std::map<History, int> entries;
    std::string settings;
    for (const std::string &file : entryFiles) {
        std::map<History, int> shard;
        if (!ReadEntries(file, shard, &settings, error)) return Fail(error);
        for (const auto &[h, square] : shard) {
            // The hand-written lines decide where they only answer a move.
            if (answered.count({ h, square })) continue;
            // Where two ENTRIES files hold the same history, the one listed last wins.
            entries[h] = square;
            // The search's replies count as played, so the marking below leaves them without a
            // "?".
            played.insert({ h, square });
        }
    }
    std::ostringstream out;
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
        // Reports a position only where a hand-written line has replies and none of them is the
        // search's.
        if (it == handReplies.end() || it->second.count(reply)) continue;
        out << "#   after " << bitboard::MovesText(h) << ": the line's";
        for (int square : it->second) out << " " << bitboard::SquareName(square);
        out << ", the search's " << bitboard::SquareName(reply) << "\n";
    }
    // Writes each entry's moves in groups of four. The first move never gets a "?", because
    // ExpandLines refuses an answer-only first move.
    for (const auto &[h, reply] : entries) {
        History prefix;
        std::string text;
        for (size_t k = 0; k < h.size(); k++) {
            if (k % 4 == 0 && k) text += " ";
            // For f5 d6 c3, with (f5, d6) played but (f5 d6, c3) not played, the text is
            // "f5d6?c3".
            if (!played.count({ prefix, h[k] }) && k > 0) text += "?";
            text += bitboard::SquareName(h[k]);
            prefix.push_back(h[k]);
        }
        out << text << " " << bitboard::SquareName(reply) << "\n";
    }
    // OUT changes only here, after the whole text has been built.
    if (!ReplaceFile(outPath, out.str(), error)) return Fail(error);
    std::cerr << entries.size() << " entries written\n";
    return 0;
}

}   // namespace

int main(int argc, char **argv)
{
    // The position of the word in the list grow, write picks the subcommand.
    const size_t command = ChooseSubcommand(argc, argv, "deep_book", USAGE, { "grow", "write" });
    return command == 0 ? Grow(argc, argv) : Write(argc, argv);
}
