// Shared helpers of the game's tests: boards written as pictures, a fresh
// scripted kit with the game state reset, and the record read back as the
// pictures the player saw.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "kit_script.h"

// Boards as text: row 1 first, columns a..h left to right, blanks ignored.
// '.' empty, 'x' black, 'o' white, 'X' black star, 'O' white star.
void SetGameBoard(const std::string &picture);
// Black has played f5 from the start.
extern const char *const AFTER_F5_BOARD;
std::string GameBoardPicture();

// Image roles, in the order the start screen loads them.
enum ImageRole {
    ROLE_BACKGROUND,
    ROLE_BLACK_STONE,
    ROLE_WHITE_STONE,
    ROLE_BLACK_STAR,
    ROLE_WHITE_STAR,
    ROLE_REDO_BUTTON,
    ROLE_THINKING,
    ROLE_TAKE_BACK_DISABLED,
    ROLE_CURSOR,
    ROLE_MESSAGE_OFF,
    ROLE_PASS,
    ROLE_COUNT
};
extern const char *const IMAGE_PATHS[ROLE_COUNT];
extern const char *const SOUND_PATHS[3];

// Handles as the in-process fixture sets them, so the record names each image.
constexpr int FAKE_IMAGE_HANDLE = 1000;   // + ImageRole
constexpr int FAKE_SOUND_HANDLE = 2000;   // put, take-back, redo

// Which role each handle has: the fake handles, or the load entries of a record.
std::map<int, int> FakeHandleRoles();
std::map<int, int> LoadedHandleRoles(const std::vector<RecordEntry> &record);

// One picture: what was drawn from a clear until the next clear; pictures
// end where the kit was ended.
struct Picture {
    int startMs = 0;
    std::vector<RecordEntry> entries;   // everything recorded after the clear
    int waitMs = 0;                     // the sum of its waits
    std::string board;                  // the discs drawn, as a board picture
    int cursorY = -1;                   // -1 when no cursor was drawn
    bool thinking = false;
    int buttonRole = -1;   // the overlay over the button, or -1
    bool pass = false;
};
std::vector<Picture> Pictures(const std::vector<RecordEntry> &record, const std::map<int, int> &roles);

std::vector<RecordEntry> EntriesOf(const std::vector<RecordEntry> &record, RecordKind kind);
// The record up to where the kit was ended.
std::vector<RecordEntry> UntilEnd(const std::vector<RecordEntry> &record);
std::vector<int> WaitsOf(const std::vector<RecordEntry> &record);
// The in-process record in its file form, a line per entry, times dropped.
std::vector<std::string> RecordLines();

// A fresh initialised scripted kit; the game state as at a new game with
// fake asset handles; the record emptied.
class GameTest : public ::testing::Test {
public:
    // Adds a left click at (x, y): pressed at ms, released 5 ms later.
    static void AddClick(int ms, int x, int y);
    static std::vector<Picture> RecordedPictures();

protected:
    void SetUp() override;
};

// The centre of square (column, row), both 0..7, in client pixels.
int SquareCentreX(int column);
int SquareCentreY(int row);

// An independent Othello reference for generating games: cell[column][row]
// with +1 black, -1 white, 0 empty.
struct ReferenceBoard {
    int cell[8][8] = {};
};
ReferenceBoard ReferenceStart();
int ReferenceFlips(const ReferenceBoard &board, int column, int row, int colour);   // discs flipped
int ReferenceLines(const ReferenceBoard &board, int column, int row, int colour);   // lines that flip
void ReferencePlay(ReferenceBoard &board, int column, int row, int colour);
std::string ReferencePicture(const ReferenceBoard &board);

// A whole game played by both sides at random among the legal squares.
struct ReferenceGame {
    std::vector<int> moves;       // column*8 + row, in order
    std::vector<int> lines;       // how many lines each move flips
    std::vector<int> passAfter;   // 1 when the other side must pass after the move
    int passes = 0;
    ReferenceBoard final;
    int black = 0, white = 0, empty = 0;
};
ReferenceGame ReferenceRandomGame(unsigned seed);
