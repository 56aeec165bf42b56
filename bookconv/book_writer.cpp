// The book file: per accepted record one line of seven numbers, the reply
// first and then the six history words, each line ended in CR LF.
#include "book_writer.h"

#include <cstdio>

#include "book_table.h"
#include "output_file.h"

int32_t conversionErrorFlag = 0;

void WriteBook()
{
    FILE *file = OpenOutput(OUTPUT_BOOK);
    for (int32_t k = 0; lineRecords[k].reply != 0; k++) {
        const BookRecord &record = lineRecords[k];
        if (record.reply == BOOK_ERROR_REPLY) {
            conversionErrorFlag = 1;
            continue;
        }
        const int32_t *words = record.history.words;
        CheckOutputWrite(OUTPUT_BOOK, fprintf(file, "%d %d %d %d %d %d %d\r\n", record.reply, words[0], words[1],
                                              words[2], words[3], words[4], words[5]));
    }
    CloseOutput(OUTPUT_BOOK);
}
