// The search's board and score stacks and the moves, legality tests and
// value back-ups on them: the innermost loops of the search.
#include "search_stack.h"

#include "board.h"
#include "game_state.h"

SearchBoardStack searchBoards;
ScoreStack searchScores;
int lastMoveX;
int lastMoveY;
uint32_t boardHashes[SEARCH_PLY_COUNT];

// One key per square and colour, black first, from a fixed xorshift
// sequence: any well-spread keys do, the store compares whole boards.
struct SquareKeys {
    uint32_t colour[2][64];
    uint32_t flip[64];   // black's key ^ white's: a disc turned over
};

static constexpr SquareKeys MakeSquareKeys()
{
    SquareKeys keys = {};
    uint32_t x = 0x9E3779B9u;
    for (int c = 0; c < 2; c++) {
        for (int s = 0; s < 64; s++) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            keys.colour[c][s] = x;
        }
    }
    for (int s = 0; s < 64; s++) keys.flip[s] = keys.colour[0][s] ^ keys.colour[1][s];
    return keys;
}

static constexpr SquareKeys SQUARE_KEYS = MakeSquareKeys();

static inline int KeyIndexOf(int colour) { return colour == CELL_BLACK ? 0 : 1; }

void HashBoardAtPly(int ply)
{
    uint32_t hash = 0;
    for (int s = 0; s < 64; s++) {
        const int cell = searchBoards[s][ply];
        if (cell != CELL_EMPTY) hash ^= SQUARE_KEYS.colour[KeyIndexOf(cell)][s];
    }
    boardHashes[ply] = hash;
}

// Only directions with two steps of room from the square can flip. Each
// coordinate falls in a band (0-1, 2-5, 6-7); the two bands name the region.
static const int COORDINATE_BAND[8] = { 0, 0, 1, 1, 1, 1, 2, 2 };

struct RegionDirections {
    int count;
    int legalOrder[8];   // tried by IsLegalAtPly
    int moveOrder[8];    // flipped by MakeMoveAtPly
};

// By X band, then Y band.
// clang-format off
static const RegionDirections REGION_DIRECTIONS[3][3] = {
    {   // X 0-1
        { 3, { 2, 3, 4 },                { 2, 3, 4 } },                  // Y 0-1: a1 a2 b1 b2
        { 5, { 4, 3, 5, 6, 2 },          { 4, 3, 5, 6, 2 } },            // Y 2-5: a3..a6 b3..b6
        { 3, { 5, 4, 6 },                { 5, 4, 6 } },                  // Y 6-7: a7 a8 b7 b8
    },
    {   // X 2-5
        { 5, { 2, 0, 1, 3, 4 },          { 2, 0, 1, 3, 4 } },            // Y 0-1: c1..f1 c2..f2
        { 8, { 0, 1, 2, 3, 4, 5, 6, 7 }, { 2, 1, 3, 4, 6, 5, 7, 0 } },   // Y 2-5: the centre
        { 5, { 6, 4, 5, 7, 0 },          { 6, 4, 5, 7, 0 } },            // Y 6-7: c7..f7 c8..f8
    },
    {   // X 6-7
        { 3, { 0, 1, 2 },                { 0, 1, 2 } },                  // Y 0-1: g1 g2 h1 h2
        { 5, { 0, 6, 7, 1, 2 },          { 0, 6, 7, 1, 2 } },            // Y 2-5: g3..g6 h3..h6
        { 3, { 7, 6, 0 },                { 7, 6, 0 } },                  // Y 6-7: g7 g8 h7 h8
    },
};
// clang-format on

static inline const RegionDirections &RegionOf(int x, int y)
{
    return REGION_DIRECTIONS[COORDINATE_BAND[x]][COORDINATE_BAND[y]];
}

// The region's directions of one square as steps through the stack (a
// square's cells of one ply lie SEARCH_PLY_COUNT apart) with the number of
// cells up to the edge: the walks below then test no coordinate.
struct SquareRays {
    int count;
    int step[8];
    int length[8];
};

struct StackRays {
    SquareRays legal[64];   // IsLegalAtPly's order
    SquareRays move[64];    // MakeMoveAtPly's order
};

static SquareRays RaysOf(int x, int y, const int *directions, int count)
{
    SquareRays rays = {};
    rays.count = count;
    for (int i = 0; i < count; i++) {
        const int dx = DIRECTION_DX[directions[i]];
        const int dy = DIRECTION_DY[directions[i]];
        rays.step[i] = (dx * 8 + dy) * SEARCH_PLY_COUNT;
        int length = 0;
        for (int cx = x + dx, cy = y + dy; (unsigned)cx <= 7u && (unsigned)cy <= 7u; cx += dx, cy += dy) {
            length++;
        }
        rays.length[i] = length;
    }
    return rays;
}

static StackRays MakeStackRays()
{
    StackRays rays;
    for (int x = 0; x < 8; x++) {
        for (int y = 0; y < 8; y++) {
            const RegionDirections &region = RegionOf(x, y);
            rays.legal[x * 8 + y] = RaysOf(x, y, region.legalOrder, region.count);
            rays.move[x * 8 + y] = RaysOf(x, y, region.moveOrder, region.count);
        }
    }
    return rays;
}

static const StackRays STACK_RAYS = MakeStackRays();

// The opponent discs between (x, y) and the first disc of colour along the
// direction, or 0 when the line ends on an empty square or the edge.
static inline int CountFlips(int x, int y, int ply, int colour, int direction)
{
    const int dx = DIRECTION_DX[direction];
    const int dy = DIRECTION_DY[direction];
    int n = 0;
    for (int step = 0; step < 7; step++) {
        x += dx;
        y += dy;
        if ((unsigned)x > 7u || (unsigned)y > 7u) {
            return 0;
        }
        const int cell = searchBoards[x * 8 + y][ply];
        if (cell == CELL_EMPTY) {
            return 0;
        }
        if (cell == colour) {
            return n;
        }
        n++;
    }
    return 0;
}

// CountFlips along a precomputed ray from the cell at `from`.
static inline int CountRayFlips(const int32_t *from, int step, int length, int colour)
{
    const int32_t *cell = from + step;
    if (*cell != -colour) {
        return 0;
    }
    for (int n = 1; n < length; n++) {
        cell += step;
        if (*cell == colour) {
            return n;
        }
        if (*cell == CELL_EMPTY) {
            return 0;
        }
    }
    return 0;
}

static inline void PlaceAndFlip(int x, int y, int ply, int colour, int direction, int count)
{
    const int step = DIRECTION_DX[direction] * 8 + DIRECTION_DY[direction];
    int square = x * 8 + y;
    searchBoards[square][ply] = colour;
    for (int i = 0; i < count; i++) {
        square += step;
        searchBoards[square][ply] = colour;
    }
}

static inline int ColourOfSide(int side) { return side == SIDE_BLACK ? CELL_BLACK : CELL_WHITE; }

int CountFlipsAtPly(int x, int y, int ply, int side, int direction)
{
    return CountFlips(x, y, ply, ColourOfSide(side), direction);
}

// The mover is the side to move on board ply - 1: black when rootSide + ply is odd.
void PlaceAndFlipAtPly(int x, int y, int ply, int rootSide, int direction, int count)
{
    PlaceAndFlip(x, y, ply, ((rootSide + ply) & 1) ? CELL_BLACK : CELL_WHITE, direction, count);
}

int IsLegalAtPly(int x, int y, int ply)
{
    const int square = x * 8 + y;
    const int32_t *from = &searchBoards[square][ply];
    if (*from != CELL_EMPTY) {
        return 0;
    }
    const int colour = ColourOfSide((sideToMove + ply) % 2);
    const SquareRays &rays = STACK_RAYS.legal[square];
    for (int i = 0; i < rays.count; i++) {
        if (CountRayFlips(from, rays.step[i], rays.length[i], colour) > 0) {
            return 1;
        }
    }
    return 0;
}

// The cells the last MakeMoveAtPly on each ply set, as offsets into the stack.
static int changedCells[SEARCH_PLY_COUNT][64];
static int changedCellCount[SEARCH_PLY_COUNT];

// Lines from one square share no cell and a count never reads the square
// itself, so each line is flipped as soon as it is counted.
void MakeMoveAtPly(int x, int y, int ply)
{
    const int square = x * 8 + y;
    int32_t *from = &searchBoards[square][ply];
    const int colour = ColourOfSide((sideToMove + ply - 1) % 2);
    const SquareRays &rays = STACK_RAYS.move[square];
    int *changed = changedCells[ply];
    int count = 0;
    for (int i = 0; i < rays.count; i++) {
        const int step = rays.step[i];
        const int n = CountRayFlips(from, step, rays.length[i], colour);
        if (n > 0) {
            int32_t *cell = from;
            if (*cell != colour) changed[count++] = 0;
            *cell = colour;
            for (int k = 0; k < n; k++) {
                cell += step;
                *cell = colour;
                changed[count++] = (int)(cell - from);
            }
        }
    }
    for (int i = 0; i < count; i++) {
        changed[i] += square * SEARCH_PLY_COUNT;
    }
    changedCellCount[ply] = count;
}

// The move's cells are the ones MakeMoveAtPly listed: its square, placed,
// and the discs it turned.
void HashMoveAtPly(int x, int y, int ply)
{
    const int square = x * 8 + y;
    const int colour = searchBoards[square][ply];
    uint32_t hash = boardHashes[ply - 1] ^ SQUARE_KEYS.colour[KeyIndexOf(colour)][square];
    const int *changed = changedCells[ply];
    for (int i = 0; i < changedCellCount[ply]; i++) {
        const int cell = changed[i] / SEARCH_PLY_COUNT;
        if (cell != square) hash ^= SQUARE_KEYS.flip[cell];
    }
    boardHashes[ply] = hash;
}

void UndoMoveAtPly(int ply)
{
    int32_t *cells = &searchBoards[0][0];
    const int *changed = changedCells[ply];
    for (int i = 0; i < changedCellCount[ply]; i++) {
        cells[changed[i] + ply] = cells[changed[i] + ply - 1];
    }
    changedCellCount[ply] = 0;
}

int CountMoveFlipsAtPly(int square, int ply, int colour)
{
    const int32_t *from = &searchBoards[square][ply];
    const SquareRays &rays = STACK_RAYS.move[square];
    int count = 0;
    for (int i = 0; i < rays.count; i++) {
        count += CountRayFlips(from, rays.step[i], rays.length[i], colour);
    }
    return count;
}

int PlayInPlaceAtPly(int square, int ply, int colour, int32_t **turned)
{
    int32_t *from = &searchBoards[square][ply];
    const SquareRays &rays = STACK_RAYS.move[square];
    int count = 0;
    for (int i = 0; i < rays.count; i++) {
        const int step = rays.step[i];
        const int n = CountRayFlips(from, step, rays.length[i], colour);
        int32_t *cell = from;
        for (int k = 0; k < n; k++) {
            cell += step;
            *cell = colour;
            turned[count++] = cell;
        }
    }
    if (count > 0) *from = colour;
    return count;
}

void BackUpScores(int x, int y, int ply)
{
    int best = SCORE_NONE;
    searchScores[x * 8 + y][ply] = SCORE_NONE;
    for (int s = 0; s < 64; s++) {
        int c = searchScores[s][ply + 1];
        if (c > 0) {
            c = SCORE_SPAN - c;
            if (c > best) {
                best = c;
            }
        }
        searchScores[s][ply + 1] = SCORE_NONE;
    }
    searchScores[x * 8 + y][ply] = best;
}

void ConvertLeafScoresToRootSide(int ply)
{
    if (sideToMove != SIDE_WHITE) {
        return;
    }
    for (int s = 0; s < 64; s++) {
        const int c = searchScores[s][ply];
        if (c > 0) {
            searchScores[s][ply] = SCORE_SPAN - c;
        }
    }
}
