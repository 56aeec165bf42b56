// Positions, moves and square names over the header's move generation.
#include "othello_bitboard.h"

namespace bitboard {

Position StartPosition()
{
    Position p;
    // Black on d5 and e4, white on d4 and e5; black to move.
    p.own = (1ULL << (4 * 8 + 3)) | (1ULL << (3 * 8 + 4));
    p.opp = (1ULL << (3 * 8 + 3)) | (1ULL << (4 * 8 + 4));
    p.blackToMove = true;
    return p;
}

uint64_t BlackDiscs(const Position &p) { return p.blackToMove ? p.own : p.opp; }
uint64_t WhiteDiscs(const Position &p) { return p.blackToMove ? p.opp : p.own; }
int DiscCount(const Position &p) { return __builtin_popcountll(p.own | p.opp); }

bool Play(Position &p, int square)
{
    // Squares outside 0 to 63 are refused before Flips, whose shift 1ULL << square would otherwise
    // be undefined.
    if (square < 0 || square > 63) return false;
    const uint64_t f = Flips(p.own, p.opp, square);
    if (f == 0) return false;
    // The mover's new set is built before p.own is overwritten: the old own discs, the flipped
    // ones and the placed disc.
    const uint64_t own = p.own | f | (1ULL << square);
    // The flipped discs leave the opponent, who becomes the side to move, so own keeps belonging
    // to the side to move.
    p.own = p.opp & ~f;
    p.opp = own;
    p.blackToMove = !p.blackToMove;
    return true;
}

void Pass(Position &p)
{
    const uint64_t own = p.own;
    p.own = p.opp;
    p.opp = own;
    p.blackToMove = !p.blackToMove;
}

// Both orders are tested because a side with no move may only pass while the other can still move.
bool IsOver(const Position &p) { return LegalMoves(p.own, p.opp) == 0 && LegalMoves(p.opp, p.own) == 0; }

int ParseSquare(const std::string &text)
{
    if (text.size() != 2) return -1;
    char c = text[0];
    if (c >= 'A' && c <= 'H') c = static_cast<char>(c - 'A' + 'a');
    const char r = text[1];
    if (c < 'a' || c > 'h' || r < '1' || r > '8') return -1;
    // For "f5": column 'f' - 'a' = 5, row '5' - '1' = 4, so 4 * 8 + 5 = 37.
    return (r - '1') * 8 + (c - 'a');
}

std::string SquareName(int square)
{
    // The square must be from 0 to 63; 37 gives 'a' + 5 = 'f' and '1' + 4 = '5'.
    return std::string{ static_cast<char>('a' + square % 8), static_cast<char>('1' + square / 8) };
}

std::string MovesText(const std::vector<int> &squares)
{
    std::string text;
    for (int square : squares) text += SquareName(square);
    return text;
}

bool ParseMoves(const std::string &text, std::vector<int> &squares)
{
    // On a refused pair the vector keeps the squares parsed before it; "f5d6" gives 37 then 43.
    squares.clear();
    if (text.size() % 2 != 0) return false;
    for (size_t i = 0; i < text.size(); i += 2) {
        const int square = ParseSquare(text.substr(i, 2));
        if (square < 0) return false;
        squares.push_back(square);
    }
    return true;
}

}   // namespace bitboard
