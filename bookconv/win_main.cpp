// The converter program's entry: window, parsing, shuffle, book file and
// report, once per run, then the end on a key.
#include "book_table.h"
#include "book_text_parser.h"
#include "book_writer.h"
#include "conversion_report.h"
#include "kit.h"

int WinMain(KitInstance, KitInstance, char *, int)
{
    SetWindowTitle("Torvane 定石データコンバーター");
    SetRunWhileInactive(0);
    ChangeWindowMode(1);
    SetScreenMode(640, 100, 32, 60);
    InitialiseLibrary();
    ClearBookRecords();
    ParseBookText();
    ShuffleBookRecords();
    WriteBook();
    ClearScreen();
    // Lines left unread are no success either.
    if (conversionErrorFlag == 1 || readLimitFlag == 1) {
        ReportErrors();
    } else {
        ReportSuccess();
    }
    EndLibrary();
    return 0;
}
