// The book text parser: joseki.txt is fixed-column text, the reply at
// positions 0-1 and then up to 24 moves in six groups of four, each group
// behind a separator position. Every read is judged byte by byte.
#include "book_text_parser.h"

#include <cstdio>

#include "book_table.h"
#include "kit.h"
#include "open_failure.h"

int32_t readLimitFlag = 0;

namespace {

// Positions that must read 0 between the reply and the groups of moves.
const int32_t SEPARATOR_POSITIONS[7] = { 2, 11, 20, 29, 38, 47, 56 };
// The first position of each group of four moves: history words 0 to 5.
const int32_t WORD_POSITIONS[HISTORY_WORD_COUNT] = { 3, 12, 21, 30, 39, 48 };
// Where a 25th and 26th move would stand.
const int32_t OVERLONG_FIRST = 57;
const int32_t OVERLONG_LAST = 60;
const int32_t GROUP_DIGITS = 8;

char lineBuffer[LINE_BUFFER_SIZE];
int32_t digitValues[LINE_BUFFER_SIZE];

// Reads one line as a text-mode fgets of 99 bytes does: a CR LF arrives as
// "\n" before the limit counts, any other byte stays as it is. 0 at the end of the file.
int32_t ReadBookLine(FILE *file)
{
    int32_t length = 0;
    while (length < LINE_BUFFER_SIZE - 1) {
        int c = getc(file);
        if (c == EOF) {
            break;
        }
        if (c == '\r') {
            int next = getc(file);
            if (next == '\n') {
                c = '\n';
            } else if (next != EOF) {
                ungetc(next, file);
            }
        }
        lineBuffer[length] = char(c);
        length++;
        if (c == '\n') {
            break;
        }
    }
    if (length == 0) {
        return 0;
    }
    lineBuffer[length] = '\0';
    return 1;
}

// Turns the letters a-h into the digits 1-8; 0 when a byte lies outside the
// allowed set. Bytes from 0x80 up count as signed, so they pass as blanks.
int32_t TestCharacters()
{
    for (int32_t p = 0; p < LINE_BUFFER_SIZE; p++) {
        const int32_t c = int8_t(lineBuffer[p]);
        if (c >= 0x61 && c <= 0x68) {
            lineBuffer[p] = char(c - 0x30);
        } else if (c <= 0x20) {
        } else if (c >= 0x30 && c <= 0x38) {
        } else {
            return 0;
        }
    }
    return 1;
}

void ReadDigitValues()
{
    for (int32_t p = 0; p < LINE_BUFFER_SIZE; p++) {
        const int32_t c = lineBuffer[p];
        digitValues[p] = c >= '0' && c <= '9' ? c - 0x30 : 0;
    }
}

// The error number of the line's layout, or 0 when it is sound.
int32_t TestLayout()
{
    for (int32_t p = OVERLONG_FIRST; p <= OVERLONG_LAST; p++) {
        if (digitValues[p] != 0) {
            return BOOK_ERROR_TOO_LONG;
        }
    }
    for (int32_t separator : SEPARATOR_POSITIONS) {
        if (digitValues[separator] != 0) {
            return BOOK_ERROR_MISALIGNED;
        }
    }
    if (10 * digitValues[3] + digitValues[4] != NORMALISED_FIRST_MOVE) {
        return BOOK_ERROR_FIRST_MOVE;
    }
    // A reply whose column or row reads 0 names no square, and a reply of 0
    // would end the table before the records behind it.
    if (digitValues[0] == 0 || digitValues[1] == 0) {
        return BOOK_ERROR_REPLY_SQUARE;
    }
    return 0;
}

// Group k's eight digits as one number, its missing moves (00) stripped.
int32_t EncodeWord(int32_t first)
{
    int32_t word = 0;
    for (int32_t p = first; p < first + GROUP_DIGITS; p++) {
        word = word * 10 + digitValues[p];
    }
    while (word != 0 && word % 100 == 0) {
        word /= 100;
    }
    return word;
}

void ParseBookLine(BookRecord &record)
{
    int32_t error = TestCharacters() ? 0 : BOOK_ERROR_BAD_CHARACTER;
    if (error == 0) {
        ReadDigitValues();
        error = TestLayout();
    }
    if (error != 0) {
        record.reply = BOOK_ERROR_REPLY;
        record.history.words[0] = error;
        return;
    }
    record.reply = 10 * digitValues[0] + digitValues[1];
    int32_t lastMoveBlank = 0;
    for (int32_t w = 0; w < HISTORY_WORD_COUNT; w++) {
        record.history.words[w] = EncodeWord(WORD_POSITIONS[w]);
        if (record.history.words[w] != 0 && record.history.words[w] % 10 == 0) {
            lastMoveBlank = 1;
        }
    }
    // A move's letter without its digit: left out of the book with no error
    // number, since word 0 keeps the moves; the report lists it as 他.
    if (lastMoveBlank) {
        record.reply = BOOK_ERROR_REPLY;
    }
}

}   // namespace

void ParseBookText()
{
    // A folder or a FIFO in its place is no book text.
    FILE *file = OpenRegularFile("joseki.txt", "rb");
    if (file == nullptr) {
        ShowOpenFailure("joseki.txt");
    }
    for (;;) {
        // The last slot stays zero: it ends the table.
        if (lineCount == BOOK_CAPACITY - 1) {
            if (getc(file) != EOF) {
                readLimitFlag = 1;
            }
            break;
        }
        for (int32_t p = 0; p < LINE_BUFFER_SIZE; p++) {
            lineBuffer[p] = '0';
        }
        if (!ReadBookLine(file)) {
            break;
        }
        ParseBookLine(lineRecords[lineCount]);
        lineNumbers[lineCount] = lineCount + 1;
        lineCount++;
    }
    // A read that failed ended the lines as the end of the file does: the
    // text was not read, and converting part of it would lose the rest.
    const int readFailed = ferror(file);
    fclose(file);
    if (readFailed) {
        ShowOpenFailure("joseki.txt");
    }
}
