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
#include <vector>

#include "command_limit.h"
#include "shell_quote.h"
#include "tool_test_files.h"

namespace {

// A position to analyse, so that analyse would print a line if it ran.
const char POSITION[] = "---------------------------OX------XO--------------------------- X 1\n";
// Given as hyoka.dat where a case needs the file opened but its content refused (Error 0002), as
// against a missing or unopenable file (Error 0001).
const char BAD_WEIGHTS[] = "5 10 -1\n";   // a negative count
// The book's counterpart to BAD_WEIGHTS: josekiconvert.dat is there and opens, but its content is
// refused.
const char BAD_BOOK[] = "x\n";
// One game line. It gives the trainer rows an input that is not empty, so that a refusal of their
// arguments is what stops them. It also serves as a save file that a failed referee run must leave
// as it was.
const char SOME_GAMES[] = "f5d6c3d3c4f4 0\n";
// Lines outside analyse's form, each refused by its number.
const std::string START = "---------------------------OX------XO---------------------------";
// Eight lines, each wrong in one way, in the order of REFUSED_LINES. The analyse row expects all
// eight to be reported, so a bad line does not end the reading of the lines after it.
const std::string BAD_LINES = START + " X 0\n" + START + " X -3\n" + START + " X 1000\n" + START + " X 1.5\n" + START +
                              " X 61\n" + START + " X 1 extra\n" + START + " X\n" + START + " Z 1\n";
// The counter's range is 1 to 60 inclusive, so both 0 and 61 fail. A line that stops before its
// counter and a side other than X or O share one general message.
const char REFUSED_LINES[] =
    "line 1: the move counter must be a whole number from 1 to 60, not '0'\n"
    "line 2: the move counter must be a whole number from 1 to 60, not '-3'\n"
    "line 3: the move counter must be a whole number from 1 to 60, not '1000'\n"
    "line 4: the move counter must be a whole number from 1 to 60, not '1.5'\n"
    "line 5: the move counter must be a whole number from 1 to 60, not '61'\n"
    "line 6: unexpected 'extra' after the move counter\n"
    "line 7: expected 64 cells of X, O or -, the side X or O, and the move counter\n"
    "line 8: expected 64 cells of X, O or -, the side X or O, and the move counter\n";
// Each tool puts its own name in front, as the rows do.
const char NO_SPACE[] = "cannot write /dev/full: No space left on device\n";
// Standard output has no path, so a failure there names "the standard output".
const char NO_SPACE_OUT[] = "cannot write the standard output: No space left on device\n";
// Given as hyoka.dat to trainer rows whose --out is hyoka.dat. Because the weights column is set,
// the test compares the file after the run.
const char OLD_WEIGHTS[] = "1 2 3\n";   // an output that must stay as it was

// One row: what to run, the files put beside it, and what the run must say and leave behind.
struct Case {
    // The name is also the test's name in gtest and ctest, so it must be unique and made only of
    // letters, digits and underscores.
    const char *name;      // also the test's own folder
    // Run by the shell inside the folder, with in.txt as standard input and out.txt and err.txt
    // taking the output, unless the command redirects them itself.
    std::string command;   // run in that folder
    // "" writes an empty file, which the programs treat differently from no file at all.
    const char *book;      // josekiconvert.dat there, null for none
    // When set, the file is also checked after the run and must be left as written.
    const char *weights;   // hyoka.dat there, null for none
    // in.txt is the standard input and, for many commands, also a file named in the arguments.
    std::string input;     // standard input
    // The exit status; a run ended by a signal counts as -1.
    int status;
    // Help goes to standard output, which is why the message for a status of 0 is looked for
    // there.
    std::string message;   // how standard error begins; on standard output for a status of 0
    // kept.txt there before the run, for an output that a failed run must
    // leave as it was; null for none.
    const char *kept = nullptr;
    // Shell words placed before timeout, such as TRAIN_THREADS=x or FAILING_BUILD's PATH, so that
    // the command and everything it starts see them.
    const char *environment = "";   // assignments put before the command
    // A failure at the end of the work: the run's log may come first, and
    // the message ends standard error.
    bool late = false;
};

// Run through sh, for standard input or output redirected (a folder, a full device).
std::string Shell(const std::string &command) { return "sh -c " + ShellQuote(command); }

// The old content of an output that a failed run must leave as it was.
const char KEPT[] = "an output from before\n";

// ShellQuote keeps each path one word even when the build folder's path holds spaces or shell
// characters.
const std::string ANALYSE_COMMAND = ShellQuote(ANALYSE);
const std::string BENCHMARK = ShellQuote(SEARCH_BENCHMARK);
const std::string ENGINE = ShellQuote(GTP_ENGINE);
// A script of tools/ or of scripts/, by its path there.
std::string ToolScript(const std::string &path) { return ShellQuote(TOOLS_DIR "/" + path); }
// scripts/ is reached through tools/.., next to the tools folder.
std::string ProjectScript(const std::string &name) { return ShellQuote(TOOLS_DIR "/../scripts/" + name); }
const std::string REFEREE_COMMAND = ShellQuote(REFEREE);
// The fake engine with its arguments, one word for the referee, which runs it through sh.
std::string FakeEngine(const std::string &arguments)
{
    // Quoted twice. The inner quoting keeps the engine's path one word for the sh the referee runs
    // it through; the outer quoting makes the path and its arguments one argument for the row's
    // shell, so FakeEngine("first") reaches the referee as a single word.
    return ShellQuote(ShellQuote(FAKE_GTP_ENGINE) + " " + arguments);
}
const std::string TRAINER = ShellQuote(TRAIN_WEIGHTS);
const std::string GAMES = ShellQuote(TRAINING_GAMES);
const std::string TRAIN_SCRIPT = ToolScript("training/train_weights.sh");
const std::string GAMES_SCRIPT = ToolScript("training/make_training_games.sh");

// The book tools. make_book.sh runs over the programs already built, all its
// files in the case's folder.
const std::string MAKE_JOSEKI_COMMAND = ShellQuote(MAKE_JOSEKI);
// The book tools are run directly here; make_book.sh reaches them through BOOK_BUILD instead.
const std::string DEEP_BOOK_COMMAND = ShellQuote(DEEP_BOOK);
// The row's settings come last, so that they may stand in for any of these.
std::string MakeBookHere(const std::string &settings)
{
    // env applies its assignments in order, so a setting repeated in settings overrides the
    // default here. BOOK_JOSEKI=kept.txt makes the row's kept file the output, which each failing
    // row then checks is unchanged, and BOOK_NO_BUILD=1 skips the build unless a row sets it back
    // to 0.
    return "env BOOK_BUILD=" + ShellQuote(BOOK_BUILD_DIR) + " BOOK_NO_BUILD=1 BOOK_WEIGHTS=hyoka.dat" +
           " BOOK_ANALYSIS=analysis.txt BOOK_JOSEKI=kept.txt BOOK_ENTRIES=entries " + settings + " " +
           ToolScript("book/make_book.sh");
}
// Gives the book tools a source that is not empty, so a refusal comes from their arguments and not
// from a source without play.
const char A_LINE[] = "f5 d6\n";   // a line of play, and an entry of grow as well

// A cmake on PATH before the real one whose build fails as make fails, with
// 2, so that a script's answer to a failed build shows without building.
const std::string FAILING_BUILD = "PATH=" + ShellQuote(FAILING_CMAKE_DIR) + ":\"$PATH\"";

// The command, then a check that it made no PATH: a PATH there fails the row.
std::string MakingNothing(const std::string &command, const std::string &path)
{
    // The command's own status is kept unless the path appeared. In that case 99 is returned,
    // which matches no row's status, and the path's name goes to standard error so the cause
    // shows.
    return Shell(command + "; status=$?; if [ -e " + ShellQuote(path) + " ]; then echo " + ShellQuote(path) +
                 " was made >&2; status=99; fi; exit $status");
}

// Columns: name, command, josekiconvert.dat, hyoka.dat, standard input, status and message, then
// optionally kept.txt, environment and late. In these rows 0 goes with help on standard output, 2
// with refused arguments or settings, and 1 with a file that cannot be read, written or accepted,
// a failed build or an engine that failed. Many messages stop early, because only their beginning
// is compared.
const Case CASES[] = {
    { "analyse_no_weights", ANALYSE_COMMAND, "", nullptr, POSITION, 1,
      "analyse: Error 0001 : Can not open 'hyoka.dat'\n" },
    // A folder in a data file's place is a file that cannot be opened.
    { "analyse_weights_folder", Shell("mkdir hyoka.dat && " + ANALYSE_COMMAND), "", nullptr, POSITION, 1,
      "analyse: Error 0001 : Can not open 'hyoka.dat'\n" },
    // So is a FIFO, at once: no open waits for a writer.
    { "analyse_weights_fifo", Shell("mkfifo hyoka.dat && " + ANALYSE_COMMAND), "", nullptr, POSITION, 1,
      "analyse: Error 0001 : Can not open 'hyoka.dat'\n" },
    { "analyse_bad_weights", ANALYSE_COMMAND, "", BAD_WEIGHTS, POSITION, 1,
      "analyse: Error 0002 : 'hyoka.dat'is invalid.\n" },
    { "analyse_help", ANALYSE_COMMAND + " --help", "", "", POSITION, 0,
      "usage: analyse [--no-store] [--no-last-empties] < POSITIONS\n\n" },
    { "analyse_unknown", ANALYSE_COMMAND + " --fast", "", "", POSITION, 2,
      "analyse: unknown option '--fast'\nusage: analyse [--no-store] [--no-last-empties] < POSITIONS\n" },
    { "analyse_argument", ANALYSE_COMMAND + " in.txt", "", "", POSITION, 2,
      "analyse: unexpected argument 'in.txt'\nusage: analyse" },
    { "analyse_refused_lines", ANALYSE_COMMAND, "", "", BAD_LINES, 1, REFUSED_LINES },
    { "analyse_input_folder", Shell(ANALYSE_COMMAND + " < ."), "", "", POSITION, 1,
      "analyse: cannot read the standard input: it is a folder\n" },
    { "analyse_output_full", Shell(ANALYSE_COMMAND + " > /dev/full"), "", "", POSITION, 1,
      std::string("analyse: ") + NO_SPACE_OUT },

    { "benchmark_no_weights", BENCHMARK + " --only 12", "", nullptr, "", 1,
      "search_benchmark: Error 0001 : Can not open 'hyoka.dat'\n" },
    { "benchmark_bad_weights", BENCHMARK + " --only 12", "", BAD_WEIGHTS, "", 1,
      "search_benchmark: Error 0002 : 'hyoka.dat'is invalid.\n" },
    { "benchmark_help", BENCHMARK + " -h", "", "", "", 0, "usage: search_benchmark [--real FILE]..." },
    { "benchmark_only_3", BENCHMARK + " --only 3", "", "", "", 2,
      "search_benchmark: --only takes a whole number from 4 to 63, not '3'\nusage: search_benchmark" },
    { "benchmark_only_64", BENCHMARK + " --only 64", "", "", "", 2,
      "search_benchmark: --only takes a whole number from 4 to 63, not '64'\n" },
    { "benchmark_only_word", BENCHMARK + " --only many", "", "", "", 2,
      "search_benchmark: --only takes a whole number from 4 to 63, not 'many'\n" },
    { "benchmark_unknown", BENCHMARK + " --fast", "", "", "", 2,
      "search_benchmark: unknown option '--fast'\nusage: search_benchmark" },
    // Combinations that would do nothing, or leave an option unused.
    { "benchmark_real_only_alone", BENCHMARK + " --real-only", "", "", "", 2,
      "search_benchmark: --real-only needs a --real FILE\nusage: search_benchmark" },
    { "benchmark_only_real_only", BENCHMARK + " --only 12 --real-only --real kept.txt", "", "", "", 2,
      "search_benchmark: --only chooses seeded positions, which --real-only leaves out\n", POSITION },
    { "benchmark_self_play_each", BENCHMARK + " --self-play 2 1 --each", "", "", "", 2,
      "search_benchmark: --self-play takes no --each\n" },
    { "benchmark_self_play_scores", BENCHMARK + " --scores kept.txt --self-play 2 1", "", "", "", 2,
      "search_benchmark: --self-play takes no --scores\n", "old scores\n" },
    { "benchmark_self_play_word", BENCHMARK + " --self-play some 1", "", "", "", 2,
      "search_benchmark: --self-play takes GAMES from 1 to 1000000, not 'some'\nusage: search_benchmark" },
    { "benchmark_self_play_seed", BENCHMARK + " --self-play 1", "", "", "", 2,
      "search_benchmark: --self-play needs SEED\n" },
    { "benchmark_no_real", BENCHMARK + " --real-only --real tools/search/self_play_48.txt", "", "", "", 1,
      "search_benchmark: cannot read tools/search/self_play_48.txt: No such file or directory\n" },
    { "benchmark_real_folder", BENCHMARK + " --real-only --real .", "", "", "", 1,
      "search_benchmark: cannot read .: it is a folder\n" },
    { "benchmark_real_no_positions", BENCHMARK + " --real-only --real kept.txt", "", "", "", 1,
      "search_benchmark: kept.txt holds no positions", "\n\n" },
    { "benchmark_real_not_positions", BENCHMARK + " --real-only --real hyoka.dat", "", "1 2 3\n", "", 1,
      "search_benchmark: hyoka.dat line 1: expected 64 cells of X, O or -, the side X or O, and the move counter\n" },
    { "benchmark_real_bad_line", BENCHMARK + " --real-only --real kept.txt", "", "", "", 1,
      "search_benchmark: kept.txt line 2: the move counter must be a whole number from 1 to 60, not '0'\n",
      "---------------------------OX------XO--------------------------- X 1\n"
      "---------------------------OX------XO--------------------------- X 0\n" },
    { "benchmark_no_scores_folder", BENCHMARK + " --only 12 --scores no_such_folder/scores.txt", "", "", "", 1,
      "search_benchmark: cannot write no_such_folder/scores.txt: No such file or directory\n" },
    { "benchmark_scores_folder", BENCHMARK + " --only 12 --scores .", "", "", "", 1,
      "search_benchmark: cannot write .: it is a folder\n" },
    { "benchmark_scores_kept", BENCHMARK + " --real .  --scores kept.txt", "", "", "", 1,
      "search_benchmark: cannot read .: it is a folder\n", "old scores\n" },
    { "benchmark_scores_full", Shell(BENCHMARK + " --only 12 --scores /dev/full > /dev/null"), "", "", "", 1,
      std::string("search_benchmark: ") + NO_SPACE },
    { "benchmark_output_full", Shell(BENCHMARK + " --only 12 > /dev/full"), "", "", "", 1,
      std::string("search_benchmark: ") + NO_SPACE_OUT },
    { "benchmark_self_play_full", Shell(BENCHMARK + " --self-play 1 1 > /dev/full"), "", "", "", 1,
      std::string("search_benchmark: ") + NO_SPACE_OUT },

    { "engine_no_book", ENGINE, nullptr, "", "name\n", 1,
      "gtp_engine: Error 0001 : Can not open 'josekiconvert.dat'\n" },
    { "engine_book_folder", Shell("mkdir josekiconvert.dat && " + ENGINE), nullptr, "", "name\n", 1,
      "gtp_engine: Error 0001 : Can not open 'josekiconvert.dat'\n" },
    { "engine_book_fifo", Shell("mkfifo josekiconvert.dat && " + ENGINE), nullptr, "", "name\n", 1,
      "gtp_engine: Error 0001 : Can not open 'josekiconvert.dat'\n" },
    { "engine_bad_book", ENGINE, BAD_BOOK, "", "name\n", 1,
      "gtp_engine: Error 0002 : 'josekiconvert.dat' is invalid.\n" },
    { "engine_no_weights", ENGINE, "", nullptr, "name\n", 1, "gtp_engine: Error 0001 : Can not open 'hyoka.dat'\n" },
    { "engine_bad_weights", ENGINE, "", BAD_WEIGHTS, "name\n", 1, "gtp_engine: Error 0002 : 'hyoka.dat'is invalid.\n" },
    { "engine_help", ENGINE + " --help", "", "", "name\n", 0, "usage: gtp_engine [--seed N]\n\n" },
    { "engine_seed_word", ENGINE + " --seed abc", "", "", "name\n", 2,
      "gtp_engine: --seed takes a whole number from 0 to 4294967295, not 'abc'\nusage: gtp_engine [--seed N]\n" },
    { "engine_seed_too_big", ENGINE + " --seed 4294967296", "", "", "name\n", 2,
      "gtp_engine: --seed takes a whole number from 0 to 4294967295, not '4294967296'\n" },
    { "engine_seed_missing", ENGINE + " --seed", "", "", "name\n", 2, "gtp_engine: --seed needs N\nusage: gtp_engine" },
    { "engine_unknown", ENGINE + " --level 3", "", "", "name\n", 2,
      "gtp_engine: unknown option '--level'\nusage: gtp_engine [--seed N]\n" },
    { "engine_output_full", Shell(ENGINE + " > /dev/full"), "", "", "name\n", 1,
      std::string("gtp_engine: ") + NO_SPACE_OUT },

    { "referee_help", REFEREE_COMMAND + " --help", "", "", "", 0, "usage: referee [options] ENGINE_A ENGINE_B\n\n" },
    { "referee_games_word", REFEREE_COMMAND + " --games abc a b", "", "", "", 2,
      "referee: --games takes a whole number from 1 to 1000000, not 'abc'\nusage: referee" },
    { "referee_jobs_0", REFEREE_COMMAND + " --jobs 0 a b", "", "", "", 2,
      "referee: --jobs takes a whole number from 1 to 256, not '0'\nusage: referee" },
    { "referee_one_engine", REFEREE_COMMAND + " a", "", "", "", 2, "referee: missing ENGINE_B\nusage: referee" },
    { "referee_openings_unused", REFEREE_COMMAND + " --openings 10 --random-openings 4-8 a b", "", "", "", 2,
      "referee: --openings sizes the fixed set, which --random-openings replaces\nusage: referee" },
    { "referee_save_full",
      REFEREE_COMMAND + " --games 2 --save-games /dev/full " + FakeEngine("first") + " " + FakeEngine("last"), "", "",
      "", 1, std::string("referee: ") + NO_SPACE },
    { "referee_save_kept",
      REFEREE_COMMAND + " --games 2 --save-games kept.txt " + FakeEngine("first") + " " +
          FakeEngine("first exit-at-start"),
      "", "", "", 1, "referee: engine B (", SOME_GAMES },

    // The scripts: their usage comes before any build or long run.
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
      "train_weights: cannot write /dev/full: No space left on device\n", nullptr, "", true },
    // The second output failing leaves the first as it was too.
    { "trainer_fitted_full", TRAINER + " --games " + GAMES + " --out hyoka.dat --fitted /dev/full", nullptr,
      OLD_WEIGHTS, "", 1, "train_weights: cannot write /dev/full: No space left on device\n", nullptr, "", true },
    // An output that is an input, or both outputs one file, by any name.
    { "trainer_out_is_games", TRAINER + " --games kept.txt --out ./kept.txt", nullptr, nullptr, "", 2,
      "train_weights: --out ./kept.txt would overwrite the input --games kept.txt\nusage: train_weights", KEPT },
    { "trainer_fitted_is_games", TRAINER + " --games kept.txt --out hyoka.dat --fitted kept.txt", nullptr, OLD_WEIGHTS,
      "", 2, "train_weights: --fitted kept.txt would overwrite the input --games kept.txt\n", KEPT },
    { "trainer_fitted_is_out",
      Shell("ln -s hyoka.dat link.dat && " + TRAINER + " --games kept.txt --out hyoka.dat --fitted link.dat"), nullptr,
      OLD_WEIGHTS, "", 2, "train_weights: --out hyoka.dat and --fitted link.dat are the same file\n", KEPT },

    { "train_weights_help", TRAIN_SCRIPT + " --help", "", "", "", 0, "usage: tools/training/train_weights.sh" },
    { "train_weights_unknown", TRAIN_SCRIPT + " --threads 4", "", "", "", 2,
      "train_weights.sh: unknown option '--threads'\nusage: tools/training/train_weights.sh" },
    { "train_weights_too_many", TRAIN_SCRIPT + " games.txt out.dat more", "", "", "", 2,
      "train_weights.sh: unexpected argument 'more'\nusage: tools/training/train_weights.sh" },
    { "train_weights_threads_word", TRAIN_SCRIPT + " in.txt hyoka.dat", nullptr, OLD_WEIGHTS, SOME_GAMES, 2,
      "train_weights.sh: TRAIN_THREADS='x' is not a whole number from 1 to 256\nusage: tools/training/train_weights.sh",
      nullptr, "TRAIN_THREADS=x" },
    { "train_weights_threads_zero", TRAIN_SCRIPT + " in.txt hyoka.dat", nullptr, OLD_WEIGHTS, SOME_GAMES, 2,
      "train_weights.sh: TRAIN_THREADS='0' is not a whole number from 1 to 256\nusage:", nullptr, "TRAIN_THREADS=0" },
    { "train_weights_threads_huge", TRAIN_SCRIPT + " in.txt hyoka.dat", nullptr, OLD_WEIGHTS, SOME_GAMES, 2,
      "train_weights.sh: TRAIN_THREADS='99999999999' is not a whole number from 1 to 256\nusage:", nullptr,
      "TRAIN_THREADS=99999999999" },
    // Decimal 300 despite its zero (as octal it would be 192, in range).
    { "train_weights_threads_leading_zero", TRAIN_SCRIPT + " in.txt hyoka.dat", nullptr, OLD_WEIGHTS, SOME_GAMES, 2,
      "train_weights.sh: TRAIN_THREADS='0300' is not a whole number from 1 to 256\nusage:", nullptr,
      "TRAIN_THREADS=0300" },
    // A file that cannot be read or written is 1, as in the programs.
    { "train_weights_games_folder", TRAIN_SCRIPT + " . hyoka.dat", nullptr, OLD_WEIGHTS, "", 1,
      "train_weights.sh: cannot read .: it is a folder\n" },
    { "train_weights_games_empty", TRAIN_SCRIPT + " in.txt hyoka.dat", nullptr, OLD_WEIGHTS, "", 1,
      "train_weights.sh: in.txt holds no games\n" },
    { "train_weights_games_blank", TRAIN_SCRIPT + " in.txt hyoka.dat", nullptr, OLD_WEIGHTS, "\n\n\r\n", 1,
      "train_weights.sh: in.txt holds no games\n" },
    { "train_weights_no_folder_made", MakingNothing(TRAIN_SCRIPT + " in.txt new/sub/hyoka.dat", "new"), nullptr,
      nullptr, "", 1, "train_weights.sh: in.txt holds no games\n" },
    { "train_weights_out_unwritable", TRAIN_SCRIPT + " in.txt /proc/hyoka.dat", nullptr, nullptr, SOME_GAMES, 1,
      "train_weights.sh: cannot write /proc/hyoka.dat: the folder /proc takes no new file\n" },
    { "train_weights_out_is_games", TRAIN_SCRIPT + " kept.txt ./kept.txt", nullptr, nullptr, "", 2,
      "train_weights.sh: OUT ./kept.txt would overwrite the input GAMES kept.txt\nusage:", KEPT },
    { "train_weights_build_failed", TRAIN_SCRIPT + " in.txt hyoka.dat", nullptr, OLD_WEIGHTS, SOME_GAMES, 1,
      "train_weights.sh: the build of train_weights failed\n", nullptr, FAILING_BUILD.c_str(), true },

    // gtp-rhino is no program here; RHINO names one where the check of it is not the point.
    { "training_games_help", GAMES_SCRIPT + " --help", "", "", "", 0, "usage: tools/training/make_training_games.sh" },
    { "training_games_nothing", GAMES_SCRIPT, "", "", "", 2,
      "make_training_games.sh: missing REFEREE\nusage: tools/training/make_training_games.sh" },
    { "training_games_unknown", GAMES_SCRIPT + " referee --jobs 4", "", "", "", 2,
      "make_training_games.sh: unknown option '--jobs'\nusage: tools/training/make_training_games.sh" },
    { "training_games_seed_word", GAMES_SCRIPT + " /bin/true new.txt", "", "", "", 2,
      "make_training_games.sh: SEED_BASE='abc' is not a whole number from 0 to 2147483639\nusage:", nullptr,
      "RHINO=/bin/true SEED_BASE=abc" },
    // The last setting's seed, SEED_BASE + 8, within the referee's --seed.
    { "training_games_seed_too_big", GAMES_SCRIPT + " /bin/true new.txt", "", "", "", 2,
      "make_training_games.sh: SEED_BASE='2147483640' is not a whole number from 0 to 2147483639\nusage:", nullptr,
      "RHINO=/bin/true SEED_BASE=2147483640" },
    { "training_games_jobs_zero", GAMES_SCRIPT + " /bin/true new.txt", "", "", "", 2,
      "make_training_games.sh: JOBS='0' is not a whole number from 1 to 256\nusage:", nullptr,
      "RHINO=/bin/true JOBS=0" },
    // The referee's --jobs range, checked before the first game.
    { "training_games_jobs_300", GAMES_SCRIPT + " /bin/true new.txt", "", "", "", 2,
      "make_training_games.sh: JOBS='300' is not a whole number from 1 to 256\nusage:", nullptr,
      "RHINO=/bin/true JOBS=300" },
    { "training_games_jobs_leading_zero", GAMES_SCRIPT + " /bin/true new.txt", "", "", "", 2,
      "make_training_games.sh: JOBS='0300' is not a whole number from 1 to 256\nusage:", nullptr,
      "RHINO=/bin/true JOBS=0300" },
    { "training_games_count_word", GAMES_SCRIPT + " /bin/true new.txt many", "", "", "", 2,
      "make_training_games.sh: GAMES_PER_SETTING='many' is not a whole number from 1 to 1000000\nusage:", nullptr,
      "RHINO=/bin/true" },
    { "training_games_count_too_big", GAMES_SCRIPT + " /bin/true new.txt 1000001", "", "", "", 2,
      "make_training_games.sh: GAMES_PER_SETTING='1000001' is not a whole number from 1 to 1000000\nusage:", nullptr,
      "RHINO=/bin/true" },
    { "training_games_no_referee", GAMES_SCRIPT + " ./referee new.txt", "", "", "", 2,
      "make_training_games.sh: REFEREE './referee' is not a program\nusage:", nullptr, "RHINO=/bin/true" },
    { "training_games_no_rhino", GAMES_SCRIPT + " /bin/true new.txt", "", "", "", 2,
      "make_training_games.sh: RHINO './gtp-rhino' is not a program\nusage:", nullptr, "RHINO=./gtp-rhino" },
    // The games already there are never written over, the committed ones least of all.
    { "training_games_out_exists", GAMES_SCRIPT + " /bin/false hyoka.dat", "", SOME_GAMES, "", 1,
      "make_training_games.sh: hyoka.dat exists; name a new OUT", nullptr, "RHINO=/bin/true" },
    { "training_games_out_unwritable", GAMES_SCRIPT + " /bin/true /proc/new.txt", "", "", "", 1,
      "make_training_games.sh: cannot write /proc/new.txt: the folder /proc takes no new file\n", nullptr,
      "RHINO=/bin/true" },

    // The scripts of scripts/: their usage, before any install, build or test run.
    { "script_play_help", ProjectScript("play.sh") + " --help", nullptr, nullptr, "", 0, "usage: scripts/play.sh" },
    { "script_play_unknown", ProjectScript("play.sh") + " --bad", nullptr, nullptr, "", 2,
      "play.sh: unknown option '--bad'\nusage: scripts/play.sh" },
    { "script_test_help", ProjectScript("test.sh") + " --help", nullptr, nullptr, "", 0, "usage: scripts/test.sh" },
    { "script_test_unknown", ProjectScript("test.sh") + " --bad", nullptr, nullptr, "", 2,
      "test.sh: unknown option '--bad'\nusage: scripts/test.sh" },
    { "script_build_help", ProjectScript("build.sh") + " --help", nullptr, nullptr, "", 0, "usage: scripts/build.sh" },
    { "script_build_unknown", ProjectScript("build.sh") + " --bad", nullptr, nullptr, "", 2,
      "build.sh: unknown option '--bad' (the build folder comes first)\nusage: scripts/build.sh" },
    { "script_deps_help", ProjectScript("deps.sh") + " --help", nullptr, nullptr, "", 0, "usage: scripts/deps.sh" },
    { "script_deps_unknown", ProjectScript("deps.sh") + " --bad", nullptr, nullptr, "", 2,
      "deps.sh: unknown option '--bad'\nusage: scripts/deps.sh" },
    { "script_format_help", ProjectScript("format.sh") + " --help", nullptr, nullptr, "", 0,
      "usage: scripts/format.sh" },
    { "script_format_unknown", ProjectScript("format.sh") + " --bad", nullptr, nullptr, "", 2,
      "format.sh: unknown option '--bad'\nusage: scripts/format.sh" },
    { "script_check_format_help", ProjectScript("check_format.sh") + " --help", nullptr, nullptr, "", 0,
      "usage: scripts/check_format.sh" },
    { "script_check_format_unknown", ProjectScript("check_format.sh") + " --bad", nullptr, nullptr, "", 2,
      "check_format.sh: unknown option '--bad'\nusage: scripts/check_format.sh" },
    { "script_play_argument", ProjectScript("play.sh") + " black", nullptr, nullptr, "", 2,
      "play.sh: unexpected argument 'black'\nusage: scripts/play.sh" },
    { "script_deps_argument", ProjectScript("deps.sh") + " --test all", nullptr, nullptr, "", 2,
      "deps.sh: unexpected argument 'all'\nusage: scripts/deps.sh" },
    { "script_build_file", ProjectScript("build.sh") + " in.txt", nullptr, nullptr, "", 2,
      "build.sh: 'in.txt' is not a folder\nusage: scripts/build.sh" },
    // A failed build is 1, whatever make answered.
    { "script_build_failed", ProjectScript("build.sh") + " out", nullptr, nullptr, "", 1,
      "build.sh: the build in out failed\n", nullptr, FAILING_BUILD.c_str(), true },

    // The book tools: make_joseki, deep_book and make_book.sh.
    { "make_joseki_help", MAKE_JOSEKI_COMMAND + " --help", nullptr, nullptr, "", 0,
      "usage: make_joseki -o OUTPUT SOURCE...\n" },
    { "make_joseki_unknown", MAKE_JOSEKI_COMMAND + " --force -o kept.txt in.txt", nullptr, nullptr, A_LINE, 2,
      "make_joseki: unknown option '--force'\nusage: make_joseki", KEPT },
    { "make_joseki_no_source", MAKE_JOSEKI_COMMAND + " -o kept.txt", nullptr, nullptr, A_LINE, 2,
      "make_joseki: missing SOURCE\nusage: make_joseki", KEPT },
    { "make_joseki_folder_source", MAKE_JOSEKI_COMMAND + " -o kept.txt .", nullptr, nullptr, A_LINE, 1,
      "make_joseki: cannot read .: it is a folder\n", KEPT },
    { "make_joseki_empty_source", MAKE_JOSEKI_COMMAND + " -o kept.txt in.txt", nullptr, nullptr, "", 1,
      "make_joseki: in.txt holds no lines of play\n", KEPT },
    { "make_joseki_full", MAKE_JOSEKI_COMMAND + " -o /dev/full in.txt", nullptr, nullptr, A_LINE, 1,
      "make_joseki: cannot write /dev/full: No space left on device\n" },
    // The sources with -o forgotten: none of them becomes the output.
    { "make_joseki_output_forgotten", MAKE_JOSEKI_COMMAND + " kept.txt in.txt", nullptr, nullptr, A_LINE, 2,
      "make_joseki: missing -o OUTPUT\nusage: make_joseki", KEPT },
    // An output that is a source: by its name, a link, or a path to a file not there yet.
    { "make_joseki_output_is_source", MAKE_JOSEKI_COMMAND + " -o kept.txt in.txt kept.txt", nullptr, nullptr, A_LINE, 2,
      "make_joseki: -o kept.txt would overwrite the input SOURCE kept.txt\nusage: make_joseki", KEPT },
    { "make_joseki_output_links_to_source",
      Shell("ln -s kept.txt link.txt && " + MAKE_JOSEKI_COMMAND + " -o link.txt kept.txt"), nullptr, nullptr, A_LINE, 2,
      "make_joseki: -o link.txt would overwrite the input SOURCE kept.txt\n", KEPT },
    { "make_joseki_output_spelt_otherwise", MAKE_JOSEKI_COMMAND + " -o ./none.txt none.txt", nullptr, nullptr, A_LINE,
      2, "make_joseki: -o ./none.txt would overwrite the input SOURCE none.txt\n" },
    { "deep_book_help", DEEP_BOOK_COMMAND + " --help", nullptr, nullptr, "", 0,
      "usage: deep_book grow [--known FILE]... DEPTH FILTER MARGIN PLIES MAIN SHARD SHARDS OUT SOURCE...\n"
      "usage: deep_book write OUT SOURCE... -- ENTRIES...\n" },
    { "deep_book_no_command", DEEP_BOOK_COMMAND, nullptr, nullptr, "", 2,
      "deep_book: missing a command\nusage: deep_book grow" },
    { "deep_book_unknown", DEEP_BOOK_COMMAND + " grow --fast 4 2 30 2 8 0 1 kept.txt in.txt", nullptr, nullptr, A_LINE,
      2, "deep_book: unknown option '--fast'\nusage: deep_book grow", KEPT },
    { "deep_book_bad_number", DEEP_BOOK_COMMAND + " grow 4 2 30 2 eight 0 1 kept.txt in.txt", nullptr, nullptr, A_LINE,
      2, "deep_book: MAIN takes a whole number from 1 to 24, not 'eight'\nusage: deep_book grow", KEPT },
    { "deep_book_shard_out_of_range", DEEP_BOOK_COMMAND + " grow 4 2 30 2 8 2 2 kept.txt in.txt", nullptr, nullptr,
      A_LINE, 2, "deep_book: SHARD 2 is not below SHARDS 2\nusage: deep_book grow", KEPT },
    { "deep_book_no_separator", DEEP_BOOK_COMMAND + " write kept.txt in.txt in.txt", nullptr, nullptr, A_LINE, 2,
      "deep_book: missing '--' and ENTRIES\nusage: deep_book write", KEPT },
    { "deep_book_folder_source", DEEP_BOOK_COMMAND + " write kept.txt . -- in.txt", nullptr, nullptr, A_LINE, 1,
      "deep_book: cannot read .: it is a folder\n", KEPT },
    { "deep_book_empty_source", DEEP_BOOK_COMMAND + " grow 4 2 30 2 8 0 1 kept.txt in.txt", nullptr, nullptr, "", 1,
      "deep_book: in.txt holds no lines of play\n", KEPT },
    { "deep_book_empty_known", DEEP_BOOK_COMMAND + " grow --known /dev/null 4 2 30 2 8 0 1 kept.txt in.txt", nullptr,
      nullptr, A_LINE, 1, "deep_book: /dev/null holds no entries\n", KEPT },
    { "deep_book_empty_entries", DEEP_BOOK_COMMAND + " write kept.txt in.txt -- /dev/null", nullptr, nullptr, A_LINE, 1,
      "deep_book: /dev/null holds no entries\n", KEPT },
    { "deep_book_write_out_is_source", DEEP_BOOK_COMMAND + " write kept.txt in.txt ./kept.txt -- in.txt", nullptr,
      nullptr, A_LINE, 2, "deep_book: OUT kept.txt would overwrite the input SOURCE ./kept.txt\nusage: deep_book write",
      KEPT },
    { "deep_book_write_out_is_entries", DEEP_BOOK_COMMAND + " write kept.txt in.txt -- kept.txt", nullptr, nullptr,
      A_LINE, 2, "deep_book: OUT kept.txt would overwrite the input ENTRIES kept.txt\n", KEPT },
    { "deep_book_grow_out_is_known", DEEP_BOOK_COMMAND + " grow --known kept.txt 4 2 30 2 8 0 1 kept.txt in.txt",
      nullptr, nullptr, A_LINE, 2, "deep_book: OUT kept.txt would overwrite the input --known kept.txt\n", KEPT },
    { "deep_book_grow_full", DEEP_BOOK_COMMAND + " grow 4 2 30 2 8 0 1 /dev/full in.txt", nullptr, nullptr, A_LINE, 1,
      "deep_book: cannot write /dev/full: No space left on device\n" },
    { "deep_book_write_full", DEEP_BOOK_COMMAND + " write /dev/full in.txt -- in.txt", nullptr, nullptr, A_LINE, 1,
      "deep_book: cannot write /dev/full: No space left on device\n" },
    // make_book.sh checks everything before its build and work.
    { "make_book_help", ToolScript("book/make_book.sh") + " --help", "", "", "", 0, "usage: tools/book/make_book.sh" },
    { "make_book_unknown", ToolScript("book/make_book.sh") + " --depth 4", "", "", "", 2,
      "make_book.sh: unknown option '--depth'\nusage: tools/book/make_book.sh" },
    { "make_book_bad_number", MakeBookHere("DEPTH=deep"), nullptr, "", "", 2,
      "make_book.sh: DEPTH='deep' is not a whole number from 1 to 60\nusage: tools/book/make_book.sh", KEPT },
    { "make_book_too_many_jobs", MakeBookHere("JOBS=62"), nullptr, "", "", 2,
      "make_book.sh: JOBS='62' is not a whole number from 1 to 61\nusage: tools/book/make_book.sh", KEPT },
    // Decimal 62 despite its zero (as octal it would be 50, in range).
    { "make_book_jobs_leading_zero", MakeBookHere("JOBS=062"), nullptr, "", "", 2,
      "make_book.sh: JOBS='062' is not a whole number from 1 to 61\nusage: tools/book/make_book.sh", KEPT },
    { "make_book_folder_source", MakeBookHere("BOOK_LINES=."), nullptr, "", "", 1,
      "make_book.sh: cannot read .: it is a folder\n", KEPT },
    { "make_book_joseki_is_lines", MakeBookHere("BOOK_LINES=./kept.txt"), nullptr, "", "", 2,
      "make_book.sh: BOOK_JOSEKI kept.txt would overwrite the input BOOK_LINES ./kept.txt\nusage:", KEPT },
    { "make_book_joseki_is_known", MakeBookHere("KNOWN=kept.txt"), nullptr, "", "", 2,
      "make_book.sh: BOOK_JOSEKI kept.txt would overwrite the input KNOWN kept.txt\nusage:", KEPT },
    { "make_book_analysis_is_joseki", MakeBookHere("BOOK_ANALYSIS=kept.txt"), nullptr, "", "", 2,
      "make_book.sh: BOOK_ANALYSIS kept.txt and BOOK_JOSEKI kept.txt are the same file\nusage:", KEPT },
    { "make_book_lines_among_entries",
      Shell("mkdir entries && cp in.txt entries/entries3.txt && " + MakeBookHere("BOOK_LINES=entries/entries3.txt")),
      nullptr, "", A_LINE, 2,
      "make_book.sh: BOOK_LINES='entries/entries3.txt' is one of the entries files, which the run begins afresh\n",
      KEPT },
    { "make_book_joseki_among_entries", MakeBookHere("BOOK_JOSEKI=entries/entries0.txt"), nullptr, "", "", 2,
      "make_book.sh: BOOK_JOSEKI='entries/entries0.txt' is one of the entries files, which the run begins afresh\n" },
    { "make_book_build_failed", MakeBookHere("BOOK_NO_BUILD=0"), nullptr, "", A_LINE, 1,
      "make_book.sh: the build of deep_book and make_joseki in " BOOK_BUILD_DIR " failed\n", KEPT,
      FAILING_BUILD.c_str(), true },
    { "make_book_empty_source", MakeBookHere("BOOK_LINES=in.txt"), nullptr, "", "", 1,
      "make_joseki: in.txt holds no lines of play\n", KEPT },
};

// Each case a test of its own, so that ctest spreads them over the cores.
class ToolErrors : public ::testing::TestWithParam<Case> {};

// gtest prints each parameter by its name in place of its raw bytes.
void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

TEST_P(ToolErrors, EachSaysWhatIsWrongAndEndsWithItsStatus)
{
    const Case &c = GetParam();
    // Each row gets a folder of its own, since ctest runs rows at the same time.
    const std::string dir = std::string(TOOL_ERROR_RUNS) + "/" + c.name;
    // remove_all clears an earlier run's folder, so create_directories returns true only when it
    // made the folder afresh; false means no clean folder could be made.
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(std::filesystem::create_directories(dir)) << dir;
    // A file is written only when its column is set, and "" still makes an empty file. The
    // temporary streams close each file before the run starts.
    if (c.book) std::ofstream(dir + "/josekiconvert.dat", std::ios::binary) << c.book;
    if (c.weights) std::ofstream(dir + "/hyoka.dat", std::ios::binary) << c.weights;
    // Always written, even when empty, because the command line below reads it.
    std::ofstream(dir + "/in.txt", std::ios::binary) << c.input;
    if (c.kept) std::ofstream(dir + "/kept.txt", std::ios::binary) << c.kept;
    // A tool that went on to real work is cut off, and fails here.
    const std::string command = "cd " + ShellQuote(dir) + " && " + c.environment + " timeout 150 " + c.command +
                                " < in.txt > out.txt 2> err.txt";
    const int result = SystemWithin(command);
    // A signal gives -1, and a run that timeout cut off ends with timeout's own status of 124, so
    // either one fails the comparison.
    EXPECT_EQ(WIFEXITED(result) ? WEXITSTATUS(result) : -1, c.status);
    const std::string out = ReadAll(dir + "/out.txt"), err = WithoutProgress(ReadAll(dir + "/err.txt"));
    // Help and any other status-0 row answer on standard output.
    const std::string &said = c.status == 0 ? out : err;
    // A late failure's message ends standard error; any other begins it.
    const std::string message = c.message;
    // Example: a late row whose standard error holds 120 characters, with a message of 60, is
    // compared from position 60, so the message must be its tail. When what was said is no longer
    // than the message, the comparison starts at 0.
    const size_t at = c.late && said.size() > message.size() ? said.size() - message.size() : 0;
    // compare gives 0 only when the whole message is found at that position. For a row that is not
    // late, the message must be the start of what was said, and it may stop anywhere within it.
    EXPECT_EQ(said.compare(at, message.size(), message), 0) << "out:\n" << out << "err:\n" << err;
    if (c.status == 0) {
        // A run that succeeds writes nothing on standard error.
        EXPECT_EQ(err, "");
    } else if (!c.late) {
        // A late failure may print results before it fails, so only early failures are held to an
        // empty standard output.
        EXPECT_EQ(out, "") << "no result from a run that failed";
    }
    // No row, passing or failing, may have "kit:" anywhere in its standard error.
    EXPECT_EQ(err.find("kit:"), std::string::npos) << err;
    // This includes rows whose weights is "": an empty hyoka.dat must still be empty afterwards.
    if (c.weights) {
        EXPECT_EQ(ReadAll(dir + "/hyoka.dat"), c.weights) << "left as it was";
    }
    // When written, kept.txt is the output the row's command aims at, so any change means the
    // failed run wrote to it.
    if (c.kept) {
        EXPECT_EQ(ReadAll(dir + "/kept.txt"), c.kept) << "left as it was";
    }
}

// The lambda names each test after its row's name rather than an index, which is why names must be
// unique identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, ToolErrors, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

// ---- Torvane and Bookmill: no arguments -----------------------------------

struct Program {
    const char *name;       // as its usage names it
    const char *window;     // the window build
    const char *scripted;   // its scripted twin
};

// Each program comes in two builds whose paths the build system supplies.
const Program PROGRAMS[] = {
    { "Torvane", TORVANE, TORVANE_SCRIPTED },
    { "Bookmill", BOOKMILL, BOOKMILL_SCRIPTED },
};

struct ArgumentCase {
    const char *name;   // in the test's name
    const char *arguments;
    int status;
    // For a usage error, the reason checked is the text between the build's name and the usage
    // line.
    const char *refusal;   // the usage error's reason; null for the usage asked for
};

// "help_after_a_word" shows that help is honoured even after an argument that would be refused on
// its own, and the run still ends with 0.
const ArgumentCase ARGUMENT_CASES[] = {
    { "help", "--help", 0, nullptr },
    { "h", "-h", 0, nullptr },
    { "help_after_a_word", "joseki.txt --help", 0, nullptr },
    { "unknown_option", "--level 3", 2, "unknown option '--level'" },
    { "argument", "joseki.txt", 2, "unexpected argument 'joseki.txt'" },
};

// One build of a program given one case's arguments.
struct ProgramArgumentCase {
    const Program *program;
    const char *build;   // its window build or its scripted twin
    const ArgumentCase *arguments;
};

// Each program, each of its two builds and each argument case: 2 × 2 × 5 = 20 tests.
std::vector<ProgramArgumentCase> ProgramArgumentCases()
{
    std::vector<ProgramArgumentCase> cases;
    for (const Program &p : PROGRAMS) {
        for (const char *build : { p.window, p.scripted }) {
            for (const ArgumentCase &c : ARGUMENT_CASES) cases.push_back({ &p, build, &c });
        }
    }
    return cases;
}

// The build's file name serves in the folder name, in the test's name and as the prefix a refusal
// must carry, so a refusal names the executable's file rather than program->name.
std::string BuildName(const ProgramArgumentCase &c) { return std::filesystem::path(c.build).filename().string(); }

class ProgramArguments : public ::testing::TestWithParam<ProgramArgumentCase> {};

void PrintTo(const ProgramArgumentCase &c, std::ostream *os) { *os << BuildName(c) << " " << c.arguments->arguments; }

// What the programs would read are pipes nobody writes: a program that
// went on to open one would hang until cut off. The window build runs where
// there is no display, so that trying to open a window says so on standard
// error; the scripted one would leave its record behind.
TEST_P(ProgramArguments, TorvaneAndBookmillTakeNoneAndDoNothingElse)
{
    const ProgramArgumentCase &param = GetParam();
    const ArgumentCase &c = *param.arguments;
    const std::string name = BuildName(param);
    // The names the programs would open; each one is made a FIFO below.
    const char *const DATA_FILES[] = { "josekiconvert.dat", "hyoka.dat", "joseki.txt" };
    const std::string dir = std::string(TOOL_ERROR_RUNS) + "/program_arguments_" + name + "_" + c.name;
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(std::filesystem::create_directories(dir)) << dir;
    // Opening a FIFO for reading blocks until a writer comes, and none will. A program that goes
    // past its arguments to these files therefore hangs until timeout ends it, and the status
    // check fails.
    for (const char *file : DATA_FILES) ASSERT_EQ(mkfifo((dir + "/" + file).c_str(), 0600), 0);
    // env -u removes the display settings so the window build cannot reach a display. KIT_RECORD
    // names record.txt, which the folder check below requires to be absent.
    const std::string command = "cd " + ShellQuote(dir) +
                                " && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u "
                                "XDG_RUNTIME_DIR KIT_RECORD=record.txt timeout 60 " +
                                ShellQuote(param.build) + " " + c.arguments + " > out.txt 2> err.txt";
    const int result = SystemWithin(command);
    EXPECT_EQ(WIFEXITED(result) ? WEXITSTATUS(result) : -1, c.status);
    const std::string out = ReadAll(dir + "/out.txt"), err = ReadAll(dir + "/err.txt");
    // The usage's first line with the program's own name, checked in both the help and the refusal
    // branches.
    const std::string usageLine = "usage: " + std::string(param.program->name) + "   (no arguments)\n";
    if (c.refusal == nullptr) {
        // rfind from 0 finds usageLine only at the start, so a result of 0 means the output begins
        // with it.
        EXPECT_EQ(out.rfind(usageLine, 0), 0u) << out;
        // Help also says which folder to run the program in.
        EXPECT_NE(out.find("Run it in the folder that holds"), std::string::npos) << out;
        EXPECT_EQ(err, "");
    } else {
        // The refusal gives the build's file name, the reason and the usage line, and nothing
        // more.
        EXPECT_EQ(err, name + ": " + c.refusal + "\n" + usageLine);
        EXPECT_EQ(out, "");
    }
    std::set<std::string> names;
    // Every entry the folder holds after the run.
    for (const auto &entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename().string());
    // Exactly the three FIFOs and the two redirection files: no record.txt and no other file.
    EXPECT_EQ(names, (std::set<std::string>{ "josekiconvert.dat", "hyoka.dat", "joseki.txt", "out.txt", "err.txt" }))
        << "no file written, no record of a kit that started";
}

// Each test is named after the build's file name and the argument case, such as a scripted build
// followed by _help.
INSTANTIATE_TEST_SUITE_P(Builds, ProgramArguments, ::testing::ValuesIn(ProgramArgumentCases()),
                         [](const ::testing::TestParamInfo<ProgramArgumentCase> &info) {
                             return BuildName(info.param) + "_" + info.param.arguments->name;
                         });

}   // namespace
