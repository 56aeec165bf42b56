// The tools and scripts run as a user runs them, with wrong arguments and
// missing or damaged files: each must say what is wrong, end with its
// status and do nothing else, before any long work starts.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <fstream>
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
const char OLD_WEIGHTS[] = "1 2 3\n";   // an output that must stay as it was

struct Case {
    const char *name;      // also the test's own folder
    std::string command;   // run in that folder
    const char *book;      // josekiconvert.dat there, null for none
    const char *weights;   // hyoka.dat there, null for none
    const char *input;     // standard input
    int status;
    const char *message;            // how standard error begins; on standard output for a status of 0
    const char *environment = "";   // assignments put before the command
    // A failure at the end of the work: the run's log may come first, and
    // the message ends standard error.
    bool late = false;
};

const std::string ANALYSE_COMMAND = "'" ANALYSE "'";
const std::string BENCHMARK = "'" SEARCH_BENCHMARK "'";
const std::string ENGINE = "'" GTP_ENGINE "'";
const std::string TOOLS = "'" TOOLS_DIR;
const std::string TRAINER = "'" TRAIN_WEIGHTS "'";
const std::string GAMES = "'" TRAINING_GAMES "'";
const std::string TRAIN_SCRIPT = TOOLS + "/training/train_weights.sh'";
const std::string GAMES_SCRIPT = TOOLS + "/training/make_training_games.sh'";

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
    // The training tools: train_weights (trainer_*), train_weights.sh and
    // make_training_games.sh. A folder or an empty file is no games, an
    // output that cannot be written is found before the work, and the old
    // output stays as it was on every failure.
    { "trainer_help", TRAINER + " --help", nullptr, nullptr, "", 0, "usage: train_weights --games FILE --out FILE" },
    { "trainer_unknown", TRAINER + " --games in.txt --out hyoka.dat --fast", nullptr, OLD_WEIGHTS, SOME_GAMES, 2,
      "train_weights: unknown option '--fast'\nusage: train_weights" },
    { "trainer_threads_word", TRAINER + " --games in.txt --out hyoka.dat --threads many", nullptr, OLD_WEIGHTS,
      SOME_GAMES, 2, "train_weights: --threads takes a whole number from 1 to 256, not 'many'\nusage: train_weights" },
    { "trainer_lambdas_word", TRAINER + " --games in.txt --out hyoka.dat --lambdas 10,x", nullptr, OLD_WEIGHTS,
      SOME_GAMES, 2,
      "train_weights: --lambdas takes numbers above 0 separated by commas, not 'x'\nusage: train_weights" },
    { "trainer_no_out", TRAINER + " --games in.txt", nullptr, nullptr, SOME_GAMES, 2,
      "train_weights: missing --out FILE\nusage: train_weights" },
    { "trainer_games_folder", TRAINER + " --games . --out hyoka.dat", nullptr, OLD_WEIGHTS, "", 1,
      "train_weights: cannot read .: it is a folder\n" },
    { "trainer_games_empty", TRAINER + " --games in.txt --out hyoka.dat", nullptr, OLD_WEIGHTS, "", 1,
      "train_weights: in.txt holds no games\n" },
    { "trainer_out_no_folder", TRAINER + " --games " + GAMES + " --out no_such_folder/hyoka.dat", nullptr, nullptr, "",
      1, "train_weights: cannot write no_such_folder/hyoka.dat: No such file or directory\n" },
    { "trainer_fitted_folder", TRAINER + " --games " + GAMES + " --out hyoka.dat --fitted .", nullptr, OLD_WEIGHTS, "",
      1, "train_weights: cannot write .: it is a folder\n" },
    { "trainer_out_full", TRAINER + " --games " + GAMES + " --out /dev/full", nullptr, nullptr, "", 1,
      "train_weights: cannot write /dev/full: No space left on device\n", "", true },

    { "train_weights_help", TRAIN_SCRIPT + " --help", "", "", "", 0, "usage: tools/training/train_weights.sh" },
    { "train_weights_unknown", TRAIN_SCRIPT + " --threads 4", "", "", "", 2,
      "train_weights.sh: unknown option '--threads'\nusage: tools/training/train_weights.sh" },
    { "train_weights_too_many", TRAIN_SCRIPT + " games.txt out.dat more", "", "", "", 2,
      "train_weights.sh: unexpected argument 'more'\nusage: tools/training/train_weights.sh" },
    { "train_weights_threads_word", TRAIN_SCRIPT + " in.txt hyoka.dat", nullptr, OLD_WEIGHTS, SOME_GAMES, 2,
      "train_weights.sh: TRAIN_THREADS='x' is not a whole number from 1 up\nusage: tools/training/train_weights.sh",
      "TRAIN_THREADS=x" },
    { "train_weights_games_folder", TRAIN_SCRIPT + " . hyoka.dat", nullptr, OLD_WEIGHTS, "", 2,
      "train_weights.sh: cannot read .: it is a folder\nusage: tools/training/train_weights.sh" },
    { "train_weights_games_empty", TRAIN_SCRIPT + " in.txt hyoka.dat", nullptr, OLD_WEIGHTS, "", 1,
      "train_weights.sh: in.txt holds no games\n" },
    { "train_weights_out_unwritable", TRAIN_SCRIPT + " in.txt /proc/hyoka.dat", nullptr, nullptr, SOME_GAMES, 2,
      "train_weights.sh: cannot write /proc/hyoka.dat: the folder /proc takes no new file\n" },

    // gtp-rhino is no program here; RHINO names one where the check of it is not the point.
    { "training_games_help", GAMES_SCRIPT + " --help", "", "", "", 0, "usage: tools/training/make_training_games.sh" },
    { "training_games_nothing", GAMES_SCRIPT, "", "", "", 2,
      "make_training_games.sh: missing REFEREE\nusage: tools/training/make_training_games.sh" },
    { "training_games_unknown", GAMES_SCRIPT + " referee --jobs 4", "", "", "", 2,
      "make_training_games.sh: unknown option '--jobs'\nusage: tools/training/make_training_games.sh" },
    { "training_games_seed_word", GAMES_SCRIPT + " /bin/true new.txt", "", "", "", 2,
      "make_training_games.sh: SEED_BASE='abc' is not a whole number from 0 up\nusage:",
      "RHINO=/bin/true SEED_BASE=abc" },
    { "training_games_jobs_zero", GAMES_SCRIPT + " /bin/true new.txt", "", "", "", 2,
      "make_training_games.sh: JOBS='0' is not a whole number from 1 up\nusage:", "RHINO=/bin/true JOBS=0" },
    { "training_games_count_word", GAMES_SCRIPT + " /bin/true new.txt many", "", "", "", 2,
      "make_training_games.sh: GAMES_PER_SETTING='many' is not a whole number from 1 up\nusage:", "RHINO=/bin/true" },
    { "training_games_no_referee", GAMES_SCRIPT + " ./referee new.txt", "", "", "", 2,
      "make_training_games.sh: REFEREE './referee' is not a program\nusage:", "RHINO=/bin/true" },
    { "training_games_no_rhino", GAMES_SCRIPT + " /bin/true new.txt", "", "", "", 2,
      "make_training_games.sh: RHINO './gtp-rhino' is not a program\nusage:", "RHINO=./gtp-rhino" },
    // The games already there are never written over, the committed ones least of all.
    { "training_games_out_exists", GAMES_SCRIPT + " /bin/false hyoka.dat", "", SOME_GAMES, "", 1,
      "make_training_games.sh: hyoka.dat exists; name a new OUT", "RHINO=/bin/true" },
    { "training_games_out_unwritable", GAMES_SCRIPT + " /bin/true /proc/new.txt", "", "", "", 2,
      "make_training_games.sh: cannot write /proc/new.txt: the folder /proc takes no new file\n", "RHINO=/bin/true" },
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
        const std::string command =
            "cd '" + dir + "' && " + c.environment + " timeout 60 " + c.command + " < in.txt > out.txt 2> err.txt";
        const int result = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(result) ? WEXITSTATUS(result) : -1, c.status);
        const std::string out = ReadAll(dir + "/out.txt"), err = ReadAll(dir + "/err.txt");
        const std::string &said = c.status == 0 ? out : err;
        // A late failure's message ends standard error; any other begins it.
        const std::string message = c.message;
        const size_t at = c.late && said.size() > message.size() ? said.size() - message.size() : 0;
        EXPECT_EQ(said.compare(at, message.size(), message), 0) << "out:\n" << out << "err:\n" << err;
        if (c.status == 0) {
            EXPECT_EQ(err, "");
        } else if (!c.late) {
            EXPECT_EQ(out, "") << "no result from a run that failed";
        }
        EXPECT_EQ(err.find("kit:"), std::string::npos) << err;
        if (c.weights) {
            EXPECT_EQ(ReadAll(dir + "/hyoka.dat"), c.weights) << "left as it was";
        }
    }
}

}   // namespace
