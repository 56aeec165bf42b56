// Shared helpers of the computer opponent's tests.
#include "opponent_test_support.h"

#include <map>

#include "computer_turn.h"
#include "opening_book.h"

// Runs the base set-up first, then clears the book and the opponent's state. A record count of 1
// stands for an empty book, which is the count SetBook gives for no lines.
void OpponentTest::SetUp()
{
    GameTest::SetUp();
    for (BookRecord &record : bookRecords) record = BookRecord();
    bookRecordCount = 1;
    bookSymmetry = SYMMETRY_UNSET;
    ResetCandidateScores();
    moveOrder = INITIAL_MOVE_ORDER;
    chosenMove = 0;
}

// Fills the records from index 0 and sets the count one past the number of lines. Records past the
// last line keep what they held.
void SetBook(const std::vector<BookLine> &lines)
{
    for (size_t i = 0; i < lines.size(); i++) {
        bookRecords[i].reply = lines[i].reply;
        for (int w = 0; w < 6; w++) bookRecords[i].history.words[w] = lines[i].words[size_t(w)];
    }
    bookRecordCount = int(lines.size()) + 1;
}

// Needs exactly 72 characters: eight rows of nine, with the ninth of each row skipped. x or X
// gives 1, o or O gives -1 and anything else 0. Only the upper-case letters set hasStars.
static bool ParseBoard(const std::string &text, ReferenceBoard &board, bool &hasStars, int &discs)
{
    if (text.size() != 72) return false;
    hasStars = false;
    discs = 0;
    for (int row = 0; row < 8; row++) {
        for (int column = 0; column < 8; column++) {
            char c = text[size_t(row * 9 + column)];
            hasStars = hasStars || c == 'X' || c == 'O';
            board.cell[column][row] = c == 'x' || c == 'X' ? 1 : c == 'o' || c == 'O' ? -1 : 0;
            discs += board.cell[column][row] != 0 ? 1 : 0;
        }
    }
    return true;
}

// True at the first square, taken as column square/8 and row square%8, where the colour would flip
// a disc.
static bool HasMove(const ReferenceBoard &board, int colour)
{
    for (int square = 0; square < 64; square++) {
        if (ReferenceFlips(board, square / 8, square % 8, colour) > 0) return true;
    }
    return false;
}

namespace {
struct Reached {
    std::vector<int> moves;
    int colourToMove;
};
}   // namespace

FollowedGame FollowGame(const std::vector<Picture> &pictures)
{
    FollowedGame game;
    game.last = ReferenceStart();
    std::map<std::string, Reached> seen;
    std::string current = ReferencePicture(game.last);
    seen[current] = Reached{ {}, +1 };
    game.lines[current] = {};
    for (const Picture &picture : pictures) {
        ReferenceBoard board;
        bool hasStars = false;
        int discs = 0;
        // Skips pictures that fail to parse, show stars or hold no disc, and also a repeat of the
        // current position.
        if (!ParseBoard(picture.board, board, hasStars, discs) || hasStars || discs == 0) continue;
        std::string text = ReferencePicture(board);
        if (text == current) continue;
        auto found = seen.find(text);
        // A position seen before restores its stored line, so a take-back shortens moves while
        // allMoves keeps every move.
        if (found != seen.end()) {
            game.jumps++;
        } else {
            const Reached &before = seen[current];
            ReferenceBoard from = game.last;
            int move = -1;
            // Tries, in square order, each square the side to move can play until the result
            // matches the picture.
            for (int square = 0; square < 64 && move < 0; square++) {
                if (ReferenceFlips(from, square / 8, square % 8, before.colourToMove) == 0) continue;
                ReferenceBoard after = from;
                ReferencePlay(after, square / 8, square % 8, before.colourToMove);
                if (ReferencePicture(after) == text) move = square;
            }
            if (move < 0) {
                game.ok = false;
                game.error = "no legal move of the side to move leads from\n" + current + "to\n" + text;
                return game;
            }
            // The other colour moves next if it has a move on the new board. Otherwise the same
            // colour moves again, as after a pass.
            Reached next{ before.moves,
                          HasMove(board, -before.colourToMove) ? -before.colourToMove : before.colourToMove };
            next.moves.push_back(move);
            game.allMoves.push_back(move);
            found = seen.emplace(text, next).first;
        }
        game.moves = found->second.moves;
        game.lines[text] = game.moves;
        game.last = board;
        current = text;
    }
    return game;
}

std::array<int, 6> ReferenceHistory(const std::vector<int> &moves)
{
    std::array<int, 6> words = {};
    if (moves.empty()) return words;
    // The turn of the board, as (column, row) counted 1 to 8, that takes the first move to f5.
    int first = moves[0];
    int symmetry = first == 5 * 8 + 4 ? 1 : first == 4 * 8 + 5 ? 2 : first == 3 * 8 + 2 ? 3 : 4;
    // Takes up to 24 moves, four to a word, each as two digits column*10 + row after the turn.
    // Example: moves 44 then 29 give symmetry 1, and words[0] = 65*100 + 46 = 6546.
    for (size_t i = 0; i < moves.size() && i < 24; i++) {
        int c = moves[i] / 8 + 1, r = moves[i] % 8 + 1;
        int column = c, row = r;
        if (symmetry == 2) column = r, row = c;
        if (symmetry == 3) column = 9 - r, row = 9 - c;
        if (symmetry == 4) column = 9 - c, row = 9 - r;
        words[i / 4] = words[i / 4] * 100 + column * 10 + row;
    }
    return words;
}
