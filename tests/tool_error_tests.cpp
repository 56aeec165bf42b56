// The tools and scripts run as a user runs them, with wrong arguments and
// missing or damaged files: each must say what is wrong, end with its
// status and do nothing else, before any long work starts.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A position to analyse, so that analyse would print a line if it ran.
const char POSITION[] = "---------------------------OX------XO--------------------------- X 1\n";
const char BAD_WEIGHTS[] = "5 10 -1\n";   // a negative count
const char BAD_BOOK[] = "x\n";
const char SOME_GAMES[] = "f5d6c3d3c4f4 0\n";

struct Case {
    const char *name;      // also the test's own folder
    std::string command;   // run in that folder
    const char *book;      // josekiconvert.dat there, null for none
    const char *weights;   // hyoka.dat there, null for none
    const char *input;     // standard input
    int status;
    const char *message;   // how standard error begins; on standard output for a status of 0
};

const std::string ANALYSE_COMMAND = "'" ANALYSE "'";
const std::string BENCHMARK = "'" SEARCH_BENCHMARK "'";
const std::string ENGINE = "'" GTP_ENGINE "'";
const std::string TOOLS = "'" TOOLS_DIR;

const Case CASES[] = {
    { "analyse_no_weights", ANALYSE_COMMAND, "", nullptr, POSITION, 1,
      "analyse: Error 0001 : Can not open 'hyoka.dat'\n" },
    { "analyse_bad_weights", ANALYSE_COMMAND, "", BAD_WEIGHTS, POSITION, 1,
      "analyse: Error 0002 : 'hyoka.dat'is invalid.\n" },
    { "analyse_argument", ANALYSE_COMMAND + " --help", "", "", POSITION, 2,
      "usage: analyse [--no-store] [--no-last-empties] < POSITIONS" },

    { "benchmark_no_weights", BENCHMARK + " --only 12", "", nullptr, "", 1,
      "search_benchmark: Error 0001 : Can not open 'hyoka.dat'\n" },
    { "benchmark_bad_weights", BENCHMARK + " --only 12", "", BAD_WEIGHTS, "", 1,
      "search_benchmark: Error 0002 : 'hyoka.dat'is invalid.\n" },
    { "benchmark_only_3", BENCHMARK + " --only 3", "", "", "", 1,
      "search_benchmark: --only takes a disc count from 4 to 63, not 3\n" },
    { "benchmark_only_64", BENCHMARK + " --only 64", "", "", "", 1,
      "search_benchmark: --only takes a disc count from 4 to 63, not 64\n" },
    { "benchmark_only_70", BENCHMARK + " --only 70", "", "", "", 1,
      "search_benchmark: --only takes a disc count from 4 to 63, not 70\n" },
    { "benchmark_only_word", BENCHMARK + " --only many", "", "", "", 2, "usage: search_benchmark" },
    { "benchmark_unknown", BENCHMARK + " --fast", "", "", "", 2, "usage: search_benchmark" },
    { "benchmark_no_real", BENCHMARK + " --real-only --real tools/search/self_play_48.txt", "", "", "", 1,
      "search_benchmark: cannot read tools/search/self_play_48.txt: No such file or directory\n" },
    { "benchmark_real_folder", BENCHMARK + " --real-only --real .", "", "", "", 1,
      "search_benchmark: cannot read .: it is a folder\n" },
    { "benchmark_real_no_positions", BENCHMARK + " --real-only --real hyoka.dat", "", "1 2 3\n", "", 1,
      "search_benchmark: hyoka.dat holds no positions" },
    { "benchmark_no_scores_folder", BENCHMARK + " --only 12 --scores no_such_folder/scores.txt", "", "", "", 1,
      "search_benchmark: cannot write no_such_folder/scores.txt: No such file or directory\n" },
    { "benchmark_self_play_word", BENCHMARK + " --self-play some 1", "", "", "", 2, "usage: search_benchmark" },

    { "engine_no_book", ENGINE, nullptr, "", "name\n", 1,
      "gtp_engine: Error 0001 : Can not open 'josekiconvert.dat'\n" },
    { "engine_bad_book", ENGINE, BAD_BOOK, "", "name\n", 1,
      "gtp_engine: Error 0002 : 'josekiconvert.dat' is invalid.\n" },
    { "engine_no_weights", ENGINE, "", nullptr, "name\n", 1, "gtp_engine: Error 0001 : Can not open 'hyoka.dat'\n" },
    { "engine_bad_weights", ENGINE, "", BAD_WEIGHTS, "name\n", 1, "gtp_engine: Error 0002 : 'hyoka.dat'is invalid.\n" },
    { "engine_seed_word", ENGINE + " --seed abc", "", "", "name\n", 1, "usage: gtp_engine [--seed N]" },
    { "engine_seed_too_big", ENGINE + " --seed 4294967296", "", "", "name\n", 1, "usage: gtp_engine [--seed N]" },
    { "engine_seed_missing", ENGINE + " --seed", "", "", "name\n", 1, "usage: gtp_engine [--seed N]" },
    { "engine_unknown", ENGINE + " --level 3", "", "", "name\n", 1, "usage: gtp_engine [--seed N]" },

    // The scripts: their usage comes before any build or long run.
    { "make_book_help", TOOLS + "/book/make_book.sh' --help", "", "", "", 0, "usage: tools/book/make_book.sh" },
    { "make_book_unknown", TOOLS + "/book/make_book.sh' --depth 4", "", "", "", 2,
      "make_book.sh: unknown argument '--depth'\nusage: tools/book/make_book.sh" },
    { "train_weights_help", TOOLS + "/training/train_weights.sh' --help", "", "", "", 0,
      "usage: tools/training/train_weights.sh" },
    { "train_weights_unknown", TOOLS + "/training/train_weights.sh' --threads 4", "", "", "", 2,
      "train_weights.sh: unknown argument '--threads'\nusage: tools/training/train_weights.sh" },
    { "train_weights_too_many", TOOLS + "/training/train_weights.sh' games.txt out.dat more", "", "", "", 2,
      "train_weights.sh: at most two arguments\nusage: tools/training/train_weights.sh" },
    { "training_games_help", TOOLS + "/training/make_training_games.sh' --help", "", "", "", 0,
      "usage: tools/training/make_training_games.sh" },
    { "training_games_nothing", TOOLS + "/training/make_training_games.sh'", "", "", "", 2,
      "usage: tools/training/make_training_games.sh" },
    { "training_games_unknown", TOOLS + "/training/make_training_games.sh' referee --jobs 4", "", "", "", 2,
      "make_training_games.sh: unknown argument '--jobs'\nusage: tools/training/make_training_games.sh" },
    // The games already there are never written over, the committed ones least of all.
    { "training_games_out_exists", TOOLS + "/training/make_training_games.sh' /bin/false hyoka.dat", "", SOME_GAMES, "",
      1, "make_training_games.sh: hyoka.dat exists; name a new OUT" },
};

TEST(ToolErrors, EachSaysWhatIsWrongAndEndsWithItsStatus)
{
    for (const Case &c : CASES) {
        SCOPED_TRACE(c.name);
        const std::string dir = std::string(TOOL_ERROR_RUNS) + "/" + c.name;
        ASSERT_EQ(std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str()), 0);
        if (c.book) std::ofstream(dir + "/josekiconvert.dat", std::ios::binary) << c.book;
        if (c.weights) std::ofstream(dir + "/hyoka.dat", std::ios::binary) << c.weights;
        std::ofstream(dir + "/in.txt", std::ios::binary) << c.input;
        // A tool that went on to real work is cut off, and fails here.
        const std::string command = "cd '" + dir + "' && timeout 60 " + c.command + " < in.txt > out.txt 2> err.txt";
        const int result = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(result) ? WEXITSTATUS(result) : -1, c.status);
        const std::string out = ReadAll(dir + "/out.txt"), err = ReadAll(dir + "/err.txt");
        const std::string &said = c.status == 0 ? out : err;
        EXPECT_EQ(said.rfind(c.message, 0), 0u) << "out:\n" << out << "err:\n" << err;
        if (c.status != 0) {
            EXPECT_EQ(out, "") << "no result from a run that failed";
        } else {
            EXPECT_EQ(err, "");
        }
        EXPECT_EQ(err.find("kit:"), std::string::npos) << err;
        if (c.weights) {
            EXPECT_EQ(ReadAll(dir + "/hyoka.dat"), c.weights) << "left as it was";
        }
    }
}

// ---- Torvane and Bookmill: no arguments -----------------------------------

struct Program {
    const char *name;       // as its usage names it
    const char *window;     // the window build
    const char *scripted;   // its scripted twin
};

const Program PROGRAMS[] = {
    { "Torvane", TORVANE, TORVANE_SCRIPTED },
    { "Bookmill", BOOKMILL, BOOKMILL_SCRIPTED },
};

struct ArgumentCase {
    const char *arguments;
    int status;
    const char *badWord;   // named in the usage error; null for the usage asked for
};

const ArgumentCase ARGUMENT_CASES[] = {
    { "--help", 0, nullptr },
    { "-h", 0, nullptr },
    { "--level 3", 2, "--level" },
    { "joseki.txt", 2, "joseki.txt" },
};

// What the programs would read are pipes nobody writes: a program that
// went on to open one would hang until cut off. The window build runs where
// there is no display, so that trying to open a window says so on standard
// error; the scripted one would leave its record behind.
TEST(ProgramArguments, TorvaneAndBookmillTakeNoneAndDoNothingElse)
{
    const char *const DATA_FILES[] = { "josekiconvert.dat", "hyoka.dat", "joseki.txt" };
    const std::string dir = std::string(TOOL_ERROR_RUNS) + "/program_arguments";
    for (const Program &p : PROGRAMS) {
        for (const char *program : { p.window, p.scripted }) {
            for (const ArgumentCase &c : ARGUMENT_CASES) {
                const std::string name = std::filesystem::path(program).filename().string();
                SCOPED_TRACE(name + " " + c.arguments);
                ASSERT_EQ(std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str()), 0);
                for (const char *file : DATA_FILES) ASSERT_EQ(mkfifo((dir + "/" + file).c_str(), 0600), 0);
                const std::string command = "cd '" + dir +
                                            "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u "
                                            "XDG_RUNTIME_DIR KIT_RECORD=record.txt timeout 10 '" +
                                            program + "' " + c.arguments + " > out.txt 2> err.txt";
                const int result = std::system(command.c_str());
                EXPECT_EQ(WIFEXITED(result) ? WEXITSTATUS(result) : -1, c.status);
                const std::string out = ReadAll(dir + "/out.txt"), err = ReadAll(dir + "/err.txt");
                const std::string usageLine = "usage: " + std::string(p.name) + "   (no arguments)\n";
                if (c.badWord == nullptr) {
                    EXPECT_EQ(out.rfind(usageLine, 0), 0u) << out;
                    EXPECT_NE(out.find("Run it in the folder that holds"), std::string::npos) << out;
                    EXPECT_EQ(err, "");
                } else {
                    EXPECT_EQ(err, name + ": unknown argument '" + c.badWord + "'\n" + usageLine);
                    EXPECT_EQ(out, "");
                }
                std::set<std::string> names;
                for (const auto &entry : std::filesystem::directory_iterator(dir)) {
                    names.insert(entry.path().filename().string());
                }
                EXPECT_EQ(names, (std::set<std::string>{ "josekiconvert.dat", "hyoka.dat", "joseki.txt", "out.txt",
                                                         "err.txt" }))
                    << "no file written, no record of a kit that started";
            }
        }
    }
}

}   // namespace
