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

struct Case {
    const char *name;      // also the test's own folder
    std::string command;   // run in that folder
    const char *book;      // josekiconvert.dat there, null for none
    const char *weights;   // hyoka.dat there, null for none
    const char *input;     // standard input
    int status;
    const char *message;          // how standard error begins; on standard output for a status of 0
    const char *kept = nullptr;   // an output there before the run, which must stay as it was
};

const char KEPT[] = "an output from before\n";

const std::string ANALYSE_COMMAND = "'" ANALYSE "'";
const std::string BENCHMARK = "'" SEARCH_BENCHMARK "'";
const std::string ENGINE = "'" GTP_ENGINE "'";
const std::string TOOLS = "'" TOOLS_DIR;

// The book tools. make_book.sh runs over the programs already built, all its
// files in the case's folder.
const std::string MAKE_JOSEKI_COMMAND = "'" MAKE_JOSEKI "'";
const std::string DEEP_BOOK_COMMAND = "'" DEEP_BOOK "'";
std::string MakeBookHere(const std::string &settings)
{
    return "env " + settings + " BOOK_BUILD='" BOOK_BUILD_DIR "' BOOK_NO_BUILD=1 BOOK_WEIGHTS=hyoka.dat" +
           " BOOK_ANALYSIS=analysis.txt BOOK_JOSEKI=joseki.txt BOOK_ENTRIES=entries " + TOOLS + "/book/make_book.sh'";
}
const char A_LINE[] = "f5 d6\n";   // a line of play, and an entry of grow as well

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

    // The book tools: make_joseki, deep_book and make_book.sh.
    { "make_joseki_help", MAKE_JOSEKI_COMMAND + " --help", nullptr, nullptr, "", 0,
      "usage: make_joseki OUTPUT SOURCE...\n" },
    { "make_joseki_unknown", MAKE_JOSEKI_COMMAND + " --force joseki.txt in.txt", nullptr, nullptr, A_LINE, 2,
      "make_joseki: unknown option '--force'\nusage: make_joseki", "joseki.txt" },
    { "make_joseki_no_source", MAKE_JOSEKI_COMMAND + " joseki.txt", nullptr, nullptr, A_LINE, 2,
      "make_joseki: missing SOURCE\nusage: make_joseki", "joseki.txt" },
    { "make_joseki_folder_source", MAKE_JOSEKI_COMMAND + " joseki.txt .", nullptr, nullptr, A_LINE, 1,
      "make_joseki: cannot read .: it is a folder\n", "joseki.txt" },
    { "make_joseki_empty_source", MAKE_JOSEKI_COMMAND + " joseki.txt in.txt", nullptr, nullptr, "", 1,
      "make_joseki: in.txt holds no lines of play\n", "joseki.txt" },
    { "make_joseki_full", MAKE_JOSEKI_COMMAND + " /dev/full in.txt", nullptr, nullptr, A_LINE, 1,
      "make_joseki: cannot write /dev/full: No space left on device\n" },
    { "deep_book_help", DEEP_BOOK_COMMAND + " --help", nullptr, nullptr, "", 0,
      "usage: deep_book grow [--known FILE]... DEPTH FILTER MARGIN PLIES MAIN SHARD SHARDS OUT SOURCE...\n"
      "usage: deep_book write OUT SOURCE... -- ENTRIES...\n" },
    { "deep_book_no_command", DEEP_BOOK_COMMAND, nullptr, nullptr, "", 2,
      "deep_book: missing a command\nusage: deep_book grow" },
    { "deep_book_unknown", DEEP_BOOK_COMMAND + " grow --fast 4 2 30 2 8 0 1 entries.txt in.txt", nullptr, nullptr,
      A_LINE, 2, "deep_book: unknown option '--fast'\nusage: deep_book grow", "entries.txt" },
    { "deep_book_bad_number", DEEP_BOOK_COMMAND + " grow 4 2 30 2 eight 0 1 entries.txt in.txt", nullptr, nullptr,
      A_LINE, 2, "deep_book: MAIN takes a whole number from 1 to 24, not 'eight'\nusage: deep_book grow",
      "entries.txt" },
    { "deep_book_shard_out_of_range", DEEP_BOOK_COMMAND + " grow 4 2 30 2 8 2 2 entries.txt in.txt", nullptr, nullptr,
      A_LINE, 2, "deep_book: SHARD 2 is not below SHARDS 2\nusage: deep_book grow", "entries.txt" },
    { "deep_book_no_separator", DEEP_BOOK_COMMAND + " write analysis.txt in.txt in.txt", nullptr, nullptr, A_LINE, 2,
      "deep_book: missing '--' and ENTRIES\nusage: deep_book write", "analysis.txt" },
    { "deep_book_folder_source", DEEP_BOOK_COMMAND + " write analysis.txt . -- in.txt", nullptr, nullptr, A_LINE, 1,
      "deep_book: cannot read .: it is a folder\n", "analysis.txt" },
    { "deep_book_empty_source", DEEP_BOOK_COMMAND + " grow 4 2 30 2 8 0 1 entries.txt in.txt", nullptr, nullptr, "", 1,
      "deep_book: in.txt holds no lines of play\n", "entries.txt" },
    { "deep_book_empty_known", DEEP_BOOK_COMMAND + " grow --known /dev/null 4 2 30 2 8 0 1 entries.txt in.txt", nullptr,
      nullptr, A_LINE, 1, "deep_book: /dev/null holds no entries\n", "entries.txt" },
    { "deep_book_empty_entries", DEEP_BOOK_COMMAND + " write analysis.txt in.txt -- /dev/null", nullptr, nullptr,
      A_LINE, 1, "deep_book: /dev/null holds no entries\n", "analysis.txt" },
    { "deep_book_grow_full", DEEP_BOOK_COMMAND + " grow 4 2 30 2 8 0 1 /dev/full in.txt", nullptr, nullptr, A_LINE, 1,
      "deep_book: cannot write /dev/full: No space left on device\n" },
    { "deep_book_write_full", DEEP_BOOK_COMMAND + " write /dev/full in.txt -- in.txt", nullptr, nullptr, A_LINE, 1,
      "deep_book: cannot write /dev/full: No space left on device\n" },
    // make_book.sh checks everything before its build and work.
    { "make_book_help", TOOLS + "/book/make_book.sh' --help", "", "", "", 0, "usage: tools/book/make_book.sh" },
    { "make_book_unknown", TOOLS + "/book/make_book.sh' --depth 4", "", "", "", 2,
      "make_book.sh: unknown option '--depth'\nusage: tools/book/make_book.sh" },
    { "make_book_bad_number", MakeBookHere("DEPTH=deep"), nullptr, "", "", 2,
      "make_book.sh: DEPTH='deep' is not a whole number from 1 to 60\nusage: tools/book/make_book.sh", "joseki.txt" },
    { "make_book_too_many_jobs", MakeBookHere("JOBS=62"), nullptr, "", "", 2,
      "make_book.sh: JOBS='62' is not a whole number from 1 to 61\nusage: tools/book/make_book.sh", "joseki.txt" },
    { "make_book_folder_source", MakeBookHere("BOOK_LINES=."), nullptr, "", "", 2,
      "make_book.sh: cannot read .: it is a folder\nusage: tools/book/make_book.sh", "joseki.txt" },
    { "make_book_empty_source", MakeBookHere("BOOK_LINES=in.txt"), nullptr, "", "", 1,
      "make_joseki: in.txt holds no lines of play\n", "joseki.txt" },
};

TEST(ToolErrors, EachSaysWhatIsWrongAndEndsWithItsStatus)
{
    for (const Case &c : CASES) {
        SCOPED_TRACE(c.name);
        const std::string dir = std::string(TOOL_ERROR_RUNS) + "/" + c.name;
        ASSERT_EQ(std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str()), 0);
        if (c.book) std::ofstream(dir + "/josekiconvert.dat", std::ios::binary) << c.book;
        if (c.weights) std::ofstream(dir + "/hyoka.dat", std::ios::binary) << c.weights;
        if (c.kept) std::ofstream(dir + "/" + c.kept, std::ios::binary) << KEPT;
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
        if (c.kept) {
            EXPECT_EQ(ReadAll(dir + "/" + c.kept), KEPT) << c.kept << " left as it was";
        }
    }
}

}   // namespace
