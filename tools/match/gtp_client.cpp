// The engine runs in a process group of its own, so that killing it also
// ends whatever its shell started.
#include "gtp_client.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>

#include "output_file.h"

namespace {

const size_t KEPT_ERROR_LINES = 10;
const size_t LONGEST_ERROR_LINE = 300;

// Drops carriage returns and comments; GTP allows both in replies.
std::string CleanLine(std::string line)
{
    std::string out;
    for (char c : line) {
        if (c == '#') break;
        if (c != '\r') out += c == '\t' ? ' ' : c;
    }
    return out;
}

// A pipe closed at exec, so that no engine started meanwhile in another
// thread holds it. Its ends lie above standard error: the child's dup2 onto
// 0, 1 and 2 then always copies, which clears the flag.
bool MakePipe(int (&ends)[2])
{
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    for (int &end : ends) {
        if (end > STDERR_FILENO) continue;
        const int moved = fcntl(end, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        close(end);
        end = moved;
    }
    if (ends[0] >= 0 && ends[1] >= 0) return true;
    for (int end : ends) {
        if (end >= 0) close(end);
    }
    return false;
}

std::atomic<bool> stopped{ false };
// Readable once the engines are stopped, so that every wait for an engine ends at once.
int stopPipe[2] = { -1, -1 };
std::once_flag stopPipeMade;

int StopDescriptor()
{
    std::call_once(stopPipeMade, [] {
        if (!MakePipe(stopPipe)) stopPipe[0] = stopPipe[1] = -1;
    });
    return stopPipe[0];
}

}   // namespace

void StopEngines()
{
    stopped = true;
    if (StopDescriptor() >= 0) WriteAll(stopPipe[1], "x");
}

bool EnginesStopped() { return stopped; }

GtpClient::GtpClient(std::string command, std::string dir) : command_(std::move(command)), dir_(std::move(dir)) {}

GtpClient::~GtpClient() { Stop(); }

bool GtpClient::Start()
{
    if (pid_ > 0) return true;
    errorLines_.clear();
    errorLine_.clear();
    if (stopped || StopDescriptor() < 0) return false;
    // Said here, since the child after the fork may only exec or end.
    if (!dir_.empty() && access(dir_.c_str(), X_OK) != 0) {
        errorLines_.push_back("cannot enter " + dir_ + ": " + std::strerror(errno));
        return false;
    }
    int in[2], out[2], err[2];
    if (!MakePipe(in)) return false;
    if (!MakePipe(out)) {
        close(in[0]);
        close(in[1]);
        return false;
    }
    if (!MakePipe(err)) {
        for (int fd : { in[0], in[1], out[0], out[1] }) close(fd);
        return false;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        for (int fd : { in[0], in[1], out[0], out[1], err[0], err[1] }) close(fd);
        return false;
    }
    if (pid == 0) {
        // The signals the referee waits for in a thread of its own are the engine's again.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        setpgid(0, 0);
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        // Whatever the referee itself was handed is not the engine's either.
        close_range(3, ~0U, 0);
        if (!dir_.empty() && chdir(dir_.c_str()) != 0) _exit(127);
        execl("/bin/sh", "sh", "-c", command_.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    setpgid(pid, pid);
    close(in[0]);
    close(out[1]);
    close(err[1]);
    // Read whenever something is there, never waited for.
    fcntl(err[0], F_SETFL, fcntl(err[0], F_GETFL) | O_NONBLOCK);
    pid_ = pid;
    toEngine_ = in[1];
    fromEngine_ = out[0];
    errorsFromEngine_ = err[0];
    pending_.clear();
    return true;
}

void GtpClient::ReadErrors()
{
    while (errorsFromEngine_ >= 0) {
        char buffer[4096];
        const ssize_t n = read(errorsFromEngine_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n <= 0) {
            close(errorsFromEngine_);
            errorsFromEngine_ = -1;
            return;
        }
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] != '\n') {
                if (errorLine_.size() < LONGEST_ERROR_LINE && buffer[i] != '\r') errorLine_ += buffer[i];
                continue;
            }
            errorLines_.push_back(errorLine_);
            errorLine_.clear();
            if (errorLines_.size() > KEPT_ERROR_LINES) errorLines_.pop_front();
        }
    }
}

std::vector<std::string> GtpClient::TakeErrorLines()
{
    ReadErrors();
    std::vector<std::string> lines(errorLines_.begin(), errorLines_.end());
    if (!errorLine_.empty()) lines.push_back(errorLine_);
    if (lines.size() > KEPT_ERROR_LINES) lines.erase(lines.begin());
    errorLines_.clear();
    errorLine_.clear();
    return lines;
}

GtpReply GtpClient::Ask(const std::string &command, int seconds)
{
    GtpReply reply;
    if (pid_ <= 0 || !WriteAll(toEngine_, command + "\n")) {
        Kill();
        return reply;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // A reply is "=" or "?" with text, ended by an empty line; lines before
    // the status sign (an engine's chatter) are skipped.
    std::string body;
    bool started = false;
    for (;;) {
        const size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            std::string line = CleanLine(pending_.substr(0, end));
            pending_.erase(0, end + 1);
            if (!started) {
                size_t first = line.find_first_not_of(' ');
                if (first == std::string::npos) continue;
                line.erase(0, first);
                if (line[0] != '=' && line[0] != '?') continue;
                started = true;
                reply.kind = line[0] == '=' ? GtpReply::OK : GtpReply::ERROR;
                size_t text = 1;
                while (text < line.size() && std::isdigit(static_cast<unsigned char>(line[text]))) ++text;   // an id
                body = line.substr(text);
                continue;
            }
            if (line.find_first_not_of(' ') == std::string::npos) {
                const size_t a = body.find_first_not_of(" \n");
                const size_t b = body.find_last_not_of(" \n");
                reply.text = a == std::string::npos ? "" : body.substr(a, b - a + 1);
                return reply;
            }
            body += "\n" + line;
            continue;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        // Its standard error is emptied as it comes, so that it never fills.
        pollfd p[3] = { { fromEngine_, POLLIN, 0 }, { errorsFromEngine_, POLLIN, 0 }, { StopDescriptor(), POLLIN, 0 } };
        const int ready = poll(p, 3, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0 || p[2].revents) break;
        if (p[1].revents) ReadErrors();
        if (!p[0].revents) continue;
        char buffer[4096];
        const ssize_t n = read(fromEngine_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        pending_.append(buffer, static_cast<size_t>(n));
    }
    Kill();
    return GtpReply{};
}

void GtpClient::Stop()
{
    if (pid_ <= 0) return;
    WriteAll(toEngine_, "quit\n");
    close(toEngine_);
    toEngine_ = -1;
    // A short grace for a clean exit before the kill.
    for (int i = 0; i < 50 && !stopped; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            kill(-pid_, SIGKILL);
            pid_ = -1;
            close(fromEngine_);
            fromEngine_ = -1;
            ReadErrors();
            if (errorsFromEngine_ >= 0) close(errorsFromEngine_);
            errorsFromEngine_ = -1;
            return;
        }
        usleep(10000);
    }
    Kill();
}

void GtpClient::Kill()
{
    if (pid_ > 0) {
        kill(-pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    // What it wrote before it went stays to be taken.
    ReadErrors();
    if (errorsFromEngine_ >= 0) close(errorsFromEngine_);
    if (toEngine_ >= 0) close(toEngine_);
    if (fromEngine_ >= 0) close(fromEngine_);
    toEngine_ = fromEngine_ = errorsFromEngine_ = -1;
    pending_.clear();
}
