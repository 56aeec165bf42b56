// The process entry: the kit owns main(), answers the command line, and
// hands over to the program's WinMain.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "kit.h"

namespace {

// The usage's first line, behind the reason of a usage error.
void SayUsageLine()
{
    std::fwrite(PROGRAM_USAGE, 1, std::strcspn(PROGRAM_USAGE, "\n"), stderr);
    std::fputc('\n', stderr);
}

}   // namespace

int main(int argc, char **argv)
{
    // Answered before the kit opens a window or the program touches a file;
    // help wins wherever it stands, as with every tool.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(PROGRAM_USAGE, stdout);
            if (std::fflush(stdout) != 0) {
                std::fprintf(stderr, "%s: cannot write the usage: %s\n", program_invocation_short_name,
                             std::strerror(errno));
                return 1;
            }
            return 0;
        }
    }
    if (argc > 1) {
        const char *word = argv[1];
        std::fprintf(stderr,
                     word[0] == '-' && word[1] != '\0' ? "%s: unknown option '%s'\n" : "%s: unexpected argument '%s'\n",
                     program_invocation_short_name, word);
        SayUsageLine();
        return 2;
    }
    char commandLine[] = "";
    return WinMain(nullptr, nullptr, commandLine, 1);
}
