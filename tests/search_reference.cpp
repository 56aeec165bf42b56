// The references of the search's tests.
#include "search_reference.h"

#include <algorithm>
#include <random>

#include "evaluation.h"
#include "pattern_weights.h"
#include "search_stack.h"

// Square s stands for column s / 8 and row s % 8, and a square is legal when ReferenceFlips counts
// at least one disc. The list comes out in ascending square order.
std::vector<int> ReferenceMoves(const ReferenceBoard &board, int colour)
{
    std::vector<int> moves;
    for (int s = 0; s < 64; s++) {
        if (ReferenceFlips(board, s / 8, s % 8, colour) > 0) moves.push_back(s);
    }
    return moves;
}

int ReferenceDiscs(const ReferenceBoard &board)
{
    int n = 0;
    for (int s = 0; s < 64; s++) n += board.cell[s / 8][s % 8] != 0;
    return n;
}

// Every move adds exactly one disc, so play stops at exactly `discs` unless the game ends first. A
// pass changes colour but leaves moveCounter where it is.
bool ReferencePositionAt(unsigned seed, int discs, ReferenceBoard &board, int &colour, int &moveCounter)
{
    std::mt19937 random(seed);
    board = ReferenceStart();
    colour = +1;
    moveCounter = 1;
    while (ReferenceDiscs(board) < discs) {
        std::vector<int> moves = ReferenceMoves(board, colour);
        if (moves.empty()) {
            colour = -colour;
            // Neither side can move, so the game is over before reaching the count.
            if (ReferenceMoves(board, colour).empty()) return false;
            continue;
        }
        int s = moves[random() % moves.size()];
        ReferencePlay(board, s / 8, s % 8, colour);
        colour = -colour;
        moveCounter++;
    }
    // At the target count, a side to move with no move passes to the other side. The result is
    // false when neither side can move.
    if (ReferenceMoves(board, colour).empty()) colour = -colour;
    return !ReferenceMoves(board, colour).empty();
}

std::string WrittenCells(const ReferenceBoard &board)
{
    std::string cells(64, '-');
    for (int x = 0; x < 8; x++) {
        for (int y = 0; y < 8; y++) {
            int v = board.cell[x][y];
            // The board is held as [column][row], but the written order is row by row, so cell (x,
            // y) goes to index y*8 + x.
            cells[y * 8 + x] = v > 0 ? 'X' : v < 0 ? 'O' : '-';
        }
    }
    return cells;
}

int ReferenceLeafValue(const ReferenceBoard &board)
{
    // The board goes into ply 8 of the stack using column-major index s = x*8 + y.
    for (int s = 0; s < 64; s++) searchBoards[s][8] = board.cell[s / 8][s % 8];
    // EvaluateLeafBoard leaves its result in searchScores[0][8], so that entry and the last move
    // are kept here and restored after reading.
    int keptX = lastMoveX, keptY = lastMoveY, kept = searchScores[0][8];
    lastMoveX = 0;
    lastMoveY = 0;
    EvaluateLeafBoard();
    int value = searchScores[0][8];
    searchScores[0][8] = kept;
    lastMoveX = keptX;
    lastMoveY = keptY;
    return value;
}

// Each move's board, the moves that leave the opponent fewest replies first
// when `ordered`: the order changes no value, only the time.
static std::vector<ReferenceBoard> Children(const ReferenceBoard &board, const std::vector<int> &moves, int colour,
                                            bool ordered)
{
    std::vector<ReferenceBoard> children;
    for (int s : moves) {
        children.push_back(board);
        ReferencePlay(children.back(), s / 8, s % 8, colour);
    }
    if (ordered) {
        // Pairs sort by the opponent's reply count first and then by original index, so ties keep
        // move order and the result is deterministic.
        std::vector<std::pair<size_t, size_t>> order;
        for (size_t i = 0; i < children.size(); i++)
            order.push_back({ ReferenceMoves(children[i], -colour).size(), i });
        std::sort(order.begin(), order.end());
        std::vector<ReferenceBoard> sorted;
        for (auto &entry : order) sorted.push_back(children[entry.second]);
        children.swap(sorted);
    }
    return children;
}

// Negamax on the 0..4000 scale: a value v for one side is 4000 - v for the other.
static int EightPly(const ReferenceBoard &board, int colour, int ply, int alpha, int beta)
{
    if (ply == 8) {
        int v = ReferenceLeafValue(board);
        // Leaf values are from black's view, so for white 3000 becomes 4000 - 3000 = 1000.
        return colour > 0 ? v : 4000 - v;
    }
    std::vector<int> moves = ReferenceMoves(board, colour);
    // A pass uses up a ply, and the window is mirrored: (alpha, beta) becomes (4000 - beta, 4000 -
    // alpha).
    if (moves.empty()) return 4000 - EightPly(board, -colour, ply + 1, 4000 - beta, 4000 - alpha);
    // -1 is below every value on the 0..4000 scale, so the first child always sets best.
    int best = -1;
    for (const ReferenceBoard &child : Children(board, moves, colour, ply < 6)) {
        int v = 4000 - EightPly(child, -colour, ply + 1, 4000 - beta, 4000 - alpha);
        best = std::max(best, v);
        alpha = std::max(alpha, v);
        if (alpha >= beta) break;
    }
    return best;
}

// The window -1..4001 lies strictly outside the scale, so no root value is cut off.
int ReferenceEightPlyValue(const ReferenceBoard &board, int colour) { return EightPly(board, colour, 0, -1, 4001); }

static int Solve(const ReferenceBoard &board, int colour, bool passed, int alpha, int beta)
{
    std::vector<int> moves = ReferenceMoves(board, colour);
    if (moves.empty()) {
        // Two passes in a row end the game. The sum is black minus white, and multiplying by
        // colour gives the mover's view.
        if (passed) {
            int d = 0;
            for (int s = 0; s < 64; s++) d += board.cell[s / 8][s % 8];
            return colour * d;
        }
        return -Solve(board, -colour, true, -beta, -alpha);
    }
    // Far from the end, ordering pays for itself.
    std::vector<ReferenceBoard> children = Children(board, moves, colour, 64 - ReferenceDiscs(board) > 7);
    // -65 is below the lowest possible difference of -64.
    int best = -65;
    for (const ReferenceBoard &child : children) {
        int v = -Solve(child, -colour, false, -beta, -alpha);
        best = std::max(best, v);
        alpha = std::max(alpha, v);
        if (alpha >= beta) break;
    }
    return best;
}

int ReferenceSolve(const ReferenceBoard &board, int colour) { return Solve(board, colour, false, -65, 65); }

int ReferenceOutcome(const ReferenceBoard &board, int colour)
{
    // The null window around 0 settles only the sign of the value, not its size.
    int v = Solve(board, colour, false, -1, 1);
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

std::vector<std::pair<int, int>> ReferenceSolveMoves(const ReferenceBoard &board, int colour)
{
    std::vector<std::pair<int, int>> values;
    for (int s : ReferenceMoves(board, colour)) {
        ReferenceBoard child = board;
        ReferencePlay(child, s / 8, s % 8, colour);
        values.push_back({ s, -ReferenceSolve(child, -colour) });
    }
    return values;
}

void RandomEvaluationWeights(unsigned seed, int range)
{
    std::mt19937 random(seed);
    for (int i = 0; i < EVALUATION_WEIGHT_COUNT; i++) {
        // The remainder lies in 0..2*range, and subtracting range gives -range..range; for range
        // 3, 0..6 becomes -3..3.
        evaluationWeights[i] = (int)(random() % (2 * range + 1)) - range;
    }
}
