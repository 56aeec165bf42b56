// Where the game draws each picture on its 640 by 400 screen, and the
// regions of the background that the overlays must match.
#pragma once

constexpr int SCREEN_W = 640, SCREEN_H = 400;

constexpr int BOARD_X = 57, BOARD_Y = 51;   // top-left of square a1
constexpr int SQUARE = 40;                  // board squares, and stone images
constexpr int BOARD_SIZE = 8 * SQUARE;

constexpr int CURSOR_X = 410;                              // cursor over black's plate,
constexpr int CURSOR_BLACK_Y = 39, CURSOR_WHITE_Y = 147;   // or over white's
constexpr int CURSOR_W = 216, CURSOR_H = 92;
constexpr int PLATE_INSET = 4;   // plate edge inside the cursor's frame

constexpr int BUTTON_X = 414, BUTTON_Y = 251;   // face of the take-back button,
constexpr int BUTTON_W = 110, BUTTON_H = 39;    // exactly its click area
constexpr int REDO_X = 406, REDO_Y = 245, REDO_W = 126, REDO_H = 52;
constexpr int DISABLED_X = 402, DISABLED_Y = 242, DISABLED_W = 134, DISABLED_H = 57;

constexpr int MESSAGE_X = 401, MESSAGE_Y = 301;   // plain area under the text at (440, 320)
constexpr int MESSAGE_W = 230, MESSAGE_H = 52;

constexpr int THINKING_X = 151, THINKING_Y = 188;   // centred on the board
constexpr int THINKING_W = 132, THINKING_H = 46;
constexpr int PASS_X = 167, PASS_Y = 176;   // centred on the board
constexpr int PASS_W = 100, PASS_H = 70;
