// The end-game store: one fixed table of boards with their values, indexed
// by the board's hash, each entry tagged with the search that wrote it.
#include "end_game_store.h"

#include "board.h"
#include "search_stack.h"

bool endGameStoreOn = true;
uint32_t storeProbeCount;
uint32_t storeHitCount;

namespace {

// A board as two bit sets per colour, squares 0-31 and 32-63.
struct PackedBoard {
    uint32_t black[2];
    uint32_t white[2];
};

struct StoredBoard {
    uint32_t hash;
    uint32_t searchTag;   // 0: never written
    PackedBoard board;
    int32_t ply;
    int32_t value;
};
static_assert(sizeof(StoredBoard) == 32, "the table's size in end_game_store.h counts 32 bytes an entry");

// Zero until a search writes to it; nothing reads an entry of another search.
StoredBoard storedBoards[STORE_ENTRY_COUNT];
uint32_t searchTag;

PackedBoard PackBoard(int ply)
{
    PackedBoard packed = {};
    for (int half = 0; half < 2; half++) {
        uint32_t black = 0, white = 0;
        for (int i = 0; i < 32; i++) {
            const int cell = searchBoards[half * 32 + i][ply];
            black |= (uint32_t)(cell == CELL_BLACK) << i;
            white |= (uint32_t)(cell == CELL_WHITE) << i;
        }
        packed.black[half] = black;
        packed.white[half] = white;
    }
    return packed;
}

bool SameBoard(const PackedBoard &a, const PackedBoard &b)
{
    return a.black[0] == b.black[0] && a.black[1] == b.black[1] && a.white[0] == b.white[0] && a.white[1] == b.white[1];
}

inline StoredBoard &EntryFor(uint32_t hash) { return storedBoards[hash & (STORE_ENTRY_COUNT - 1)]; }

}   // namespace

void StartEndGameStore()
{
    storeProbeCount = 0;
    storeHitCount = 0;
    searchTag++;
    if (searchTag == 0) {
        // After 2^32 searches the tags come round again: forget them all.
        for (StoredBoard &entry : storedBoards) entry.searchTag = 0;
        searchTag = 1;
    }
}

bool FindStoredValue(int ply, int *value)
{
    storeProbeCount++;
    const uint32_t hash = boardHashes[ply];
    const StoredBoard &entry = EntryFor(hash);
    if (entry.searchTag != searchTag || entry.hash != hash || entry.ply != ply) return false;
    if (!SameBoard(entry.board, PackBoard(ply))) return false;
    storeHitCount++;
    *value = entry.value;
    return true;
}

void StoreValue(int ply, int value)
{
    const uint32_t hash = boardHashes[ply];
    StoredBoard &entry = EntryFor(hash);
    entry.hash = hash;
    entry.searchTag = searchTag;
    entry.board = PackBoard(ply);
    entry.ply = ply;
    entry.value = value;
}
