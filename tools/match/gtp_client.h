// A GTP engine run as a child process: its command line goes through
// /bin/sh in a folder of its own, commands go to its input, and each reply
// is read back with a time limit so that a hung engine cannot stop a match.
// Its standard error is kept, its last lines only, to show why it failed.
// An engine holds only its own three descriptors, none of another's pipes.
#pragma once

#include <sys/types.h>

#include <deque>
#include <string>
#include <vector>

struct GtpReply {
    enum Kind { OK, ERROR, FAILED } kind = FAILED;   // FAILED: died, hung or garbled
    std::string text;                                // the reply without "= " / "? "
};

// Ends every engine's wait at once, stops the engines and keeps new ones
// from starting, when the match is stopped; from any thread, not from a
// signal handler.
void StopEngines();
bool EnginesStopped();

class GtpClient {
public:
    GtpClient(std::string command, std::string dir);
    ~GtpClient();
    GtpClient(const GtpClient &) = delete;
    GtpClient &operator=(const GtpClient &) = delete;

    // Starts the engine if it is not running; false when it cannot start.
    bool Start();
    // Sends one command and waits up to `seconds` for its reply.
    GtpReply Ask(const std::string &command, int seconds);
    // Asks the engine to quit, then kills what is left of it.
    void Stop();
    bool Running() const { return pid_ > 0; }
    // The last lines (up to 10) the engine wrote on standard error since
    // they were last taken; they are forgotten.
    std::vector<std::string> TakeErrorLines();

private:
    void Kill();
    void ReadErrors();

    std::string command_;
    std::string dir_;
    pid_t pid_ = -1;
    int toEngine_ = -1;
    int fromEngine_ = -1;
    std::string pending_;   // read but not yet handed out
    int errorsFromEngine_ = -1;
    std::deque<std::string> errorLines_;
    std::string errorLine_;   // not yet ended
};
