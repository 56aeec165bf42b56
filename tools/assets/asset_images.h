// The game's pictures, one function each. Each returns the finished image;
// keyed images (for BMP) hold KEY_RGB wherever the game must not draw.
#pragma once
#include "image_codec.h"

KitImage DrawBackground();   // 640x400: board, coordinates, panel, take-back button
KitImage DrawMessageOff(const KitImage &background);
KitImage DrawStone(bool black);                    // 40x40, keyed
KitImage DrawStarStone(bool black);                // 40x40, alpha outside the disc
KitImage DrawCursor(const KitImage &background);   // keyed frame that fits a player plate
KitImage DrawRedoButton();
KitImage DrawDisabledButton();
KitImage DrawThinking();
KitImage DrawPass();

// Parts shared between the image files.
enum class ButtonLook { TakeBack, Redo, Disabled };
KitImage DrawBackdrop();                              // the background without its button
void DrawButton(KitImage &screen, ButtonLook look);   // button and its shadow, in screen pixels
KitImage DrawPlainSquare();                           // an empty square in the board's mean tone
void DrawDisc(KitImage &image, float cx, float cy, float radius, bool black);
