// The computer of the game as a GTP engine, for matches against other
// programs: commands on standard input, replies on standard output. It reads
// josekiconvert.dat and hyoka.dat from the folder it is started in.
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "command_line.h"
#include "gtp_game.h"
#include "output_file.h"

namespace {

const char USAGE[] =
    "usage: gtp_engine [--seed N]\n"
    "\n"
    "The computer as a GTP engine: commands on standard input, replies on standard\n"
    "output. Reads josekiconvert.dat and hyoka.dat from the folder it is started in.\n"
    "  --seed N   fixes its random choices (N from 0 to 4294967295; default: the clock)\n";

// These are the commands Execute answers, listed by list_commands in this order and checked by
// known_command.
const std::vector<std::string> COMMANDS = {
    "protocol_version", "name",        "version", "known_command", "list_commands", "quit",
    "boardsize",        "clear_board", "komi",    "play",          "genmove",       "showboard",
};

std::string Lower(std::string text)
{
    // Each char goes through unsigned char, since tolower on a negative char value is undefined.
    for (char &c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// 0 black, 1 white, -1 no colour.
int ParseColour(const std::string &text)
{
    const std::string c = Lower(text);
    if (c == "b" || c == "black") return 0;
    if (c == "w" || c == "white") return 1;
    return -1;
}

// The MoveCode of "f5" or "F5"; 0 for text that names no square.
int ParseMove(const std::string &text)
{
    const std::string m = Lower(text);
    if (m.size() != 2 || m[0] < 'a' || m[0] > 'h' || m[1] < '1' || m[1] > '8') return 0;
    // The column letter gives the tens and the row digit the units: "f5" is 6 * 10 + 5 = 65.
    return (m[0] - 'a' + 1) * 10 + (m[1] - '0');
}

std::string MoveName(int code)
{
    // This inverts ParseMove: 65 gives 'A' + 6 - 1 = 'F' and '5', so "F5".
    return std::string{ static_cast<char>('A' + code / 10 - 1), static_cast<char>('0' + code % 10) };
}

struct Reply {
    bool ok = true;
    std::string text;
};

Reply Error(const std::string &text) { return Reply{ false, text }; }

Reply Play(const std::vector<std::string> &args)
{
    if (args.size() != 2) return Error("syntax error");
    const int side = ParseColour(args[0]);
    if (side < 0) return Error("syntax error");
    if (Lower(args[1]) == "pass") {
        // The game passes on its own; a pass is accepted where the side has no move.
        if (GtpSideToMove() != 2 && GtpSideCanMove(side)) return Error("illegal move");
        return Reply{};
    }
    const int code = ParseMove(args[1]);
    if (code == 0) return Error("syntax error");
    // The code is split back into zero-based x and y: 65 gives x 5, y 4. GtpTellMove also refuses
    // a move from the side not to move, or onto a square that flips nothing.
    if (!GtpTellMove(side, code / 10 - 1, code % 10 - 1)) return Error("illegal move");
    return Reply{};
}

Reply GenMove(const std::vector<std::string> &args)
{
    if (args.size() != 1) return Error("syntax error");
    const int side = ParseColour(args[0]);
    if (side < 0) return Error("syntax error");
    // The pass check comes before the turn check, so asking for a side with no move gives "pass"
    // even when it is not that side's turn.
    if (GtpSideToMove() == 2 || !GtpSideCanMove(side)) return Reply{ true, "pass" };
    if (GtpSideToMove() != side) return Error("it is not that side's turn");
    return Reply{ true, MoveName(GtpComputerMove()) };
}

Reply Execute(const std::string &command, const std::vector<std::string> &args, bool &quit)
{
    if (command == "protocol_version") return Reply{ true, "2" };
    if (command == "name") return Reply{ true, "Torvane" };
    if (command == "version") return Reply{ true, "1.0" };
    if (command == "known_command") {
        bool known = false;
        // With no argument nothing counts as known, and the reply is "false".
        for (const std::string &c : COMMANDS) known = known || (!args.empty() && c == args[0]);
        return Reply{ true, known ? "true" : "false" };
    }
    if (command == "list_commands") {
        std::string text;
        // The names are joined by line ends with none before the first, which makes a multi-line
        // reply.
        for (const std::string &c : COMMANDS) text += (text.empty() ? "" : "\n") + c;
        return Reply{ true, text };
    }
    if (command == "quit") {
        quit = true;
        return Reply{};
    }
    if (command == "boardsize") {
        if (args.size() != 1) return Error("syntax error");
        // The size is compared as text, so "08" is refused. An accepted size starts a new game, as
        // clear_board does.
        if (args[0] != "8") return Error("unacceptable size");
        NewGtpGame();
        return Reply{};
    }
    if (command == "clear_board") {
        NewGtpGame();
        return Reply{};
    }
    if (command == "komi") {
        if (args.size() != 1) return Error("syntax error");
        char *end = nullptr;
        // Komi is only checked: the whole word must parse as a number, so "6.5" passes and "6.5x"
        // does not. The value itself is not used.
        std::strtod(args[0].c_str(), &end);
        return *end ? Error("syntax error") : Reply{};
    }
    if (command == "play") return Play(args);
    if (command == "genmove") return GenMove(args);
    if (command == "showboard") {
        std::string text = GtpBoardText();
        text.insert(0, "\n");
        // A line end goes before the board, so that after "= " the eight rows start on lines of
        // their own.
        text += GtpSideToMove() == 2 ? "game over" : GtpSideToMove() == 0 ? "black to move" : "white to move";
        return Reply{ true, text + ", move " + std::to_string(GtpMoveCounter()) };
    }
    return Error("unknown command");
}

}   // namespace

int main(int argc, char **argv)
{
    int64_t seed = 0;
    bool seedGiven = false;
    CommandLine commandLine("gtp_engine", USAGE);
    commandLine.Number("--seed", 0, 0xFFFFFFFFll, seed, &seedGiven);
    commandLine.Parse(argc, argv);
    // Without --seed, the steady clock's tick count is used, cut to 32 bits by the cast below.
    if (!seedGiven) seed = std::chrono::steady_clock::now().time_since_epoch().count();
    StartGtpGame(static_cast<uint32_t>(seed));
    std::string line;
    bool quit = false;
    while (!quit && std::getline(std::cin, line)) {
        // Control characters but tab and line end dropped, a comment cut off.
        std::string clean;
        for (char c : line) {
            if (c == '#') break;
            if (c == '\t') c = ' ';
            if (static_cast<unsigned char>(c) >= 32 && c != 127) clean += c;
        }
        std::istringstream words(clean);
        std::string first;
        if (!(words >> first)) continue;
        std::string id;
        // A leading number is the GTP id, echoed after "=" or "?". A line holding only an id runs
        // an empty command, which is answered "unknown command".
        if (std::isdigit(static_cast<unsigned char>(first[0]))) {
            id = first;
            if (!(words >> first)) first.clear();
        }
        std::vector<std::string> args;
        for (std::string w; words >> w;) args.push_back(w);
        const Reply reply = Execute(first, args, quit);
        // Each reply ends with an empty line, as GTP requires, and is flushed so that the
        // controller can read it at once.
        std::cout << (reply.ok ? "=" : "?") << id << (reply.text.empty() ? "" : " " + reply.text) << "\n\n"
                  << std::flush;
        if (!std::cout) break;   // nobody hears the replies
    }
    std::string error;
    // A failed write of the replies is reported on standard error with a failing exit status.
    if (!FinishStandardOutput(error)) {
        std::fprintf(stderr, "gtp_engine: %s\n", error.c_str());
        return EXIT_FAILURE;
    }
    return 0;
}
