// The book text parser on real files: a table of lines, each the whole of a
// joseki.txt, and the records that the parser makes of them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "book_table.h"
#include "book_text_parser.h"

namespace {

// The reply and the history words that one record of the table should hold after parsing; every
// initializer in this file lists all six words, zeros included.
struct Expected {
    int32_t reply;
    int32_t words[HISTORY_WORD_COUNT];
};

// Traced from "f4 f5d6c3d3 c4": each move becomes its column letter's place (a=1 … h=8) followed
// by its row digit, so the reply f4 gives 64. The moves f5 d6 c3 d3 give 65 46 33 43, packed four
// to a word as 65463343, and c4 starts the next word as 34. The "moves_as_digits" case shows that
// this digit form is read the same way.
const Expected WORKED_EXAMPLE = { 64, { 65463343, 34, 0, 0, 0, 0 } };

// A rejected read keeps BOOK_ERROR_REPLY in the reply place and its error code in word 0, with the
// other words zero.
Expected Rejected(int32_t error) { return { BOOK_ERROR_REPLY, { error, 0, 0, 0, 0, 0 } }; }

// A line of 24 moves, 56 bytes before its line end.
const std::string FULL_LINE = "f4 f5d6c3d3 c4f4f6f3 e6e7d7c5 b4b5c6b6 a5a4a3a6 e3g4g3h3";
// Six groups of four moves fill all six words; for example "c4f4f6f3" packs to 34646663.
const Expected FULL_RECORD = { 64, { 65463343, 34646663, 56574735, 24253626, 15141316, 53747383 } };

// The length must be at least the text's size, because the fill count is an unsigned difference.
std::string Padded(const std::string &text, size_t length, char fill = ' ')
{
    return text + std::string(length - text.size(), fill);
}

// Parses the text as joseki.txt in a folder of its own.
void ParseText(const std::string &name, const std::string &text)
{
    // Each case gets a folder of its own, so one case's joseki.txt never stands in for another's.
    // The file is written in binary so that the CR LF and high bytes reach the parser exactly as
    // given, and the chdir puts the parser where it looks for joseki.txt.
    const std::filesystem::path dir = std::filesystem::path(BOOKMILL_RUNS) / "parser" / name;
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "joseki.txt", std::ios::binary) << text;
    ASSERT_EQ(chdir(dir.c_str()), 0);
    // The count and the flag are reset along with the records, so that an earlier case's table
    // cannot show through.
    ClearBookRecords();
    lineCount = 0;
    readLimitFlag = 0;
    ParseBookText();
}

// This also checks one slot past the last expected read: that slot must stay all zero with line
// number 0. Each read k must carry line number k + 1, which shows that the parser keeps the file's
// order.
void ExpectRecords(const std::vector<Expected> &expected)
{
    // This stops here before indexing, so that a count that differs does not read past what was
    // expected.
    ASSERT_EQ(lineCount, int32_t(expected.size()));
    for (size_t k = 0; k <= expected.size(); k++) {
        SCOPED_TRACE("record " + std::to_string(k));
        const Expected want = k < expected.size() ? expected[k] : Expected{ 0, { 0, 0, 0, 0, 0, 0 } };
        EXPECT_EQ(lineRecords[k].reply, want.reply);
        for (int w = 0; w < HISTORY_WORD_COUNT; w++) {
            EXPECT_EQ(lineRecords[k].history.words[w], want.words[w]) << "word " << w;
        }
        EXPECT_EQ(lineNumbers[k], k < expected.size() ? int32_t(k + 1) : 0);
    }
}

struct LineCase {
    const char *name;
    std::string text;
    std::vector<Expected> records;
};

TEST(BookTextParser, TurnsEachReadIntoItsRecord)
{
    const LineCase cases[] = {
        { "worked_example", "f4 f5d6c3d3 c4\r\n", { WORKED_EXAMPLE } },
        { "moves_as_digits", "64 65463343 34\r\n", { WORKED_EXAMPLE } },
        { "letters_in_the_row_place", "6d 6e4f3c4c 3d\r\n", { WORKED_EXAMPLE } },
        { "tab_cr_and_trailing_spaces", "f4\tf5d6c3d3\rc4   \r\n", { WORKED_EXAMPLE } },
        { "reply_and_two_moves", "c3 f5d6\r\n", { { 33, { 6546, 0, 0, 0, 0, 0 } } } },
        { "twenty_four_moves", FULL_LINE + "\r\n", { FULL_RECORD } },
        { "upper_case_letter", "f4 F5d6\r\n", { Rejected(BOOK_ERROR_BAD_CHARACTER) } },
        { "digit_nine", "f4 f5d6 c9\r\n", { Rejected(BOOK_ERROR_BAD_CHARACTER) } },
        { "hash_sign", "f4 f5d6  # note\r\n", { Rejected(BOOK_ERROR_BAD_CHARACTER) } },
        { "full_width_space", "f4 f5d6\x81\x40\r\n", { Rejected(BOOK_ERROR_BAD_CHARACTER) } },
        // 一手 after the moves: both bytes of each character from 0x80 up.
        { "two_byte_characters_from_0x80",
          Padded("c3 f5d6", 62) + "\x88\xea\x8e\xe8\r\n",
          { { 33, { 6546, 0, 0, 0, 0, 0 } } } },
        { "bad_byte_past_position_60", Padded("c3 f5d6", 90) + "!\r\n", { Rejected(BOOK_ERROR_BAD_CHARACTER) } },
        { "blank_line", "\r\n", { Rejected(BOOK_ERROR_FIRST_MOVE) } },
        { "reply_only", "f4\r\n", { Rejected(BOOK_ERROR_FIRST_MOVE) } },
        { "first_move_not_f5", "f4 d3c3\r\n", { Rejected(BOOK_ERROR_FIRST_MOVE) } },
        { "one_blank_too_many", " f4 f5d6c3d3 c4\r\n", { Rejected(BOOK_ERROR_MISALIGNED) } },
        { "one_blank_too_few", "f4f5d6c3d3 c4\r\n", { Rejected(BOOK_ERROR_MISALIGNED) } },
        { "shifted_into_positions_57_to_60", "  " + FULL_LINE + "\r\n", { Rejected(BOOK_ERROR_TOO_LONG) } },
        { "twenty_five_moves", FULL_LINE + " h4\r\n", { Rejected(BOOK_ERROR_TOO_LONG) } },
        { "twenty_four_moves_padded_to_98", Padded(FULL_LINE, 98) + "\r\n", { FULL_RECORD } },
        { "padded_with_zeros_to_98", Padded(FULL_LINE, 98, '0') + "\r\n", { FULL_RECORD } },
        { "ninety_nine_bytes_give_two_reads",
          Padded(FULL_LINE, 99) + "\r\n",
          { FULL_RECORD, Rejected(BOOK_ERROR_FIRST_MOVE) } },
        { "continuation_of_blanks",
          Padded(FULL_LINE, 99) + "   \r\nc3 f5d6\r\n",
          { FULL_RECORD, Rejected(BOOK_ERROR_FIRST_MOVE), { 33, { 6546, 0, 0, 0, 0, 0 } } } },
        { "last_move_without_its_digit", "d6 f5d6c3d3 c\r\n", { { BOOK_ERROR_REPLY, { 65463343, 30, 0, 0, 0, 0 } } } },
        { "blank_move_inside_a_group", "e3 f5  c3d3\r\n", { { 53, { 65003343, 0, 0, 0, 0, 0 } } } },
        { "last_line_without_line_end",
          "f4 f5d6c3d3 c4\r\nc3 f5d6",
          { WORKED_EXAMPLE, { 33, { 6546, 0, 0, 0, 0, 0 } } } },
        // A reply that names no square is rejected, and the lines behind it stay.
        { "reply_row_zero",
          "a0 f5d6\r\nc3 f5d6\r\n",
          { Rejected(BOOK_ERROR_REPLY_SQUARE), { 33, { 6546, 0, 0, 0, 0, 0 } } } },
        { "reply_column_zero", "05 f5d6\r\n", { Rejected(BOOK_ERROR_REPLY_SQUARE) } },
        { "reply_blank",
          "   f5d6\r\nc3 f5d6\r\n",
          { Rejected(BOOK_ERROR_REPLY_SQUARE), { 33, { 6546, 0, 0, 0, 0, 0 } } } },
        { "empty_file", "", {} },
    };
    // Every case leaves readLimitFlag at 0, since none of them comes near the table's capacity.
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.name);
        ParseText(c.name, c.text);
        ExpectRecords(c.records);
        EXPECT_EQ(readLimitFlag, 0);
    }
}

// A file with a line per record: the first reads c3 f5 d6, the rest d3 f5 d6 c3.
std::string ManyLines(int first, int rest)
{
    // Lines of the first kind have reply 33 and lines of the rest have reply 43, so the last
    // stored reply shows which lines were kept.
    std::string text;
    for (int k = 0; k < first; k++) text += "c3 f5d6\r\n";
    for (int k = 0; k < rest; k++) text += "d3 f5d6c3\r\n";
    return text;
}

// The table takes BOOK_CAPACITY - 1 reads and keeps its last slot as the zero record that ends it.
// Any read beyond that sets readLimitFlag to 1 and is not stored.
TEST(BookTextParser, StopsWhereTheTableEndsAndSaysSo)
{
    struct LimitCase {
        const char *name;
        int first, rest;
        int32_t flag;
    };
    const LimitCase cases[] = {
        { "exactly_the_table", BOOK_CAPACITY - 1, 0, 0 },
        { "one_read_more", BOOK_CAPACITY - 1, 1, 1 },
        { "many_reads_more", BOOK_CAPACITY - 1, 3000, 1 },
    };
    for (const LimitCase &c : cases) {
        SCOPED_TRACE(c.name);
        ParseText(c.name, ManyLines(c.first, c.rest));
        EXPECT_EQ(lineCount, BOOK_CAPACITY - 1);
        EXPECT_EQ(readLimitFlag, c.flag);
        // Reply 33 in the last kept slot shows that none of the d3 lines, which would give 43,
        // replaced a c3 line.
        EXPECT_EQ(lineRecords[BOOK_CAPACITY - 2].reply, 33);
        EXPECT_EQ(lineNumbers[BOOK_CAPACITY - 2], BOOK_CAPACITY - 1);
        EXPECT_EQ(lineRecords[BOOK_CAPACITY - 1].reply, 0) << "the record that ends the table stays zero";
        EXPECT_EQ(lineRecords[BOOK_CAPACITY - 1].history.words[0], 0);
    }
}

}   // namespace
