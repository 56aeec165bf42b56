// The opening book: the symmetry fixed by the first move, the recording of
// every move into moveHistory, the lookup that offers a book reply through
// candidateScores, and the reader of josekiconvert.dat.
#include "opening_book.h"

#include <cstdio>

#include "computer_turn.h"
#include "data_file_error.h"
#include "kit.h"

int bookSymmetry;
BookRecord bookRecords[BOOK_CAPACITY];
int bookRecordCount = 1;

// Each map takes the run's first move to f5 and is its own inverse, so it
// serves both ways: a game move to its book code, a book reply to the board.
static int MapBySymmetry(int code)
{
    int tens = code / 10;
    int units = code % 10;
    switch (bookSymmetry) {
    case SYMMETRY_E6: return 10 * units + tens;
    case SYMMETRY_D3: return 99 - (10 * units + tens);
    case SYMMETRY_C4: return 99 - code;
    default: return code;
    }
}

// A reply that names a board square: both digits 1 to 8.
static int IsBoardSquareCode(int code)
{
    int tens = code / 10;
    int units = code % 10;
    return tens >= 1 && tens <= 8 && units >= 1 && units <= 8;
}

void RecordMove(MoveCode code)
{
    if (bookSymmetry == SYMMETRY_UNSET) {
        switch (code) {
        case 65: bookSymmetry = SYMMETRY_F5; break;
        case 56: bookSymmetry = SYMMETRY_E6; break;
        case 43: bookSymmetry = SYMMETRY_D3; break;
        case 34: bookSymmetry = SYMMETRY_C4; break;
        }
        code = NORMALISED_FIRST_MOVE;
    } else {
        code = MapBySymmetry(code);
    }
    for (int w = 0; w < HISTORY_WORD_COUNT; w++) {
        if (moveHistory.words[w] < HISTORY_WORD_LIMIT) {
            moveHistory.words[w] = moveHistory.words[w] * 100 + code;
            return;
        }
    }
    // 24 moves recorded: the book is never consulted this late.
}

static int HistoryMatches(const MoveHistory &history)
{
    for (int w = 0; w < HISTORY_WORD_COUNT; w++) {
        if (history.words[w] != moveHistory.words[w]) {
            return 0;
        }
    }
    return 1;
}

int LookUpOpeningBook()
{
    int n = bookRecordCount;
    // A random start picks among the records that share the game's history.
    int start = n > 2 ? RandomUpTo(n - 1) : 0;
    for (int i = 0; i < n; i++) {
        const BookRecord &record = bookRecords[(start + i) % n];
        if (HistoryMatches(record.history) == 0) {
            continue;
        }
        if (bookSymmetry == SYMMETRY_UNSET) {
            return 0;
        }
        // The converter passes replies through unchecked; one off the board is no move.
        if (IsBoardSquareCode(record.reply) == 0) {
            continue;
        }
        int code = MapBySymmetry(record.reply);
        int square = (code / 10 - 1) * 8 + (code % 10 - 1);
        if (candidateScores[square] > 0) {
            for (int cell = 0; cell < 64; cell++) {
                candidateScores[cell] = 0;
            }
            candidateScores[square] = BOOK_CANDIDATE_SCORE;
            return 1;
        }
    }
    return 0;
}

// One integer from the book file: 1 read, 0 at the end of the file. Text
// that is no integer would stop fscanf where it stands for ever.
static int ReadBookNumber(FILE *file, const char *format, int32_t *value)
{
    int number = 0;
    int result = fscanf(file, format, &number);
    if (result == EOF) {
        return 0;
    }
    if (result != 1) {
        fclose(file);
        ShowDataFileError(" Error 0002 : 'josekiconvert.dat' is invalid.");
    }
    *value = number;
    return 1;
}

static const char BOOK_OPEN_ERROR[] = " Error 0001 : Can not open 'josekiconvert.dat'";

void LoadOpeningBook()
{
    FILE *file = OpenRegularFile("josekiconvert.dat", "r");
    if (file == nullptr) {
        ShowDataFileError(BOOK_OPEN_ERROR);
    }
    for (int slot = 0; slot < BOOK_CAPACITY; slot++) {
        bookRecords[slot] = BookRecord();
    }
    // The last slot stays zero: the lookup examines the slot after the records.
    for (int slot = 0; slot < BOOK_CAPACITY - 1; slot++) {
        BookRecord &record = bookRecords[slot];
        if (ReadBookNumber(file, "%d", &record.reply) == 0) {
            break;
        }
        int words = 0;
        while (words < HISTORY_WORD_COUNT && ReadBookNumber(file, " %d", &record.history.words[words]) == 1) {
            words++;
        }
        if (words < HISTORY_WORD_COUNT) {
            break;   // cut short by the end of the file: kept, not counted
        }
        bookRecordCount += 1;
    }
    // A read that failed ended the records as the end of the file does; the
    // book was not read, so it is a file that cannot be opened.
    const int readFailed = ferror(file);
    fclose(file);
    if (readFailed) {
        ShowDataFileError(BOOK_OPEN_ERROR);
    }
}
