// What the tests of the tools share: a file read back whole, and standard
// error without the progress lines.
#pragma once

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

// The whole file; "" when it cannot be read.
inline std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Standard error without the progress lines of work that ran long (a slow
// or busy machine), which fall wherever the clock puts them and are no message.
inline std::string WithoutProgress(const std::string &text)
{
    static const std::regex PROGRESS("[^\n]* [0-9]+ of [0-9]+, [0-9:]+ so far[^\n]*\n");
    return std::regex_replace(text, PROGRESS, "");
}
