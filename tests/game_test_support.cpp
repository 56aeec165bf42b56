// Shared helpers of the game's tests: board pictures, the fixture, the record
// read back as pictures, and a small independent Othello for whole games.
#include "game_test_support.h"

#include <random>

#include "board.h"
#include "game_state.h"
#include "human_turn.h"
#include "kit.h"
#include "move_history.h"
#include "opening_book.h"

// Black's f5 flipped e5, so row 5 reads d5 black, e5 black, f5 black.
const char *const AFTER_F5_BOARD =
    "........"
    "........"
    "........"
    "...ox..."
    "...xxx.."
    "........"
    "........"
    "........";

// Indexed by ImageRole; the start screen test expects the images to load in this order.
const char *const IMAGE_PATHS[ROLE_COUNT] = {
    "画像/オセロ背景.png", "画像/オセロ黒石.bmp",    "画像/オセロ白石.bmp", "画像/オセロ黒星.png",
    "画像/オセロ白星.png", "画像/afterpass.png",     "画像/AI思考中.png",   "画像/パス禁止.png",
    "画像/カーソル.bmp",   "画像/メッセージOFF.png", "画像/PASS.png",
};
// Expected after the images, in the start screen's load order.
const char *const SOUND_PATHS[3] = { "sound/seput.ogg", "sound/modosu.ogg", "sound/yarinaosu.ogg" };

// SetGameBoard keeps only these characters, so spaces and newlines in a picture are skipped.
static const std::string CELL_CHARS = "xoXO.";

// Any other character reads as empty, though SetGameBoard passes only characters from CELL_CHARS.
static int CellOfChar(char c)
{
    switch (c) {
    case 'x': return CELL_BLACK;
    case 'o': return CELL_WHITE;
    case 'X': return CELL_BLACK_STAR;
    case 'O': return CELL_WHITE_STAR;
    default: return CELL_EMPTY;
    }
}

// Unknown cell values show as '?', so a corrupt cell is visible in a failed comparison.
static char CharOfCell(int cell)
{
    switch (cell) {
    case CELL_BLACK: return 'x';
    case CELL_WHITE: return 'o';
    case CELL_BLACK_STAR: return 'X';
    case CELL_WHITE_STAR: return 'O';
    case CELL_EMPTY: return '.';
    default: return '?';
    }
}

// Rows of eight joined by newlines, so that a failed comparison shows a board.
static std::string JoinRows(const char cells[64])
{
    std::string text;
    for (int row = 0; row < 8; row++) {
        for (int column = 0; column < 8; column++) {
            // cells is stored column-major (column*8 + row), and the loops read it row by row;
            // e.g. row 3, column 4 (e4) is cells[35].
            text += cells[column * 8 + row];
        }
        text += '\n';
    }
    return text;
}

// The picture is read row-major; an ASSERT failure on a wrong cell count returns before gameBoard
// is touched.
void SetGameBoard(const std::string &picture)
{
    std::string chars;
    for (char c : picture) {
        if (CELL_CHARS.find(c) != std::string::npos) chars += c;
    }
    ASSERT_EQ(chars.size(), 64u) << "a board picture has 64 cells";
    for (int i = 0; i < 64; i++) {
        int row = i / 8, column = i % 8;
        // Turns picture order into board order, e.g. i = 12 gives row 1, column 4, so
        // gameBoard[33].
        gameBoard[column * 8 + row] = (int8_t)CellOfChar(chars[size_t(i)]);
    }
}

std::string GameBoardPicture()
{
    char cells[64];
    // Copied in storage order; JoinRows does the row-first transposition.
    for (int i = 0; i < 64; i++) cells[i] = CharOfCell(gameBoard[i]);
    return JoinRows(cells);
}

std::map<int, int> FakeHandleRoles()
{
    std::map<int, int> roles;
    // Matches the handles SetUp gives each image variable, so a record drawn in-process names its
    // roles.
    for (int role = 0; role < ROLE_COUNT; role++) roles[FAKE_IMAGE_HANDLE + role] = role;
    return roles;
}

std::map<int, int> LoadedHandleRoles(const std::vector<RecordEntry> &record)
{
    std::map<int, int> roles;
    for (const RecordEntry &e : record) {
        // Negative handles are skipped; a path matching no role adds nothing, and a reused handle
        // keeps the role of its last load.
        if (e.kind != RecordKind::LoadImage || e.handle < 0) continue;
        for (int role = 0; role < ROLE_COUNT; role++) {
            if (e.text == IMAGE_PATHS[role]) roles[e.handle] = role;
        }
    }
    return roles;
}

// Each Clear opens a picture on an empty board; entries before the first Clear are dropped, and
// End stops the scan so nothing after it counts.
std::vector<Picture> Pictures(const std::vector<RecordEntry> &record, const std::map<int, int> &roles)
{
    std::vector<Picture> pictures;
    char cells[64];
    for (const RecordEntry &e : record) {
        if (e.kind == RecordKind::End) break;   // nothing drawn after it reaches the screen
        if (e.kind == RecordKind::Clear) {
            // cells is reset per picture, so a board shows only the discs drawn since its own
            // Clear.
            pictures.emplace_back();
            pictures.back().startMs = e.timeMs;
            for (char &c : cells) c = '.';
            pictures.back().board = JoinRows(cells);
            continue;
        }
        if (pictures.empty()) continue;
        Picture &picture = pictures.back();
        picture.entries.push_back(e);
        // Every wait inside the picture adds up, e.g. 180 plus a 2000 pass wait gives 2180.
        if (e.kind == RecordKind::Wait) picture.waitMs += e.value;
        if (e.kind != RecordKind::Image) continue;
        auto found = roles.find(e.handle);
        // Handles absent from roles become -1 and fall to the default case.
        int role = found == roles.end() ? -1 : found->second;
        switch (role) {
        case ROLE_BLACK_STONE:
        case ROLE_WHITE_STONE:
        case ROLE_BLACK_STAR:
        case ROLE_WHITE_STAR: {
            // Discs are drawn at a square's top-left from the origin (57, 51) with 40-pixel
            // squares, e.g. (257, 211) gives column 5, row 4, f5.
            int column = (e.x - 57) / 40, row = (e.y - 51) / 40;
            bool onGrid =
                (e.x - 57) % 40 == 0 && (e.y - 51) % 40 == 0 && column >= 0 && column < 8 && row >= 0 && row < 8;
            if (!onGrid) {
                ADD_FAILURE() << "a disc drawn off the grid at " << e.x << "," << e.y;
                break;
            }
            // Relies on the four disc roles being consecutive in ImageRole, in the order black,
            // white, black star, white star.
            cells[column * 8 + row] = "xoXO"[role - ROLE_BLACK_STONE];
            // Rebuilt after each disc, so the picture keeps the board as it stood after its last
            // disc.
            picture.board = JoinRows(cells);
            break;
        }
        case ROLE_CURSOR: picture.cursorY = e.y; break;
        case ROLE_THINKING: picture.thinking = true; break;
        case ROLE_REDO_BUTTON:
        // Only the last overlay drawn in the picture is kept.
        case ROLE_TAKE_BACK_DISABLED: picture.buttonRole = role; break;
        case ROLE_PASS: picture.pass = true; break;
        default: break;
        }
    }
    return pictures;
}

std::vector<RecordEntry> EntriesOf(const std::vector<RecordEntry> &record, RecordKind kind)
{
    std::vector<RecordEntry> out;
    for (const RecordEntry &e : record) {
        if (e.kind == kind) out.push_back(e);
    }
    return out;
}

std::vector<RecordEntry> UntilEnd(const std::vector<RecordEntry> &record)
{
    std::vector<RecordEntry> out;
    for (const RecordEntry &e : record) {
        if (e.kind == RecordKind::End) break;
        out.push_back(e);
    }
    return out;
}

std::vector<int> WaitsOf(const std::vector<RecordEntry> &record)
{
    std::vector<int> waits;
    for (const RecordEntry &e : EntriesOf(record, RecordKind::Wait)) waits.push_back(e.value);
    return waits;
}

// Each line loses everything up to its first space, which drops the time; a line without a space
// is kept whole, and a final newline adds no empty line.
std::vector<std::string> RecordLines()
{
    std::vector<std::string> lines;
    std::string text = KitScriptFormatRecord();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        size_t space = line.find(' ');
        lines.push_back(space == std::string::npos ? line : line.substr(space + 1));
        start = end + 1;
    }
    return lines;
}

// Title and screen mode are set before InitialiseLibrary; the record is cleared last so a test
// sees only its own entries.
void GameTest::SetUp()
{
    KitScriptReset();
    SetWindowTitle("Torvane");
    SetScreenMode(640, 400, 32, 60);
    ASSERT_EQ(InitialiseLibrary(), 0);

    // Ordered as ImageRole, so FAKE_IMAGE_HANDLE + role lands in the variable of that role.
    int *images[ROLE_COUNT] = { &backgroundImage, &blackStoneImage, &whiteStoneImage, &blackStarImage,
                                &whiteStarImage,  &redoButtonImage, &thinkingImage,   &takeBackDisabledImage,
                                &cursorImage,     &messageOffImage, &passImage };
    for (int role = 0; role < ROLE_COUNT; role++) *images[role] = FAKE_IMAGE_HANDLE + role;
    putSound = FAKE_SOUND_HANDLE;
    takeBackSound = FAKE_SOUND_HANDLE + 1;
    redoSound = FAKE_SOUND_HANDLE + 2;

    sideToMove = SIDE_BLACK;
    moveCounter = 1;
    blackIsComputer = 0;
    whiteIsComputer = 0;
    showMoves = 1;
    takeBackActive = 0;
    lastSnapshotMove = 0;
    blackSnapshot = TakeBackSnapshot();
    whiteSnapshot = TakeBackSnapshot();
    redoSnapshot = TakeBackSnapshot();
    moveHistory = MoveHistory();
    bookSymmetry = SYMMETRY_UNSET;
    clickedCode = 0;
    // The usual start: d4 and e5 white, e4 and d5 black.
    SetGameBoard(
        "........"
        "........"
        "........"
        "...ox..."
        "...xo..."
        "........"
        "........"
        "........");
    KitScriptClearRecord();
}

void GameTest::AddClick(int ms, int x, int y)
{
    // The move comes first at the same time so the press lands at (x, y).
    KitScriptAddEvent(ms, ScriptEventType::MouseMove, x, y);
    KitScriptAddEvent(ms, ScriptEventType::MouseDown, MOUSE_BUTTON_LEFT);
    KitScriptAddEvent(ms + 5, ScriptEventType::MouseUp, MOUSE_BUTTON_LEFT);
}

std::vector<Picture> GameTest::RecordedPictures() { return Pictures(KitScriptRecord(), FakeHandleRoles()); }

// Top-left plus half a square, e.g. column 5 gives 57 + 200 + 20 = 277.
int SquareCentreX(int column) { return 57 + 40 * column + 20; }
int SquareCentreY(int row) { return 51 + 40 * row + 20; }

ReferenceBoard ReferenceStart()
{
    ReferenceBoard board;
    // Indexed [column][row]: d4 and e5 white, d5 and e4 black, the same start as SetUp's board.
    board.cell[3][3] = -1;
    board.cell[4][4] = -1;
    board.cell[3][4] = +1;
    board.cell[4][3] = +1;
    return board;
}

static const int STEPS[8][2] = { { -1, -1 }, { -1, 0 }, { -1, 1 }, { 0, -1 }, { 0, 1 }, { 1, -1 }, { 1, 0 }, { 1, 1 } };

// Counts the opponent run starting next to the square; the run counts only if the board's edge
// does not come before a disc of the mover's colour, e.g. an opponent run ending on empty or at
// the edge flips 0.
static int LineFlips(const ReferenceBoard &board, int column, int row, int colour, const int step[2])
{
    int count = 0;
    int c = column + step[0], r = row + step[1];
    while (c >= 0 && c < 8 && r >= 0 && r < 8 && board.cell[c][r] == -colour) {
        count++;
        c += step[0];
        r += step[1];
    }
    bool closed = c >= 0 && c < 8 && r >= 0 && r < 8 && board.cell[c][r] == colour;
    return closed ? count : 0;
}

int ReferenceFlips(const ReferenceBoard &board, int column, int row, int colour)
{
    // An occupied square flips nothing, whatever its lines hold.
    if (board.cell[column][row] != 0) return 0;
    int total = 0;
    for (const auto &step : STEPS) total += LineFlips(board, column, row, colour, step);
    return total;
}

int ReferenceLines(const ReferenceBoard &board, int column, int row, int colour)
{
    if (board.cell[column][row] != 0) return 0;
    int lines = 0;
    for (const auto &step : STEPS) lines += LineFlips(board, column, row, colour, step) > 0 ? 1 : 0;
    return lines;
}

// Legality is not checked; the eight rays from one square are disjoint, so flipping one direction
// never changes another's count.
void ReferencePlay(ReferenceBoard &board, int column, int row, int colour)
{
    for (const auto &step : STEPS) {
        int count = LineFlips(board, column, row, colour, step);
        for (int i = 1; i <= count; i++) board.cell[column + i * step[0]][row + i * step[1]] = colour;
    }
    board.cell[column][row] = colour;
}

std::string ReferencePicture(const ReferenceBoard &board)
{
    char cells[64];
    for (int column = 0; column < 8; column++) {
        for (int row = 0; row < 8; row++) {
            int v = board.cell[column][row];
            // Same column-major layout as gameBoard, so the result compares directly with
            // GameBoardPicture after Plain.
            cells[column * 8 + row] = v > 0 ? 'x' : v < 0 ? 'o' : '.';
        }
    }
    return JoinRows(cells);
}

static std::vector<int> LegalSquares(const ReferenceBoard &board, int colour)
{
    std::vector<int> squares;
    for (int square = 0; square < 64; square++) {
        // Squares are column*8 + row, taken in ascending order, so the random pick depends only on
        // the seed.
        if (ReferenceFlips(board, square / 8, square % 8, colour) > 0) squares.push_back(square);
    }
    return squares;
}

ReferenceGame ReferenceRandomGame(unsigned seed)
{
    std::mt19937 random(seed);
    ReferenceGame game;
    game.final = ReferenceStart();
    int colour = +1;
    for (;;) {
        std::vector<int> legal = LegalSquares(game.final, colour);
        // A side without a move passes only while the other side has one; when neither has a move
        // the game ends.
        if (legal.empty()) {
            if (LegalSquares(game.final, -colour).empty()) break;
            game.passes++;
            // The pass is marked on the move just played, and not counted as a move.
            game.passAfter.back() = 1;
            colour = -colour;
            continue;
        }
        int square = legal[random() % legal.size()];
        // Taken before the move, since ReferenceLines returns 0 once the square is occupied.
        game.lines.push_back(ReferenceLines(game.final, square / 8, square % 8, colour));
        ReferencePlay(game.final, square / 8, square % 8, colour);
        game.moves.push_back(square);
        game.passAfter.push_back(0);
        colour = -colour;
    }
    for (int square = 0; square < 64; square++) {
        int v = game.final.cell[square / 8][square % 8];
        (v > 0 ? game.black : v < 0 ? game.white : game.empty)++;
    }
    return game;
}
