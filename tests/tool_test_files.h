// What the tests of the tools share: a file read back whole.
#pragma once

#include <fstream>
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
