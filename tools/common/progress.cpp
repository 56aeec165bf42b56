// Progress of long work, printed by a thread of its own so that a slow step
// still shows the clock move.
#include "progress.h"

#include <unistd.h>

#include <cstdio>
#include <utility>

namespace {

// Tick waits this long before its first Show, so work that ends sooner prints nothing.
constexpr auto QUIET_START = std::chrono::seconds(2);

}   // namespace

// Only a terminal gets the carriage return and erase-to-end-of-line; a file or pipe would keep
// these bytes as text.
const char *ProgressLineClearer() { return isatty(STDERR_FILENO) == 1 ? "\r\033[K" : ""; }

std::string FormatDuration(int64_t seconds)
{
    char text[32];
    // Hours appear only from 3600 seconds on: 3725 gives "1:02:05" and 125 gives "2:05". Below an
    // hour the minutes are not wrapped.
    if (seconds >= 3600) {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                      static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                      static_cast<long long>(seconds % 60));
    }
    return text;
}

Progress::Progress(std::string what, int64_t total)
    : what_(std::move(what)), total_(total), terminal_(isatty(STDERR_FILENO) == 1),
      start_(std::chrono::steady_clock::now())
{
    // The thread is started in the body, after every member it reads has been initialised.
    ticker_ = std::thread([this] { Tick(); });
}

Progress::~Progress() { Stop(); }

void Progress::Add(int64_t count)
{
    std::lock_guard<std::mutex> lock(mutex_);
    done_ += count;
}

void Progress::Finish() { End(true); }

void Progress::Stop() { End(false); }

void Progress::End(bool done)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // finished_ lets End run only once, so Finish followed by the destructor's Stop returns
        // here.
        if (finished_) return;
        finished_ = true;
    }
    wake_.notify_all();
    // The lock is released before the join, since Tick holds it while it waits. The join comes
    // before the last line, so the ticker cannot print after it.
    ticker_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    // Nothing was shown when the work ended within QUIET_START, so nothing is printed now either.
    if (!shown_) return;
    if (done) {
        Show(true);
    } else if (terminal_) {
        std::fputs("\n", stderr);   // the message that follows gets a line of its own
    }
}

void Progress::Tick()
{
    const auto every = terminal_ ? std::chrono::seconds(1) : std::chrono::seconds(10);
    std::unique_lock<std::mutex> lock(mutex_);
    // The waits are on the condition variable rather than a sleep, so End's notify wakes the
    // thread at once; wait_for returns true once finished_ is set.
    if (wake_.wait_for(lock, QUIET_START, [this] { return finished_; })) return;
    for (;;) {
        Show(false);
        if (wake_.wait_for(lock, every, [this] { return finished_; })) return;
    }
}

// Called with the mutex held.
void Progress::Show(bool last)
{
    const int64_t elapsed =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start_).count();
    std::string line = what_ + " " + std::to_string(done_) + " of " + std::to_string(total_) + ", " +
                       FormatDuration(elapsed) + " so far";
    if (last) {
        line += ", done";
    } else if (done_ > 0 && done_ < total_) {
        // The time so far is scaled by the share still to do: 30 seconds for 100 of 400 gives 30 *
        // 300 / 100 = 90 seconds, "1:30".
        line += ", about " + FormatDuration(elapsed * (total_ - done_) / done_) + " left";
    }
    if (terminal_) {
        // The carriage return and the erase clear whatever is left of a longer earlier line.
        std::fprintf(stderr, "\r%s\033[K%s", line.c_str(), last ? "\n" : "");
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    std::fflush(stderr);
    shown_ = true;
}
