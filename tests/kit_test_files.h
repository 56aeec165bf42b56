// Helpers of the kit's tests: a fresh scripted kit, a scratch folder per test,
// images made in code so that no binary fixture is kept, child processes.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "command_limit.h"
#include "image_codec.h"
#include "kit.h"
#include "kit_script.h"

extern char **environ;

// A folder under the system's temporary directory, removed when the test ends.
class ScratchFolder {
public:
    ScratchFolder()
    {
        const char *base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/kit_test_XXXXXX";
        if (mkdtemp(pattern.data())) path_ = pattern;
        EXPECT_FALSE(path_.empty()) << "cannot make a scratch folder";
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;
    std::string File(const std::string &name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A fresh scripted kit with its frame open.
inline void StartScriptedKit(int width, int height)
{
    KitScriptReset();
    SetScreenMode(width, height, 32, 60);
    ASSERT_EQ(InitialiseLibrary(), 0);
}

inline KitImage MakeImage(int width, int height, uint32_t argb)
{
    KitImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(size_t(width) * size_t(height), argb);
    return image;
}

inline uint32_t Rgb(uint32_t pixel) { return pixel & 0xFFFFFFu; }
inline int Red(uint32_t pixel) { return int(pixel >> 16) & 0xFF; }
inline int Green(uint32_t pixel) { return int(pixel >> 8) & 0xFF; }
inline int Blue(uint32_t pixel) { return int(pixel) & 0xFF; }

// Runs a program as a process of its own with extra NAME=value settings in
// its environment and its standard output in a file; gives its exit status,
// or -1 if it did not exit normally.
inline int RunProgram(const std::string &program, const std::vector<std::string> &settings,
                      const std::string &outputPath)
{
    std::vector<std::string> env(settings);
    for (char **e = environ; *e; ++e) env.emplace_back(*e);
    std::vector<char *> envp;
    for (std::string &e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        if (!freopen(outputPath.c_str(), "w", stdout)) _exit(126);
        char *argv[] = { const_cast<char *>(program.c_str()), nullptr };
        execve(program.c_str(), argv, envp.data());
        _exit(127);
    }
    if (child < 0) return -1;
    bool cutOff = false;
    const int status = WaitWithin(child, COMMAND_SECONDS, &cutOff);
    EXPECT_FALSE(cutOff) << program << " still ran after " << COMMAND_SECONDS << " s";
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string ReadWholeFile(const std::string &path)
{
    std::FILE *file = std::fopen(path.c_str(), "rb");
    std::string text;
    if (!file) return text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    std::fclose(file);
    return text;
}
