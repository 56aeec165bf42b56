// The game's data files loaded for a tool that runs the game's own code.
#pragma once

// Reads josekiconvert.dat (withBook) and hyoka.dat from the working
// directory as the game does. A file the game cannot use ends the tool with
// status 1, its error screen's text on standard error, where no screen
// shows it.
void LoadGameDataFiles(bool withBook);
