// The book file: per accepted record one line of seven numbers, the reply
// first and then the six history words, each line ended in CR LF.
#include "book_writer.h"

#include <cstdio>

#include "book_table.h"
#include "open_failure.h"

int32_t conversionErrorFlag = 0;

void WriteBook()
{
    // Binary, so that the CR LF of each line is written as it stands.
    FILE *file = fopen("josekiconvert.dat", "wb");
    if (file == nullptr) {
        ShowOpenFailure("josekiconvert.dat");
    }
    for (int32_t k = 0; lineRecords[k].reply != 0; k++) {
        const BookRecord &record = lineRecords[k];
        if (record.reply == BOOK_ERROR_REPLY) {
            conversionErrorFlag = 1;
            continue;
        }
        const int32_t *words = record.history.words;
        fprintf(file, "%d %d %d %d %d %d %d\r\n", record.reply, words[0], words[1], words[2], words[3], words[4],
                words[5]);
    }
    fclose(file);
}
