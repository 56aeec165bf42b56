// The kit's opening of a file that must be regular: what stands at the path,
// the stream it gives (blocking, closed on exec, its content), and the image
// and sound readers over the same paths.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>

#include "image_codec.h"
#include "kit.h"
#include "kit_test_files.h"
#include "sound_codec.h"

namespace {

// What the case puts at the path.
enum class AtPath { Regular, LinkToRegular, Nothing, Folder, Fifo, Device };

struct RegularFileCase {
    const char *name;
    AtPath what;
    const char *mode;
    int error;   // errno when it is refused; 0 when it opens
};

// A row is named by its name in the test list and in a failure.
void PrintTo(const RegularFileCase &c, std::ostream *out) { *out << c.name; }

const char CONTENT[] = "3 12 4\n";

// What a child found wrong, one bit each.
enum {
    WRONG_RESULT = 1,
    WRONG_ERROR = 2,
    STREAM_NON_BLOCKING = 4,
    STREAM_KEPT_ON_EXEC = 8,
    WRONG_CONTENT = 16,
    IMAGE_DECODED = 32,
    SOUND_DECODED = 64,
};

std::string Described(int found)
{
    if (found == -1) return "the child did not end normally";
    if (found == -2) return "the child hung, cut off by its alarm";
    std::string text;
    const std::pair<int, const char *> names[] = {
        { WRONG_RESULT, "opened where it should not, or the reverse" },
        { WRONG_ERROR, "another errno" },
        { STREAM_NON_BLOCKING, "the stream does not block" },
        { STREAM_KEPT_ON_EXEC, "the stream is not closed on exec" },
        { WRONG_CONTENT, "the stream reads something else" },
        { IMAGE_DECODED, "an image was decoded" },
        { SOUND_DECODED, "a sound was decoded" },
    };
    for (const auto &name : names)
        if (found & name.first) text += std::string(name.second) + "; ";
    return text;
}

// The checks run in a child process with an alarm, so that an open that
// waits for a writer fails this one test instead of hanging it.
int FoundInChild(const std::function<int()> &checks)
{
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        alarm(60);
        _exit(checks());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return -1;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) return -2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class KitRegularFile : public ::testing::TestWithParam<RegularFileCase> {
protected:
    ScratchFolder folder;
};

TEST_P(KitRegularFile, OpensOnlyARegularFileAndNeverWaits)
{
    const RegularFileCase &c = GetParam();
    const std::string path = folder.File("data");
    if (c.what == AtPath::Regular || c.what == AtPath::LinkToRegular) {
        const std::string target = c.what == AtPath::Regular ? path : folder.File("target");
        std::FILE *file = std::fopen(target.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs(CONTENT, file);
        ASSERT_EQ(std::fclose(file), 0);
        if (c.what == AtPath::LinkToRegular) {
            ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
        }
    }
    if (c.what == AtPath::Folder) {
        ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    }
    if (c.what == AtPath::Fifo) {
        ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    }
    if (c.what == AtPath::Device) {
        ASSERT_EQ(symlink("/dev/null", path.c_str()), 0);
    }

    const int found = FoundInChild([&] {
        int wrong = 0;
        errno = 0;
        std::FILE *file = OpenRegularFile(path.c_str(), c.mode);
        if ((file != nullptr) != (c.error == 0)) wrong |= WRONG_RESULT;
        if (file) {
            const int fd = fileno(file);
            if (fcntl(fd, F_GETFL) & O_NONBLOCK) wrong |= STREAM_NON_BLOCKING;
            if (!(fcntl(fd, F_GETFD) & FD_CLOEXEC)) wrong |= STREAM_KEPT_ON_EXEC;
            char line[64] = "";
            if (!std::fgets(line, sizeof line, file) || std::string(line) != CONTENT || std::fgetc(file) != EOF)
                wrong |= WRONG_CONTENT;
            std::fclose(file);
        } else if (errno != c.error) {
            wrong |= WRONG_ERROR;
        }
        // The readers of images and sounds open through the same door.
        KitImage image;
        if (KitDecodeImage(path, image)) wrong |= IMAGE_DECODED;
        KitPcm pcm;
        if (KitDecodeOgg(path, pcm)) wrong |= SOUND_DECODED;
        return wrong;
    });
    EXPECT_EQ(found, 0) << Described(found);
}

INSTANTIATE_TEST_SUITE_P(Kit, KitRegularFile,
                         ::testing::Values(RegularFileCase{ "regular_text", AtPath::Regular, "r", 0 },
                                           RegularFileCase{ "link_binary", AtPath::LinkToRegular, "rb", 0 },
                                           RegularFileCase{ "missing", AtPath::Nothing, "r", ENOENT },
                                           RegularFileCase{ "folder", AtPath::Folder, "r", EISDIR },
                                           RegularFileCase{ "fifo", AtPath::Fifo, "r", EINVAL },
                                           RegularFileCase{ "device", AtPath::Device, "rb", EINVAL }),
                         [](const ::testing::TestParamInfo<RegularFileCase> &info) { return info.param.name; });

}   // namespace
