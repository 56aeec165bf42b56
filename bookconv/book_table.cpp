// The record table, its clearing and the shuffle over it.
#include "book_table.h"

#include "kit.h"

BookRecord lineRecords[BOOK_CAPACITY];
int32_t lineNumbers[BOOK_CAPACITY];
int32_t lineCount = 0;

int32_t shuffleStep = 0;
int32_t firstSwapIndex = 0;
int32_t secondSwapIndex = 0;

void ClearBookRecords()
{
    for (int32_t k = 0; k < BOOK_CAPACITY; k++) {
        lineRecords[k].reply = 0;
        for (int32_t w = 0; w < HISTORY_WORD_COUNT; w++) {
            lineRecords[k].history.words[w] = 0;
        }
        lineNumbers[k] = 0;
    }
}

void SwapBookRecords()
{
    BookRecord record = lineRecords[firstSwapIndex];
    lineRecords[firstSwapIndex] = lineRecords[secondSwapIndex];
    lineRecords[secondSwapIndex] = record;
    int32_t number = lineNumbers[firstSwapIndex];
    lineNumbers[firstSwapIndex] = lineNumbers[secondSwapIndex];
    lineNumbers[secondSwapIndex] = number;
}

// The partner comes from every read, not only from the step on; the zero
// record behind the reads never moves.
void ShuffleBookRecords()
{
    for (shuffleStep = 0; shuffleStep < lineCount - 1; shuffleStep++) {
        firstSwapIndex = shuffleStep;
        secondSwapIndex = RandomUpTo(lineCount - 1);
        SwapBookRecords();
    }
}
