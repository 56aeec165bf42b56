/*
 * Runs a scripted program as a shell child and reads its record back. It also finds a record's
 * last entry of a kind and builds a game's run folder. RunScripted leaves script.txt, record.txt,
 * out.txt and err.txt in the files folder. Every path in both shell commands goes through
 * ShellQuote.
 */
#include "program_run_support.h"

#include <sys/wait.h>

#include <fstream>

#include "shell_quote.h"

ScriptedRun RunScripted(const std::string &program, const std::string &from, const std::string &files,
                        const std::string &script, const std::string &seed, int seconds)
{
    std::ofstream(files + "/script.txt") << script;
    // The KIT_ variables are set on the program's command only, so the test process's own
    // environment stays as it was.
    std::string command = "cd " + ShellQuote(from) + " && KIT_SCRIPT=" + ShellQuote(files + "/script.txt") +
                          " KIT_RECORD=" + ShellQuote(files + "/record.txt");
    if (!seed.empty()) command += " KIT_SEED=" + ShellQuote(seed);
    command +=
        " " + ShellQuote(program) + " > " + ShellQuote(files + "/out.txt") + " 2> " + ShellQuote(files + "/err.txt");
    const int result = SystemWithin(command, seconds);
    ScriptedRun run;
    run.status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    run.out = ReadWholeFile(files + "/out.txt");
    run.recorded = KitScriptParseRecord(ReadWholeFile(files + "/record.txt"), run.record);
    return run;
}

const RecordEntry *LastOf(const std::vector<RecordEntry> &record, RecordKind kind)
{
    // Counting down from the size with i-- > 0 stops cleanly on an empty record and returns null.
    for (size_t i = record.size(); i-- > 0;) {
        if (record[i].kind == kind) return &record[i];
    }
    return nullptr;
}

void MakeGameRunFolder(const std::string &dir, const char *book, const char *weights)
{
    // Removing the folder first keeps files from an earlier run out. If this command fails, the
    // assertion returns before any book or weight file is written.
    const std::string command = "rm -rf " + ShellQuote(dir) + " && mkdir -p " + ShellQuote(dir) + " && ln -s " +
                                ShellQuote(TORVANE_RUN_DIR "/画像") + " " + ShellQuote(TORVANE_RUN_DIR "/sound") + " " +
                                ShellQuote(dir + "/");
    ASSERT_EQ(SystemWithin(command), 0) << command;
    if (book) std::ofstream(dir + "/josekiconvert.dat", std::ios::binary) << book;
    if (weights) std::ofstream(dir + "/hyoka.dat", std::ios::binary) << weights;
}
