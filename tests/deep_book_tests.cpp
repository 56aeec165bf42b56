// deep_book grown and written with shallow settings on a small hand-written
// source: the same file from one process and from three, a reply for every
// position after four moves, every reply legal, the hand-written line's
// answer-only move kept, and make_joseki accepting what it writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "joseki_lines.h"
#include "othello_bitboard.h"

namespace {

// Each test works in a folder of its own, as ctest may run them at once.
std::string RUNS;

std::string ReadFile(const std::string &path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int RunIn(const std::string &command) { return std::system(("cd '" + RUNS + "' && " + command).c_str()); }

// Grows with SHARDS processes one after another and writes the analysis.
std::string GrowAndWrite(int shards, const std::string &out)
{
    std::string entries;
    for (int shard = 0; shard < shards; shard++) {
        const std::string file = out + ".entries" + std::to_string(shard);
        EXPECT_EQ(0, RunIn(std::string(DEEP_BOOK) + " grow 3 2 30 2 7 " + std::to_string(shard) + " " +
                           std::to_string(shards) + " " + file + " lines.txt 2>/dev/null"));
        entries += " " + file;
    }
    EXPECT_EQ(0, RunIn(std::string(DEEP_BOOK) + " write " + out + " lines.txt --" + entries + " 2>/dev/null"));
    return ReadFile(RUNS + "/" + out);
}

class DeepBookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RUNS = std::string(DEEP_BOOK_RUNS) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ASSERT_EQ(0, std::system(("rm -rf '" + RUNS + "' && mkdir -p '" + RUNS + "'").c_str()));
        std::ofstream weights(RUNS + "/hyoka.dat");   // no pattern weights: the fixed terms alone
        std::ofstream lines(RUNS + "/lines.txt");
        lines << "f5 d6 c3 d3 c4   # Tiger\n"
                 "f5 ?f4 e3        # parallel, only answered\n";
    }
};

TEST_F(DeepBookTest, OneProcessOrThreeWriteTheSameLegalBook)
{
    const std::string one = GrowAndWrite(1, "one.txt");
    const std::string three = GrowAndWrite(3, "three.txt");
    ASSERT_FALSE(one.empty());
    EXPECT_EQ(one, three);

    std::vector<joseki::SourceLine> lines;
    std::vector<joseki::Entry> entries;
    std::string error;
    ASSERT_TRUE(joseki::ReadAndExpandSources({ RUNS + "/lines.txt", RUNS + "/one.txt" }, lines, entries, error))
        << error;
    std::set<std::vector<int>> answered;
    for (const joseki::Entry &e : entries) {
        answered.insert(e.history);
        bitboard::Position p = bitboard::StartPosition();
        for (int square : e.history) {
            if (!bitboard::LegalMoves(p.own, p.opp)) bitboard::Pass(p);
            ASSERT_TRUE(bitboard::Play(p, square));
        }
        EXPECT_NE(0u, bitboard::Flips(p.own, p.opp, e.reply)) << bitboard::SquareName(e.reply);
    }
    // Every position after one to four moves from f5 has its reply.
    std::vector<std::vector<int>> level = { { bitboard::ParseSquare("f5") } };
    for (int length = 1; length <= 4; length++) {
        std::vector<std::vector<int>> next;
        for (const std::vector<int> &h : level) {
            EXPECT_TRUE(answered.count(h)) << "no reply after " << h.size() << " moves";
            bitboard::Position p = bitboard::StartPosition();
            for (int square : h) bitboard::Play(p, square);
            const uint64_t legal = bitboard::LegalMoves(p.own, p.opp);
            for (int s = 0; s < 64; s++) {
                if (legal >> s & 1) {
                    next.push_back(h);
                    next.back().push_back(s);
                }
            }
        }
        level = next;
    }
    EXPECT_EQ(0, RunIn(std::string(MAKE_JOSEKI) + " joseki.txt lines.txt one.txt 2>/dev/null"));
}

TEST_F(DeepBookTest, AMoveAHandWrittenLineOnlyAnswersIsNeverTheBooksReply)
{
    // The search's own reply to f5, then a line that only answers it.
    GrowAndWrite(1, "plain.txt");
    std::string reply;
    std::istringstream plain(ReadFile(RUNS + "/plain.txt"));
    for (std::string line; std::getline(plain, line);) {
        if (line.rfind("f5 ", 0) == 0) reply = line.substr(3);
    }
    ASSERT_EQ(2u, reply.size());
    bitboard::Position p = bitboard::StartPosition();
    bitboard::Play(p, bitboard::ParseSquare("f5"));
    bitboard::Play(p, bitboard::ParseSquare(reply));
    const uint64_t legal = bitboard::LegalMoves(p.own, p.opp);
    std::ofstream lines(RUNS + "/lines.txt", std::ios::app);
    lines << "f5 ?" << reply << " " << bitboard::SquareName(__builtin_ctzll(legal)) << "\n";
    lines.close();
    const std::string book = GrowAndWrite(1, "answered.txt");
    EXPECT_EQ(std::string::npos, book.find("\nf5 " + reply + "\n"));
    EXPECT_EQ(0, RunIn(std::string(MAKE_JOSEKI) + " joseki2.txt lines.txt answered.txt 2>/dev/null"));
}

TEST_F(DeepBookTest, KnownRepliesAreTakenAsTheyStand)
{
    GrowAndWrite(1, "searched.txt");
    // A known reply for the position after f5 d6 c3 d3, whatever the search would say there.
    std::ofstream known(RUNS + "/known.txt");
    known << "# grow 3 2 30 2 7\nf5d6c3d3 e3\n";
    known.close();
    std::ofstream bad(RUNS + "/bad.txt");
    bad << "f5d6 z9\n";
    bad.close();
    ASSERT_EQ(0,
              RunIn(std::string(DEEP_BOOK) + " grow --known known.txt 3 2 30 2 7 0 1 k.entries lines.txt 2>/dev/null"));
    EXPECT_NE(std::string::npos, ReadFile(RUNS + "/k.entries").find("\nf5d6c3d3 e3\n"));
    EXPECT_NE(0,
              RunIn(std::string(DEEP_BOOK) + " grow --known bad.txt 3 2 30 2 7 0 1 bad.entries lines.txt 2>/dev/null"));
}

}   // namespace
