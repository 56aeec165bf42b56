// One way for every tool to read its command line, as grep does: --help and
// -h print the usage on standard output and end with status 0; a usage error
// names the bad word on standard error, then the usage line, and ends with
// status 2, before any work.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A wrong command line; nothing was done. (A failure while working is
// EXIT_FAILURE, 1.)
constexpr int EXIT_USAGE = 2;

// Reads a whole decimal number from min to max: the whole word, no sign
// unless min is negative, no blanks.
bool ParseWholeNumber(const std::string &word, int64_t min, int64_t max, int64_t &value);

class CommandLine {
public:
    // usage: what --help prints. Its lines up to the first blank line (the
    // usage line) follow every usage error.
    CommandLine(std::string program, std::string usage);

    // Options, given as --name or --name VALUE (also --name=VALUE).
    void Flag(const std::string &name, bool &value);
    // A whole number from min to max; given is set when the option is there.
    void Number(const std::string &name, int64_t min, int64_t max, int64_t &value, bool *given = nullptr);
    void Text(const std::string &name, std::string &value, bool *given = nullptr);
    // May be given more than once; each value is appended.
    void Texts(const std::string &name, std::vector<std::string> &values);
    // An option of several values: check takes them all and says what is
    // wrong, or returns "" when they are good.
    using Check = std::function<std::string(const std::vector<std::string> &)>;
    void Values(const std::string &name, std::vector<std::string> valueNames, Check check);

    // The words that are not options, in order. A required one missing, or
    // a word left over, is a usage error.
    void Argument(const std::string &name, std::string &value);
    void OptionalArgument(const std::string &name, std::string &value, bool *given = nullptr);
    void NumberArgument(const std::string &name, int64_t min, int64_t max, int64_t &value);
    // All words left, at least min of them.
    void RemainingArguments(const std::string &name, std::vector<std::string> &values, size_t min);
    // The words after "--", which are then kept apart from the arguments.
    void AfterSeparator(const std::string &name, std::vector<std::string> &values, size_t min);

    // Parses argv[1] on; answers --help and usage errors itself and ends the
    // program.
    void Parse(int argc, char **argv);

    // A usage error found after Parse, such as a combination that does nothing.
    [[noreturn]] void Refuse(const std::string &what) const;

    // Files of the run as its command line names them: the option or the
    // argument ("--games", "SOURCE"), and the paths given.
    struct NamedFiles {
        std::string what;
        std::vector<std::string> paths;
    };
    // Refuses an output that is the same file as an input or as another
    // output, a link or another spelling of its path included: the run
    // would write over what it reads, or write one file twice.
    void RefuseSharedFiles(const std::vector<NamedFiles> &outputs, const std::vector<NamedFiles> &inputs) const;

    const std::string &Program() const { return program_; }

private:
    struct Option {
        std::string name;
        std::vector<std::string> valueNames;
        Check take;
    };
    struct Positional {
        std::string name;
        std::function<std::string(const std::string &)> take;
        bool required;
        bool many;
        size_t min;
    };
    const Option *FindOption(const std::string &name) const;
    void TakeArguments(const std::vector<std::string> &words) const;

    std::string program_;
    std::string usage_;
    std::vector<Option> options_;
    std::vector<Positional> positionals_;
    std::vector<std::string> *afterSeparator_ = nullptr;
    std::string separatorName_;
    size_t separatorMin_ = 0;
};

// For a tool with subcommands: --help or -h as the first word prints the
// usage and ends with status 0; a missing or unknown subcommand is a usage
// error. Returns the subcommand's index in names.
size_t ChooseSubcommand(int argc, char **argv, const std::string &program, const std::string &usage,
                        const std::vector<std::string> &names);

// Prints "program: what" and the usage line on standard error, and ends
// with status 2.
[[noreturn]] void RefuseUsage(const std::string &program, const std::string &usage, const std::string &what);
