// Source lines of the opening book into joseki.txt entries.
#include "joseki_lines.h"

#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "othello_bitboard.h"
#include "output_file.h"

namespace joseki {

namespace {

// Squares are numbered row * 8 + column; f5 is row 4, column 5. These are black's four legal first
// moves.
const int F5 = 4 * 8 + 5, E6 = 5 * 8 + 4, D3 = 2 * 8 + 3, C4 = 3 * 8 + 2;

// Gives "file: line N: ". file is empty until ReadSourceFile sets it, and that function adds the
// path itself to parse errors.
std::string Where(const SourceLine &line)
{
    return (line.file.empty() ? "" : line.file + ": ") + "line " + std::to_string(line.lineNumber) + ": ";
}

}   // namespace

// Turns a game begun with any of the four first moves into the same game begun with f5, using a
// symmetry of the start position. For example, e6 = 44 has c 4 and r 5, which gives 37, f5.
int NormalisedSquare(int firstMove, int square)
{
    const int c = square % 8, r = square / 8;
    if (firstMove == E6) return c * 8 + r;               // mirror in a1-h8
    if (firstMove == D3) return (7 - c) * 8 + (7 - r);   // mirror in a8-h1
    if (firstMove == C4) return (7 - r) * 8 + (7 - c);   // half turn
    return square;
}

// Reads one line of play per text line. Moves are two letters with optional spaces between them,
// "?" marks the next move as answer-only, and "#" starts the line's name. Lines without moves are
// skipped but still counted.
bool ParseSource(const std::string &text, std::vector<SourceLine> &lines, std::string &error)
{
    std::istringstream in(text);
    std::string row;
    int number = 0;
    while (std::getline(in, row)) {
        number++;
        SourceLine line;
        line.lineNumber = number;
        const size_t hash = row.find('#');
        if (hash != std::string::npos) {
            line.name = row.substr(hash + 1);
            while (!line.name.empty() && line.name.front() == ' ') line.name.erase(0, 1);
            row.resize(hash);
        }
        bool answerOnly = false;
        for (size_t i = 0; i < row.size(); i++) {
            const char c = row[i];
            if (c == ' ' || c == '\t' || c == '\r') continue;
            if (c == '?') {
                answerOnly = true;
                continue;
            }
            // A move needs two characters left in the row; the check of c also refuses an
            // upper-case column.
            const int square = i + 1 < row.size() ? bitboard::ParseSquare(row.substr(i, 2)) : -1;
            if (square < 0 || c < 'a' || c > 'h') {
                error = Where(line) + "expected a move like f5 at \"" + row.substr(i) + "\"";
                return false;
            }
            line.moves.push_back({ square, answerOnly });
            answerOnly = false;
            i++;
        }
        if (answerOnly) {
            error = Where(line) + "\"?\" with no move behind it";
            return false;
        }
        if (!line.moves.empty()) lines.push_back(line);
    }
    return true;
}

bool ReadSourceFile(const std::string &path, std::vector<SourceLine> &lines, std::string &error)
{
    std::string text;
    if (!ReadWholeFile(path, text, error)) return false;
    const size_t before = lines.size();
    if (!ParseSource(text, lines, error)) {
        error = path + ": " + error;
        return false;
    }
    // An empty source is a mistake (a wrong name, a truncated file), not a book.
    if (lines.size() == before) {
        error = path + " holds no lines of play";
        return false;
    }
    for (size_t i = before; i < lines.size(); i++) lines[i].file = path;
    return true;
}

// Replays each line from the start, passing where needed. Each move after the first, unless it is
// answer-only, becomes one entry keyed by the moves before it; the same pair from two lines is
// entered once.
bool ExpandLines(const std::vector<SourceLine> &lines, std::vector<Entry> &entries, std::string &error)
{
    std::set<std::pair<std::vector<int>, int>> seen;
    std::map<std::vector<int>, std::set<int>> played, answered;   // by history
    for (const SourceLine &line : lines) {
        const int first = line.moves.front().square;
        if (first != F5 && first != E6 && first != D3 && first != C4) {
            error = Where(line) + "the first move must be one of f5, e6, d3, c4";
            return false;
        }
        if (line.moves.front().answerOnly) {
            error = Where(line) + "the first move is never the book's";
            return false;
        }
        bitboard::Position position = bitboard::StartPosition();
        std::vector<int> history;
        for (size_t k = 0; k < line.moves.size(); k++) {
            const int square = NormalisedSquare(first, line.moves[k].square);
            if (bitboard::LegalMoves(position.own, position.opp) == 0) bitboard::Pass(position);
            if (!bitboard::Play(position, square)) {
                error = Where(line) + "move " + std::to_string(k + 1) + " (" +
                        bitboard::SquareName(line.moves[k].square) + ") is not legal";
                return false;
            }
            // The first move is never an entry. Moves past MAX_HISTORY are skipped here, and the
            // line is refused below.
            if (k > 0 && history.size() <= size_t(MAX_HISTORY)) {
                (line.moves[k].answerOnly ? answered : played)[history].insert(square);
                if (!line.moves[k].answerOnly && seen.insert({ history, square }).second) {
                    entries.push_back({ history, square });
                }
            }
            history.push_back(square);
        }
        if (line.moves.size() > size_t(MAX_HISTORY) + 1) {
            error = Where(line) + "more moves than the book can use (" + std::to_string(MAX_HISTORY + 1) + ")";
            return false;
        }
    }
    // A move that one line plays and another only answers after the same moves is refused, since
    // the book cannot do both.
    for (const auto &[history, squares] : answered) {
        auto it = played.find(history);
        if (it == played.end()) continue;
        for (int square : squares) {
            if (it->second.count(square)) {
                std::string moves;
                for (int s : history) moves += bitboard::SquareName(s);
                error = "after " + moves + " one line plays " + bitboard::SquareName(square) +
                        " and another only answers it";
                return false;
            }
        }
    }
    return true;
}

bool ReadAndExpandSources(const std::vector<std::string> &paths, std::vector<SourceLine> &lines,
                          std::vector<Entry> &entries, std::string &error)
{
    for (const std::string &path : paths) {
        if (!ReadSourceFile(path, lines, error)) return false;
    }
    return ExpandLines(lines, entries, error);
}

// Puts the reply first, then the moves in groups of four: reply d3 after f5 d6 c3 d3 c4 gives "d3
// f5d6c3d3 c4".
std::string FormatEntry(const Entry &entry)
{
    std::string text = bitboard::SquareName(entry.reply);
    for (size_t k = 0; k < entry.history.size(); k++) {
        if (k % 4 == 0) text += ' ';
        text += bitboard::SquareName(entry.history[k]);
    }
    return text;
}

}   // namespace joseki
