// A GTP engine for the referee's tests: plays the first (or last) legal
// square and can be told to break the rules in one way at its n-th genmove
// of a game. With "strict-pass" it takes no "play <colour> pass" and passes
// on its own, as some real engines do. With "chatty" it writes a line on
// standard error at every genmove; with "exit-at-start" it writes 12 lines
// there and ends before it reads a command. With "log FILE" it adds a line
// to FILE as it starts, "start PID fds" and the descriptors it holds, and one
// as it hangs, "hang PID"; with "wait-for FILE" it answers its first
// clear_board only once FILE exists.
//   fake_gtp_engine first|last [strict-pass] [nopass] [illegal-at N]
//                   [pass-at N] [die-at N] [hang-at N] [chatty] [exit-at-start]
//                   [log FILE] [wait-for FILE]
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include "othello_bitboard.h"

namespace {

struct Engine {
    bool last = false, strictPass = false, noPass = false, chatty = false;
    int illegalAt = 0, passAt = 0, dieAt = 0, hangAt = 0;
    uint64_t discs[2] = { 0, 0 };   // black, white
    int toMove = 0;
    int genmoves = 0;

    void Clear()
    {
        const bitboard::Position p = bitboard::StartPosition();
        discs[0] = bitboard::BlackDiscs(p);
        discs[1] = bitboard::WhiteDiscs(p);
        toMove = 0;
        genmoves = 0;
    }
    uint64_t Moves(int c) const { return bitboard::LegalMoves(discs[c], discs[1 - c]); }
    void Place(int c, int s)
    {
        const uint64_t f = bitboard::Flips(discs[c], discs[1 - c], s);
        discs[c] |= f | 1ULL << s;
        discs[1 - c] &= ~f;
        toMove = 1 - c;
        if (strictPass && Moves(toMove) == 0) toMove = 1 - toMove;
    }
};

// The descriptors open in this process, the listing's own left out.
std::string OpenDescriptors()
{
    std::set<int> open;
    if (DIR *fds = opendir("/proc/self/fd")) {
        while (dirent *entry = readdir(fds)) {
            if (entry->d_name[0] != '.' && std::atoi(entry->d_name) != dirfd(fds))
                open.insert(std::atoi(entry->d_name));
        }
        closedir(fds);
    }
    std::string text;
    for (int fd : open) text += " " + std::to_string(fd);
    return text;
}

// One line at the end of the log, written at once so that engines side by side do not mix theirs.
void Log(const std::string &log, const std::string &line)
{
    if (log.empty()) return;
    std::ofstream(log, std::ios::app) << line + "\n" << std::flush;
}

int Colour(std::string text)
{
    for (char &ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (text == "b" || text == "black") return 0;
    if (text == "w" || text == "white") return 1;
    return -1;
}

}   // namespace

int main(int argc, char **argv)
{
    Engine e;
    // Seen before anything else is opened.
    const std::string descriptors = OpenDescriptors();
    std::string log, waitFor;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto number = [&] { return i + 1 < argc ? std::atoi(argv[++i]) : 0; };
        if (a == "last") e.last = true;
        else if (a == "strict-pass") e.strictPass = true;
        else if (a == "nopass") e.noPass = true;
        else if (a == "illegal-at") e.illegalAt = number();
        else if (a == "pass-at") e.passAt = number();
        else if (a == "die-at") e.dieAt = number();
        else if (a == "hang-at") e.hangAt = number();
        else if (a == "chatty") e.chatty = true;
        else if (a == "log" && i + 1 < argc) log = argv[++i];
        else if (a == "wait-for" && i + 1 < argc) waitFor = argv[++i];
        else if (a == "exit-at-start") {
            for (int k = 1; k <= 12; ++k) std::cerr << "fake: line " << k << " of 12 before it ends\n";
            return 4;
        }
    }
    const std::string pid = std::to_string(getpid());
    Log(log, "start " + pid + " fds" + descriptors);
    e.Clear();
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string command, colour, move;
        in >> command >> colour >> move;
        std::string answer;
        bool ok = true;
        const int c = Colour(colour);
        if (command == "quit") {
            std::cout << "=\n\n" << std::flush;
            return 0;
        } else if (command == "clear_board") {
            struct stat there;
            while (!waitFor.empty() && stat(waitFor.c_str(), &there) != 0) usleep(10000);
            waitFor.clear();
            e.Clear();
        } else if (command == "boardsize" || command == "komi" || command == "name") {
            answer = command == "name" ? "fake" : "";
        } else if (command == "play" && c >= 0) {
            const int s = bitboard::ParseSquare(move);
            if (move == "pass" || move == "PASS") {
                ok = !e.strictPass && c == e.toMove && e.Moves(c) == 0;
                if (ok) e.toMove = 1 - c;
            } else {
                ok = c == e.toMove && s >= 0 && (e.Moves(c) >> s & 1);
                if (ok) e.Place(c, s);
            }
            if (!ok) answer = "illegal move";
        } else if (command == "genmove" && c >= 0) {
            const int n = ++e.genmoves;
            if (e.chatty) std::cerr << "fake: genmove " << n << " of this game\n";
            if (n == e.dieAt) return 3;
            if (n == e.hangAt) {
                Log(log, "hang " + pid);
                pause();
            }
            const uint64_t moves = e.Moves(c);
            if (n == e.illegalAt) {
                answer = bitboard::SquareName(__builtin_ctzll(e.discs[0]));   // an occupied square
            } else if (n == e.passAt || (moves == 0 && !e.noPass)) {
                answer = "pass";
                if (moves == 0 && c == e.toMove) e.toMove = 1 - c;
            } else if (moves == 0) {
                answer = bitboard::SquareName(__builtin_ctzll(~(e.discs[0] | e.discs[1])));   // any empty square
            } else if (c != e.toMove) {
                ok = false;
                answer = "not your turn";
            } else {
                const int s = e.last ? 63 - __builtin_clzll(moves) : __builtin_ctzll(moves);
                e.Place(c, s);
                answer = bitboard::SquareName(s);
                for (char &ch : answer) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            }
        } else {
            ok = false;
            answer = "unknown command";
        }
        std::cout << (ok ? "= " : "? ") << answer << "\n\n" << std::flush;
    }
    return 0;
}
