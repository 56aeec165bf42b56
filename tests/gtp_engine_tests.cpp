// The GTP engine run as a program: its replies to the protocol's commands,
// its moves checked against the bitboard rules over whole games, and the
// book and weight files of the folder it starts in.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "command_limit.h"
#include "gtp_client.h"
#include "othello_bitboard.h"
#include "shell_quote.h"

namespace {

const int SECONDS = 120;

// A folder holding the book and the weight file as given (none where null).
std::string RunFolder(const std::string &name, const char *book, const char *weights)
{
    const std::string dir = std::string(GTP_ENGINE_RUNS) + "/" + name;
    EXPECT_EQ(SystemWithin("rm -rf " + ShellQuote(dir) + " && mkdir -p " + ShellQuote(dir)), 0);
    if (book) std::ofstream(dir + "/josekiconvert.dat", std::ios::binary) << book;
    if (weights) std::ofstream(dir + "/hyoka.dat", std::ios::binary) << weights;
    return dir;
}

struct Engine {
    GtpClient client;
    explicit Engine(const std::string &dir) : client(ShellQuote(GTP_ENGINE) + " --seed 7", dir)
    {
        EXPECT_TRUE(client.Start());
    }
    GtpReply Ask(const std::string &command) { return client.Ask(command, SECONDS); }
    // The reply text of a command that must succeed.
    std::string Ok(const std::string &command)
    {
        const GtpReply r = Ask(command);
        EXPECT_EQ(r.kind, GtpReply::OK) << command << ": " << r.text;
        return r.text;
    }
    // A genmove answer in lower case, as the bitboard names squares.
    std::string GenMove(int colour)
    {
        std::string answer = Ok(colour == 0 ? "genmove b" : "genmove w");
        for (char &ch : answer) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return answer;
    }
};

// Tells the engine a run of moves ("f5d6...") for whichever side is to
// move, and plays them on p; false at the first move the rules refuse.
bool TellMoves(Engine &e, const std::string &moves, bitboard::Position &p)
{
    std::vector<int> squares;
    if (!bitboard::ParseMoves(moves, squares)) return false;
    for (int square : squares) {
        e.Ok(std::string(p.blackToMove ? "play b " : "play w ") + bitboard::SquareName(square));
        if (!bitboard::Play(p, square)) return false;
    }
    return true;
}

bool IsError(const GtpReply &r) { return r.kind == GtpReply::ERROR; }

// The board as the engine's showboard writes it, row 1 first.
std::string BoardText(const bitboard::Position &p)
{
    std::string text;
    for (int s = 0; s < 64; ++s) {
        text += bitboard::BlackDiscs(p) >> s & 1 ? 'X' : bitboard::WhiteDiscs(p) >> s & 1 ? 'O' : '.';
        if (s % 8 == 7) text += '\n';
    }
    return text;
}

// The position on a showboard reply: its eight rows.
std::string Rows(const std::string &showboard)
{
    std::istringstream in(showboard);
    std::string rows, line;
    while (std::getline(in, line) && rows.size() < 72)
        if (line.size() == 8) rows += line + "\n";
    return rows;
}

TEST(GtpEngine, AnswersTheProtocolsCommands)
{
    Engine e(RunFolder("protocol", "", ""));
    EXPECT_EQ(e.Ok("protocol_version"), "2");
    EXPECT_EQ(e.Ok("name"), "Torvane");
    EXPECT_FALSE(e.Ok("version").empty());
    const std::string commands = e.Ok("list_commands");
    for (const char *c : { "protocol_version", "name", "version", "known_command", "list_commands", "boardsize",
                           "clear_board", "komi", "play", "genmove", "quit" }) {
        EXPECT_NE(("\n" + commands + "\n").find(std::string("\n") + c + "\n"), std::string::npos) << c;
        EXPECT_EQ(e.Ok(std::string("known_command ") + c), "true");
    }
    EXPECT_EQ(e.Ok("known_command undo"), "false");
    EXPECT_TRUE(IsError(e.Ask("undo")));
    e.Ok("boardsize 8");
    EXPECT_TRUE(IsError(e.Ask("boardsize 9")));
    e.Ok("komi 0.5");
    EXPECT_TRUE(IsError(e.Ask("komi x")));
    e.Ok("clear_board");
    // A command with an id is answered with it.
    EXPECT_EQ(e.Ask("17 name").text, "Torvane");
    e.Ok("quit");
}

TEST(GtpEngine, AToldMoveIsCheckedAndARefusedOneChangesNothing)
{
    Engine e(RunFolder("play", "", ""));
    const std::string start = e.Ok("showboard");
    struct Case {
        const char *command;
        bool ok;
    } cases[] = {
        { "play w f5", false },                              // not white's turn
        { "play b f4", false },                              // flips nothing
        { "play b e4", false },                              // occupied
        { "play b pass", false },                            // black has a move
        { "play b i9", false },                              // no square
        { "play x f5", false },                              // no colour
        { "play b", false },                                 // no move
        { "play BLACK F5", true }, { "play b d6", false },   // now white's turn
        { "play White d6", true }, { "play B c3", true },
    };
    bitboard::Position p = bitboard::StartPosition();
    std::string before = start;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        const GtpReply r = e.Ask(c.command);
        EXPECT_EQ(r.kind, c.ok ? GtpReply::OK : GtpReply::ERROR) << r.text;
        const std::string after = e.Ok("showboard");
        if (c.ok) {
            const std::string move = c.command + std::string(c.command).rfind(' ') + 1;
            ASSERT_TRUE(bitboard::Play(p, bitboard::ParseSquare(move)));
        } else {
            EXPECT_EQ(after, before) << "a refused move leaves board, side and counter";
        }
        EXPECT_EQ(Rows(after), BoardText(p));
        before = after;
    }
    EXPECT_NE(before.find("white to move, move 4"), std::string::npos) << before;
    e.Ok("clear_board");
    EXPECT_EQ(e.Ok("showboard"), start);
}

// Plays the engine's genmove answers through the rules; passes where the
// rules allow none are faults, and so is a pass where a move exists.
void CheckGenmove(bitboard::Position &p, int colour, const std::string &answer)
{
    const bool toMove = p.blackToMove == (colour == 0);
    const uint64_t moves = toMove ? bitboard::LegalMoves(p.own, p.opp) : bitboard::LegalMoves(p.opp, p.own);
    if (answer == "pass") {
        EXPECT_EQ(moves, 0u) << "a pass with a move to play";
        if (toMove && !bitboard::IsOver(p)) bitboard::Pass(p);
        return;
    }
    ASSERT_TRUE(toMove) << "a move out of turn: " << answer;
    ASSERT_TRUE(bitboard::Play(p, bitboard::ParseSquare(answer))) << "illegal: " << answer;
    // The engine passes on its own for a side without a move.
    if (!bitboard::IsOver(p) && bitboard::LegalMoves(p.own, p.opp) == 0) bitboard::Pass(p);
}

TEST(GtpEngine, AGameAgainstItselfKeepsToTheRules)
{
    Engine e(RunFolder("self", "", ""));
    bitboard::Position p = bitboard::StartPosition();
    std::string record;
    for (int i = 0; i < 200 && !bitboard::IsOver(p); ++i) {
        const int colour = i % 2;
        const std::string answer = e.GenMove(colour);
        ASSERT_NO_FATAL_FAILURE(CheckGenmove(p, colour, answer));
        record += answer + " ";
    }
    EXPECT_TRUE(bitboard::IsOver(p)) << record;
    const std::string board = e.Ok("showboard");
    EXPECT_EQ(Rows(board), BoardText(p));
    EXPECT_NE(board.find("game over"), std::string::npos);
    EXPECT_EQ(e.GenMove(0), "pass");
    EXPECT_EQ(e.GenMove(1), "pass");
}

TEST(GtpEngine, PlaysEitherSideAgainstToldMovesToTheEnd)
{
    Engine e(RunFolder("told", "", ""));
    int passesTold = 0;
    for (int engineColour : { 0, 1 }) {
        SCOPED_TRACE(engineColour == 0 ? "engine black" : "engine white");
        e.Ok("clear_board");
        bitboard::Position p = bitboard::StartPosition();
        while (!bitboard::IsOver(p)) {
            const int colour = p.blackToMove ? 0 : 1;
            const uint64_t moves = bitboard::LegalMoves(p.own, p.opp);
            if (colour == engineColour) {
                ASSERT_NE(moves, 0u);
                const std::string answer = e.GenMove(colour);
                ASSERT_TRUE(bitboard::Play(p, bitboard::ParseSquare(answer))) << answer;
            } else if (moves == 0) {
                // Told as some referees do; the engine has passed already and takes it.
                e.Ok(colour == 0 ? "play b pass" : "play w pass");
                ++passesTold;
                bitboard::Pass(p);
            } else {
                // The opponent plays its last legal square.
                const int s = 63 - __builtin_clzll(moves);
                e.Ok(std::string(colour == 0 ? "play b " : "play w ") + bitboard::SquareName(s));
                bitboard::Play(p, s);
            }
            if (!bitboard::IsOver(p) && bitboard::LegalMoves(p.own, p.opp) == 0 &&
                (p.blackToMove ? 0 : 1) == engineColour) {
                EXPECT_EQ(e.GenMove(engineColour), "pass");
                bitboard::Pass(p);
            }
        }
        EXPECT_EQ(Rows(e.Ok("showboard")), BoardText(p));
    }
    EXPECT_GT(passesTold, 0) << "the games must hold a pass to show it";
}

TEST(GtpEngine, PassesOnItsOwnForASideWithoutAMove)
{
    // After these moves black has no square and white has.
    const std::string moves = "f5f6f7g7d3f8h8h6";
    Engine e(RunFolder("pass", "", ""));
    bitboard::Position p = bitboard::StartPosition();
    ASSERT_TRUE(TellMoves(e, moves, p));
    ASSERT_EQ(bitboard::LegalMoves(p.own, p.opp), 0u);
    ASSERT_FALSE(bitboard::IsOver(p));
    EXPECT_NE(e.Ok("showboard").find("white to move, move 9"), std::string::npos) << "a pass keeps the counter";
    EXPECT_EQ(e.GenMove(0), "pass");
    EXPECT_EQ(e.Ok("play b pass"), "");
    EXPECT_TRUE(IsError(e.Ask("play w pass"))) << "white has a move";
    bitboard::Pass(p);
    const std::string answer = e.GenMove(1);
    EXPECT_TRUE(bitboard::Play(p, bitboard::ParseSquare(answer))) << answer;
    EXPECT_EQ(Rows(e.Ok("showboard")), BoardText(p));
}

// A game in which the search before the last one ends on a pass of its
// leaf level, and the last one's first root move leaves black without a
// move: nothing of the earlier search may reach the later one. After C8
// black cannot move and the discs stand 25-25, but the game goes on and C8
// wins; a search that takes black's pass there for the game's end scores
// it a draw and plays C6.
TEST(GtpEngine, ASearchDependsOnNothingTheSearchBeforeItLeft)
{
    const std::string moves = "f5f6d3c3f7f4b2c4f3a1b3g7e6f8b1c1g8g4h4h8g6a3h7e3e2h6c2d1a2d6d7b4h5d2a4f2g5a5e1e7d8g3e8";
    Engine e(RunFolder("sequence", "", ""));
    bitboard::Position p = bitboard::StartPosition();
    ASSERT_TRUE(TellMoves(e, moves, p));
    EXPECT_EQ(e.GenMove(1), "f1");
    e.Ok("play b g2");
    EXPECT_EQ(e.GenMove(1), "c8");
}

TEST(GtpEngine, AnswersFromTheBookOfItsFolderUnderEachGamesSymmetry)
{
    // One record: after f5, d6.
    Engine e(RunFolder("book", "46 65 0 0 0 0 0\r\n", ""));
    struct Case {
        const char *first;
        const char *reply;
    } cases[] = { { "f5", "D6" }, { "e6", "F4" }, { "d3", "C5" }, { "c4", "E3" } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.first);
        // A new game chooses its symmetry anew, as a new run of the game does.
        e.Ok("clear_board");
        e.Ok(std::string("play b ") + c.first);
        EXPECT_EQ(e.Ok("genmove w"), c.reply);
    }
}

TEST(GtpEngine, EndsWithStatusOneOnAMissingOrBadDataFile)
{
    struct Case {
        const char *name;
        const char *book;
        const char *weights;
    } cases[] = { { "no_book", nullptr, "" }, { "no_weights", "", nullptr }, { "bad_weights", "", "5 10 -1\n" } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = RunFolder(c.name, c.book, c.weights);
        const std::string command =
            "cd " + ShellQuote(dir) + " && echo name | " + ShellQuote(GTP_ENGINE) + " > out.txt 2> err.txt";
        const int result = SystemWithin(command, SECONDS);
        EXPECT_EQ(WIFEXITED(result) ? WEXITSTATUS(result) : -1, 1);
        std::ifstream out(dir + "/out.txt");
        std::string text((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, "") << "no GTP reply from an engine that could not start";
    }
}

}   // namespace
