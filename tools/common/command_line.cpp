// The tools' command lines, read in one place so that all answer alike.
#include "command_line.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "output_file.h"

namespace {

// Both the long and the short form count, and Parse and ChooseSubcommand use this same test.
bool IsHelp(const std::string &word) { return word == "--help" || word == "-h"; }

// The usage line: the usage up to its first blank line.
std::string UsageLine(const std::string &usage)
{
    // Cutting at blank + 1 keeps the first part's own line end: for "usage: x\n\nmore", find gives
    // 8 and the line is "usage: x\n". A usage with no blank line is used whole.
    const size_t blank = usage.find("\n\n");
    std::string line = blank == std::string::npos ? usage : usage.substr(0, blank + 1);
    if (line.empty() || line.back() != '\n') line += '\n';
    return line;
}

// The message names the option or argument, its range and the word as typed, e.g. "-n takes a
// whole number from 1 to 9, not 'x'".
std::string NumberError(const std::string &what, int64_t min, int64_t max, const std::string &word)
{
    return what + " takes a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ", not '" +
           word + "'";
}

}   // namespace

// value is written only on success, so on failure the caller's default is left as it was.
bool ParseWholeNumber(const std::string &word, int64_t min, int64_t max, int64_t &value)
{
    size_t i = 0;
    // A leading '-' is read as a sign only when min is negative; otherwise it falls to the digit
    // test below and the word is refused.
    const bool negative = !word.empty() && word[0] == '-' && min < 0;
    if (negative) i = 1;
    // An empty word or a bare "-" is refused. At most 18 digits keeps n below 10^18, so n * 10 +
    // digit can never overflow int64_t.
    if (i == word.size() || word.size() - i > 18) return false;
    int64_t n = 0;
    for (; i < word.size(); i++) {
        if (word[i] < '0' || word[i] > '9') return false;
        n = n * 10 + (word[i] - '0');
    }
    if (negative) n = -n;
    if (n < min || n > max) return false;
    value = n;
    return true;
}

void RefuseUsage(const std::string &program, const std::string &usage, const std::string &what)
{
    // The usage line already ends with '\n', so nothing is appended after it. The status is
    // EXIT_USAGE (2), apart from a failure while working.
    std::fprintf(stderr, "%s: %s\n%s", program.c_str(), what.c_str(), UsageLine(usage).c_str());
    std::exit(EXIT_USAGE);
}

CommandLine::CommandLine(std::string program, std::string usage)
    : program_(std::move(program)), usage_(std::move(usage))
{
    // With a line end guaranteed, --help output and UsageLine's result always end a line.
    if (usage_.empty() || usage_.back() != '\n') usage_ += '\n';
}

// Every option callback holds a reference to the caller's variable, which must outlive Parse. An
// empty list of value names makes Parse refuse "--name=x".
void CommandLine::Flag(const std::string &name, bool &value)
{
    options_.push_back({ name, {}, [&value](const std::vector<std::string> &) {
                            value = true;
                            return std::string();
                        } });
}

void CommandLine::Number(const std::string &name, int64_t min, int64_t max, int64_t &value, bool *given)
{
    // name is captured by copy for the message. given is set only after the word parses, and a bad
    // word ends the program through Refuse.
    options_.push_back({ name, { "N" }, [name, min, max, &value, given](const std::vector<std::string> &words) {
                            if (!ParseWholeNumber(words[0], min, max, value)) {
                                return NumberError(name, min, max, words[0]);
                            }
                            if (given) *given = true;
                            return std::string();
                        } });
}

void CommandLine::Text(const std::string &name, std::string &value, bool *given)
{
    // Each occurrence overwrites the value, so the last one on the command line wins.
    options_.push_back({ name, { "VALUE" }, [&value, given](const std::vector<std::string> &words) {
                            value = words[0];
                            if (given) *given = true;
                            return std::string();
                        } });
}

void CommandLine::Texts(const std::string &name, std::vector<std::string> &values)
{
    options_.push_back({ name, { "VALUE" }, [&values](const std::vector<std::string> &words) {
                            values.push_back(words[0]);
                            return std::string();
                        } });
}

void CommandLine::Values(const std::string &name, std::vector<std::string> valueNames, Check check)
{
    // check receives the values in the order of valueNames, one word each.
    options_.push_back({ name, std::move(valueNames), std::move(check) });
}

void CommandLine::Argument(const std::string &name, std::string &value)
{
    // The trailing fields are required, many and min: exactly one word, and it must be there.
    positionals_.push_back({ name,
                             [&value](const std::string &word) {
                                 value = word;
                                 return std::string();
                             },
                             true, false, 0 });
}

void CommandLine::OptionalArgument(const std::string &name, std::string &value, bool *given)
{
    positionals_.push_back({ name,
                             [&value, given](const std::string &word) {
                                 value = word;
                                 if (given) *given = true;
                                 return std::string();
                             },
                             false, false, 0 });
}

void CommandLine::NumberArgument(const std::string &name, int64_t min, int64_t max, int64_t &value)
{
    positionals_.push_back({ name,
                             [name, min, max, &value](const std::string &word) {
                                 if (ParseWholeNumber(word, min, max, value)) return std::string();
                                 return NumberError(name, min, max, word);
                             },
                             true, false, 0 });
}

// This is required only when min > 0. Because it takes every word left, any positional registered
// after it gets none.
void CommandLine::RemainingArguments(const std::string &name, std::vector<std::string> &values, size_t min)
{
    positionals_.push_back({ name,
                             [&values](const std::string &word) {
                                 values.push_back(word);
                                 return std::string();
                             },
                             min > 0, true, min });
}

void CommandLine::AfterSeparator(const std::string &name, std::vector<std::string> &values, size_t min)
{
    // Only the target is recorded here; Parse fills it, and from now on a "--" on the command line
    // is required.
    afterSeparator_ = &values;
    separatorName_ = name;
    separatorMin_ = min;
}

const CommandLine::Option *CommandLine::FindOption(const std::string &name) const
{
    // Names must match exactly, with no abbreviation, and the first option registered under a name
    // is the one used.
    for (const Option &option : options_) {
        if (option.name == name) return &option;
    }
    return nullptr;
}

void CommandLine::Refuse(const std::string &what) const { RefuseUsage(program_, usage_, what); }

void CommandLine::RefuseSharedFiles(const std::vector<NamedFiles> &outputs, const std::vector<NamedFiles> &inputs) const
{
    using Named = std::pair<std::string, std::string>;   // "--out X", X
    const auto flat = [](const std::vector<NamedFiles> &groups) {
        std::vector<Named> files;
        for (const NamedFiles &group : groups) {
            // The label joins the option and the path, e.g. "-o data/joseki.txt", so the message
            // shows the words as they were typed.
            for (const std::string &path : group.paths) files.push_back({ group.what + " " + path, path });
        }
        return files;
    };
    const std::vector<Named> written = flat(outputs), read = flat(inputs);
    // Each output is checked against every input and then against the outputs before it (j < i),
    // so each clash is met once; the first one found ends the program.
    for (size_t i = 0; i < written.size(); i++) {
        for (const Named &input : read) {
            if (SameFile(written[i].second, input.second)) {
                Refuse(written[i].first + " would overwrite the input " + input.first);
            }
        }
        for (size_t j = 0; j < i; j++) {
            if (SameFile(written[i].second, written[j].second)) {
                Refuse(written[j].first + " and " + written[i].first + " are the same file");
            }
        }
    }
}

void CommandLine::TakeArguments(const std::vector<std::string> &words) const
{
    size_t next = 0;
    for (const Positional &positional : positionals_) {
        size_t taken = 0;
        // A single positional takes at most one word; a many positional takes everything still
        // left.
        while (next < words.size() && (taken == 0 || positional.many)) {
            const std::string error = positional.take(words[next]);
            if (!error.empty()) Refuse(error);
            next++;
            taken++;
        }
        // For example, SOURCE with min 1 and no words gives "missing SOURCE"; with min 2 and one
        // word it gives "needs at least 2 of SOURCE".
        if (positional.required && taken < (positional.many ? positional.min : 1)) {
            Refuse(taken == 0 ? "missing " + positional.name
                              : "needs at least " + std::to_string(positional.min) + " of " + positional.name);
        }
    }
    if (next < words.size()) Refuse("unexpected argument '" + words[next] + "'");
}

void CommandLine::Parse(int argc, char **argv)
{
    // Help wins wherever it stands, before any other word is judged.
    for (int i = 1; i < argc && std::string(argv[i]) != "--"; i++) {
        if (IsHelp(argv[i])) {
            std::fputs(usage_.c_str(), stdout);
            std::exit(std::fflush(stdout) == 0 ? 0 : EXIT_FAILURE);
        }
    }
    std::vector<std::string> arguments;
    bool separated = false;
    for (int i = 1; i < argc; i++) {
        const std::string word = argv[i];
        if (separated) {
            (afterSeparator_ ? *afterSeparator_ : arguments).push_back(word);
            continue;
        }
        if (word == "--") {
            separated = true;
            continue;
        }
        // A lone "-" is taken as an argument, not as an option.
        if (word.size() < 2 || word[0] != '-') {
            arguments.push_back(word);
            continue;
        }
        // Only the part before the first '=' is looked up, so "--out=a=b" gives the value "a=b"
        // and "--out=" gives an empty value.
        const size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        const Option *option = FindOption(name);
        if (!option) Refuse("unknown option '" + name + "'");
        std::vector<std::string> values;
        if (equals != std::string::npos) {
            if (option->valueNames.empty()) Refuse(name + " takes no value");
            if (option->valueNames.size() > 1) Refuse(name + " takes its values as words of their own");
            values.push_back(word.substr(equals + 1));
        } else {
            for (const std::string &valueName : option->valueNames) {
                if (i + 1 >= argc) Refuse(name + " needs " + valueName);
                // Value words are taken as they stand even when they start with '-': "-o -x" makes
                // "-x" the output.
                values.push_back(argv[++i]);
            }
        }
        // Options are applied at once, in command-line order.
        const std::string error = option->take(values);
        if (!error.empty()) Refuse(error);
    }
    if (afterSeparator_ && !separated) Refuse("missing '--' and " + separatorName_);
    if (afterSeparator_ && afterSeparator_->size() < separatorMin_) Refuse("missing " + separatorName_ + " after '--'");
    // Arguments are judged only after every option is read, so options may stand between them.
    TakeArguments(arguments);
}

size_t ChooseSubcommand(int argc, char **argv, const std::string &program, const std::string &usage,
                        const std::vector<std::string> &names)
{
    // Only argv[1] is examined, so help counts here only as the first word. RefuseUsage never
    // returns, which is why no return follows the loop.
    if (argc < 2) RefuseUsage(program, usage, "missing a command");
    const std::string word = argv[1];
    if (IsHelp(word)) {
        std::fputs(usage.c_str(), stdout);
        std::exit(std::fflush(stdout) == 0 ? 0 : EXIT_FAILURE);
    }
    for (size_t i = 0; i < names.size(); i++) {
        if (names[i] == word) return i;
    }
    RefuseUsage(program, usage, "unknown command '" + word + "'");
}
