// The referee's side of a game: every move is checked against the bitboard
// rules before the other engine hears of it.
#include "match_game.h"

#include <cctype>

#include "othello_bitboard.h"

namespace {

// Indexed by side, 0 black and 1 white, to give the colour word of the GTP play and genmove
// commands.
const char *COLOUR[2] = { "B", "W" };

// Lower-cases a copy, so that replies such as "PASS", "Resign" or "D3" compare equal to the words
// tested in Turn.
std::string Lower(std::string text)
{
    for (char &c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// One game's state: engine[0] plays black and engine[1] white. Position follows every move the
// referee accepts, and result is filled in by Forfeit or, after the game, by PlayMatchGame.
struct Referee {
    GtpClient *engine[2] = { nullptr, nullptr };
    int seconds = 0;
    bitboard::Position position = bitboard::StartPosition();
    GameResult result;

    int ToMove() const { return position.blackToMove ? 0 : 1; }

    // Records the side and its reason, and scores the game as a full board for the other side (a
    // white forfeit gives blackMinusWhite 64). It returns false so that every caller can return it
    // at once and end the game.
    bool Forfeit(int side, const std::string &why)
    {
        result.forfeitBy = side;
        result.reason = why;
        result.blackMinusWhite = side == 0 ? -64 : 64;
        return false;
    }

    // Tells an engine of a move; a pass may be answered with an error, since
    // some engines pass on their own and take no "pass" command.
    bool Tell(int side, int mover, int square)
    {
        const std::string move = square < 0 ? "pass" : bitboard::SquareName(square);
        const GtpReply reply = engine[side]->Ask(std::string("play ") + COLOUR[mover] + " " + move, seconds);
        if (reply.kind == GtpReply::OK || (reply.kind == GtpReply::ERROR && square < 0)) return true;
        return Forfeit(side, reply.kind == GtpReply::FAILED ? "no answer to play " + move
                                                            : "rejected the legal move " + move + ": " + reply.text);
    }

    // The mover is read before the position changes, since Play and Pass flip blackToMove. Passes
    // update the position but stay out of result.moves. Only the other engine is told, because the
    // mover chose the move itself.
    bool Apply(int square)
    {
        const int mover = ToMove();
        if (square < 0) {
            bitboard::Pass(position);
        } else {
            bitboard::Play(position, square);
            result.moves.push_back(square);
        }
        return Tell(1 - mover, mover, square);
    }

    bool Setup(int side)
    {
        const GtpReply reply = engine[side]->Ask("clear_board", seconds);
        if (reply.kind == GtpReply::OK) return true;
        return Forfeit(side, "clear_board failed");
    }

    // Both engines are told each opening move, since neither chose it; black is told first, and a
    // failure skips white's turn and the remaining moves.
    bool Opening(const ::Opening &opening)
    {
        for (int square : opening) {
            const int mover = ToMove();
            bitboard::Play(position, square);
            result.moves.push_back(square);
            if (!Tell(0, mover, square) || !Tell(1, mover, square)) return false;
        }
        return true;
    }

    // The legal set is taken before asking, so both a pass and a square are judged against the
    // position the engine was asked about. A pass counts only when legal is zero.
    bool Turn()
    {
        const int side = ToMove();
        const uint64_t legal = bitboard::LegalMoves(position.own, position.opp);
        const GtpReply reply = engine[side]->Ask(std::string("genmove ") + COLOUR[side], seconds);
        if (reply.kind != GtpReply::OK)
            return Forfeit(side,
                           reply.kind == GtpReply::FAILED ? "no answer to genmove" : "genmove error: " + reply.text);
        const std::string move = Lower(reply.text);
        if (move == "pass") {
            if (legal) return Forfeit(side, "passed with a move to play");
            return Apply(-1);
        }
        if (move == "resign") return Forfeit(side, "resigned");
        const int square = bitboard::ParseSquare(move);
        // Tests the square's bit in legal: "d3" parses to 19, so bit 19 must be set.
        if (square < 0 || !(legal >> square & 1))
            return Forfeit(side, legal ? "illegal move " + reply.text : "played " + reply.text + " where it must pass");
        return Apply(square);
    }
};

}   // namespace

// Ends early with a forfeit result if either setup or the opening fails. Otherwise it plays turns
// until neither side can move and scores by discs, e.g. 40 black and 24 white give 16.
GameResult PlayMatchGame(GtpClient &black, GtpClient &white, const ::Opening &opening, int moveSeconds)
{
    Referee r;
    r.engine[0] = &black;
    r.engine[1] = &white;
    r.seconds = moveSeconds;
    if (!r.Setup(0) || !r.Setup(1) || !r.Opening(opening)) return r.result;
    while (!bitboard::IsOver(r.position)) {
        if (!r.Turn()) return r.result;
    }
    r.result.blackMinusWhite =
        __builtin_popcountll(bitboard::BlackDiscs(r.position)) - __builtin_popcountll(bitboard::WhiteDiscs(r.position));
    return r.result;
}
