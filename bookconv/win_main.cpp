// The converter program's entry: window, parsing, shuffle, book file and
// report, once per run, then the end on a key.
#include "book_table.h"
#include "book_text_parser.h"
#include "book_writer.h"
#include "conversion_report.h"
#include "kit.h"

const char PROGRAM_USAGE[] =
    "usage: Bookmill   (no arguments)\n\n"
    "Converts the opening book joseki.txt into josekiconvert.dat, the book Torvane reads,\n"
    "and lists the lines it rejects in ErrorLog.txt.\n"
    "Run it in the folder that holds joseki.txt; it writes both files there.\n";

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
