// Words for the shell commands that tests build: a path may hold any
// character a user can clone into, an apostrophe included.
#pragma once
#include <string>

// The word in single quotes, each of its own apostrophes closed, escaped
// and reopened, so that sh reads it back as it stands.
inline std::string ShellQuote(const std::string &word)
{
    std::string quoted = "'";
    for (char c : word) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}
