// A file that cannot be opened or written ends the conversion: nothing
// after it could be trusted, and the user must learn which file it was.
#include "open_failure.h"

#include <cstdlib>
#include <cstring>

#include "kit.h"

void ShowOpenFailure(const char *name)
{
    DrawFormattedText(20, 20, MakeColour(25, 255, 255), " Error 0001 : Can not open '%s'", name);
    WaitForKey();
    exit(1);
}

void ShowWriteFailure(const char *name, int error)
{
    DrawFormattedText(20, 20, MakeColour(25, 255, 255), " Error 0003 : Can not write '%s': %s", name, strerror(error));
    WaitForKey();
    exit(1);
}
