// Long work says how far it has got on standard error: done of total, the
// time so far and an estimate of the time left. On a terminal one line
// rewrites itself every second; otherwise a line is written every 10
// seconds. Work that ends within two seconds says nothing.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

class Progress {
public:
    // what names the work and its unit, e.g. "labelling: positions".
    Progress(std::string what, int64_t total);
    ~Progress();   // as Stop, unless finished
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;

    void Add(int64_t count = 1);   // from any thread
    // The last line, once the work is done.
    void Finish();
    // Ends the line without calling the work done, when it failed.
    void Stop();

private:
    void End(bool done);
    void Tick();
    void Show(bool last);

    std::string what_;
    int64_t total_;
    int64_t done_ = 0;
    bool shown_ = false;
    bool finished_ = false;
    bool terminal_;
    std::chrono::steady_clock::time_point start_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread ticker_;
};

// What to write on standard error before a line of one's own, so that it
// does not run into a progress line rewriting itself on a terminal: there
// "\r\033[K", which clears it (it is drawn again at its next tick), else "".
const char *ProgressLineClearer();

// "1:02:03" or "2:03".
std::string FormatDuration(int64_t seconds);
