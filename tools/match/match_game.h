// One game between two GTP engines, refereed by the tools' own rules: the
// first engine to break a rule, fail to answer or reject a legal move
// forfeits the game.
#pragma once

#include <string>
#include <vector>

#include "gtp_client.h"
#include "match_openings.h"

struct GameResult {
    std::vector<int> moves;    // the squares played, passes left out
    int blackMinusWhite = 0;   // final discs; a forfeit counts as 64 to the other side
    int forfeitBy = -1;        // -1 none, 0 black, 1 white
    std::string reason;        // why the forfeit
};

// Plays a game from the opening; `black` and `white` are started engines.
GameResult PlayMatchGame(GtpClient &black, GtpClient &white, const Opening &opening, int moveSeconds);
