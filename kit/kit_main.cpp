// The process entry: the kit owns main() and hands over to the program's WinMain.
#include "kit.h"

int main(int, char **)
{
    char commandLine[] = "";
    return WinMain(nullptr, nullptr, commandLine, 1);
}
