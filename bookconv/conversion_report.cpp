// The report file is Shift_JIS (cp932) text; its texts are written here as
// their bytes, each line end as CR LF, with the text itself in a comment.
// The screen texts are UTF-8, as the kit draws them.
#include "conversion_report.h"

#include <cstdio>

#include "book_table.h"
#include "book_text_parser.h"
#include "kit.h"
#include "output_file.h"

namespace {

// clang-format off
// 変換は異常なく終了しました \n\n
const char SUCCESS_LOG_TEXT[] =
    "\x95\xcf\x8a\xb7\x82\xcd\x88\xd9\x8f\xed\x82\xc8\x82\xad\x8fI\x97\xb9\x82\xb5\x82\xdc\x82\xb5\x82\xbd \r\n\r\n";

// 以下の行にエラーが存在する可能性があります。確認してください \n\n
const char LEGEND_HEADER[] =
    "\x88\xc8\x89\xba\x82\xcc\x8ds\x82\xc9\x83G\x83\x89\x81[\x82\xaa\x91\xb6\x8d\xdd\x82\xb7\x82\xe9\x89\xc2\x94\x5c"
    "\x90\xab\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb7\x81" "B\x8am\x94" "F\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2 \r\n\r\n";

// The codes 13 and the error number, in the order of the numbers.
const char *const LEGEND_CODES[] = {
    // No1344：文字数がずれています　\n
    "No1344\x81" "F\x95\xb6\x8e\x9a\x90\x94\x82\xaa\x82\xb8\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81@\r\n",
    // No1345：指定外の文字が含まれています　\n
    "No1345\x81" "F\x8ew\x92\xe8\x8aO\x82\xcc\x95\xb6\x8e\x9a\x82\xaa\x8a\xdc\x82\xdc\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81@\r\n",
    // No1354：データが長すぎます。25手以降は非対応です　\n
    "No1354\x81" "F\x83" "f\x81[\x83^\x82\xaa\x92\xb7\x82\xb7\x82\xac\x82\xdc\x82\xb7\x81"
    "B25\x8e\xe8\x88\xc8\x8d~\x82\xcd\x94\xf1\x91\xce\x89\x9e\x82\xc5\x82\xb7\x81@\r\n",
    // No1355：一手目がf5以外になっています　\n
    "No1355\x81" "F\x88\xea\x8e\xe8\x96\xda\x82\xaa" "f5\x88\xc8\x8aO\x82\xc9\x82\xc8\x82\xc1\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81@\r\n",
};

// Written after the codes above only when such a line is listed.
// No1356：応手が盤上のマスになっていません　\n
const char LEGEND_REPLY_SQUARE[] =
    "No1356\x81" "F\x89\x9e\x8e\xe8\x82\xaa\x94\xd5\x8f\xe3\x82\xcc\x83}\x83X\x82\xc9\x82\xc8\x82\xc1\x82\xc4\x82\xa2"
    "\x82\xdc\x82\xb9\x82\xf1\x81@\r\n";

// 他　　：ごく稀に原因不明のエラーの可能性有り　\n\n
const char LEGEND_OTHER[] =
    "\x91\xbc\x81@\x81@\x81" "F\x82\xb2\x82\xad\x8bH\x82\xc9\x8c\xb4\x88\xf6\x95s\x96\xbe\x82\xcc\x83G\x83\x89\x81[\x82\xcc"
    "\x89\xc2\x94\x5c\x90\xab\x97L\x82\xe8\x81@\r\n\r\n";

//  %d行目：  13%d \n
const char RECORD_LINE_FORMAT[] = " %d\x8ds\x96\xda\x81" "F  13%d \r\n";

// A line left out of the book without an error number, under the legend's 他.
//  %d行目：  他 \n
const char OTHER_LINE_FORMAT[] = " %d\x8ds\x96\xda\x81" "F  \x91\xbc \r\n";

// After the listed lines, when the table had no room for the whole file.
//  100000行目以降：  99999行を超えた分は変換されていません \n
const char READ_LIMIT_LINE[] =
    " 100000\x8ds\x96\xda\x88\xc8\x8d~\x81" "F  99999\x8ds\x82\xf0\x92\xb4\x82\xa6\x82\xbd\x95\xaa\x82\xcd\x95\xcf\x8a\xb7"
    "\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1 \r\n";
// clang-format on

const char SUCCESS_SCREEN_TEXT[] = "変換は正常に終了しました。";
const char ERROR_SCREEN_TEXT[] = "エラーが発生した可能性があります。ErrorLog.txtを確認してください";
const char READ_LIMIT_SCREEN_TEXT[] = "99999行より後は変換されていません。ErrorLog.txtを確認してください";

unsigned int ReportColour() { return MakeColour(125, 155, 155); }

void WriteLogText(FILE *log, const char *text) { CheckOutputWrite(OUTPUT_LOG, fputs(text, log)); }

// The error number in word 0, or 0 for a record left out without one: a
// move's letter without its digit, or the reply d4, keeps its moves there
// (65 and more).
int32_t ErrorNumber(const BookRecord &record)
{
    const int32_t error = record.history.words[0];
    return error >= BOOK_ERROR_MISALIGNED && error <= BOOK_ERROR_REPLY_SQUARE ? error : 0;
}

}   // namespace

void ReportSuccess()
{
    FILE *log = OpenOutput(OUTPUT_LOG);
    WriteLogText(log, SUCCESS_LOG_TEXT);
    CloseOutput(OUTPUT_LOG);
    PutOutputsInPlace();
    ClearScreen();
    DrawFormattedText(40, 30, ReportColour(), "%s", SUCCESS_SCREEN_TEXT);
    WaitForKey();
}

void ReportErrors()
{
    int32_t replySquareListed = 0;
    for (int32_t k = 0; lineRecords[k].reply != 0; k++) {
        if (lineRecords[k].reply == BOOK_ERROR_REPLY && ErrorNumber(lineRecords[k]) == BOOK_ERROR_REPLY_SQUARE) {
            replySquareListed = 1;
        }
    }

    FILE *log = OpenOutput(OUTPUT_LOG);
    WriteLogText(log, LEGEND_HEADER);
    for (const char *code : LEGEND_CODES) {
        WriteLogText(log, code);
    }
    if (replySquareListed) {
        WriteLogText(log, LEGEND_REPLY_SQUARE);
    }
    WriteLogText(log, LEGEND_OTHER);
    // Every record the book left out is listed, so that none is lost unseen.
    for (int32_t k = 0; lineRecords[k].reply != 0; k++) {
        if (lineRecords[k].reply != BOOK_ERROR_REPLY) {
            continue;
        }
        const int32_t error = ErrorNumber(lineRecords[k]);
        CheckOutputWrite(OUTPUT_LOG, error != 0 ? fprintf(log, RECORD_LINE_FORMAT, lineNumbers[k], error)
                                                : fprintf(log, OTHER_LINE_FORMAT, lineNumbers[k]));
    }
    if (readLimitFlag) {
        WriteLogText(log, READ_LIMIT_LINE);
    }
    CloseOutput(OUTPUT_LOG);

    PutOutputsInPlace();
    ClearScreen();
    DrawFormattedText(40, 30, ReportColour(), "%s", readLimitFlag ? READ_LIMIT_SCREEN_TEXT : ERROR_SCREEN_TEXT);
    WaitForKey();
}
