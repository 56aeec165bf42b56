// Writes every image and sound of the game into a run folder.
#pragma once
#include <string>

// Creates "<runFolder>/画像" and "<runFolder>/sound" and fills them; on failure
// returns false and names the file that could not be written in error.
bool WriteAllAssets(const std::string &runFolder, std::string &error);
