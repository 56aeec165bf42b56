// The game's data files at start: the game cannot play without its book and
// weights, so one it cannot use ends it once the user has seen why.
#include "data_file_error.h"

#include <sys/stat.h>

#include <cstdlib>

#include "kit.h"

FILE *OpenDataFile(const char *path)
{
    FILE *file = fopen(path, "r");
    if (file == NULL) {
        return NULL;
    }
    struct stat status;
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) {
        fclose(file);
        return NULL;
    }
    return file;
}

void ShowDataFileError(const char *message)
{
    ClearScreen();
    DrawFormattedText(20, 20, MakeColour(25, 255, 255), "%s", message);
    WaitForKey();
    exit(1);
}
