// The book's lines of play carried on by the computer's own search (the
// weights of hyoka.dat in the working directory), written for make_joseki:
// first every hand-written line shorter than LENGTH is played on by the
// search for both sides up to LENGTH moves; then, at every position of the
// lines up to DEPTH moves, each legal move that no line plays there is
// answered by the search, written "moves ?deviation reply" so that the
// book answers it but never plays it. Comments list where the search
// prefers another move than a hand-written line, with both moves' values.
//   book_analysis LENGTH DEPTH OUTPUT SOURCE...
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "joseki_lines.h"
#include "othello_bitboard.h"
#include "search_position.h"

namespace {

// The candidate scores: 3000 for a legal square plus the search's value of
// it, from the mover's side; the other side's view of a value v is 4000 - v.
const int LEGAL_SCORE = 3000;
const int SCORE_SPAN = 4000;

bitboard::Position PositionAfter(const std::vector<int>& moves) {
  bitboard::Position position = bitboard::StartPosition();
  for (int square : moves) {
    if (bitboard::LegalMoves(position.own, position.opp) == 0) bitboard::Pass(position);
    bitboard::Play(position, square);
  }
  return position;
}

WrittenPosition Written(const bitboard::Position& position, int moves) {
  WrittenPosition written;
  const uint64_t black = bitboard::BlackDiscs(position), white = bitboard::WhiteDiscs(position);
  for (int s = 0; s < 64; s++) written.cells += (black >> s & 1) ? 'X' : (white >> s & 1) ? 'O' : '-';
  written.side = position.blackToMove ? 0 : 1;
  written.moveCounter = moves + 1;
  return written;
}

// The search's choice in the position after the moves; -1 when there is none.
int SearchedMove(const std::vector<int>& moves) {
  const bitboard::Position position = PositionAfter(moves);
  if (bitboard::LegalMoves(position.own, position.opp) == 0) return -1;
  return bitboard::ParseSquare(SearchPosition(Written(position, int(moves.size()))).chosen);
}

// The value of the move for the side that plays it: the other side's best
// reply valued by the search, seen from the mover's side.
int ValueOfMove(const std::vector<int>& moves, int square) {
  std::vector<int> played = moves;
  played.push_back(square);
  const bitboard::Position after = PositionAfter(played);
  if (bitboard::LegalMoves(after.own, after.opp) == 0) return -1;   // a pass: not valued
  const SearchResult answer = SearchPosition(Written(after, int(played.size())));
  return SCORE_SPAN - (*std::max_element(std::begin(answer.scores), std::end(answer.scores)) - LEGAL_SCORE);
}

// Names the weights the search used: hyoka.dat's size and FNV-1a hash.
std::string WeightsIdentity() {
  std::ifstream in("hyoka.dat", std::ios::binary);
  uint32_t hash = 2166136261u;
  size_t size = 0;
  for (char c; in.get(c); size++) hash = (hash ^ uint8_t(c)) * 16777619u;
  std::ostringstream text;
  text << size << " bytes, FNV-1a " << std::hex << hash;
  return text.str();
}

// The moves that the lines only answer, each with the moves before it.
std::set<std::vector<int>> answerOnlyMoves;

void NoteAnswerOnlyMoves(const std::vector<joseki::SourceLine>& lines) {
  for (const joseki::SourceLine& line : lines) {
    std::vector<int> moves;
    for (const joseki::SourceMove& move : line.moves) {
      moves.push_back(joseki::NormalisedSquare(line.moves.front().square, move.square));
      if (move.answerOnly) answerOnlyMoves.insert(moves);
    }
  }
}

// The moves as a source line, "?" kept before the moves the lines only answer.
std::string Moves(const std::vector<int>& moves) {
  std::string text;
  std::vector<int> prefix;
  for (size_t k = 0; k < moves.size(); k++) {
    prefix.push_back(moves[k]);
    text += (k % 4 == 0 && k ? " " : "") + std::string(answerOnlyMoves.count(prefix) ? "?" : "") +
            bitboard::SquareName(moves[k]);
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::cerr << "usage: book_analysis LENGTH DEPTH OUTPUT SOURCE...\n";
    return 2;
  }
  const int length = std::min(std::atoi(argv[1]), joseki::MAX_HISTORY + 1);
  const int depth = std::atoi(argv[2]);
  std::vector<joseki::SourceLine> lines;
  std::vector<joseki::Entry> entries;
  std::string error;
  if (!joseki::ReadAndExpandSources({argv + 4, argv + argc}, lines, entries, error)) {
    std::cerr << error << "\n";
    return 1;
  }
  NoteAnswerOnlyMoves(lines);
  PrepareSearchTool();
  std::ofstream out(argv[3], std::ios::binary);
  out << "# Made by book_analysis " << length << " " << depth << " from the hand-written lines, with the\n"
      << "# computer's own search and the weights of data/hyoka.dat; make it again whenever either changes.\n"
      << "# hyoka.dat: " << WeightsIdentity() << "\n";

  // Where the search differs from a hand-written line, for whoever keeps the
  // lines to judge: both moves valued alike, by the search of the position
  // after each (2000 even, 10 a disc, from the side that played it).
  out << "\n# Positions of the hand-written lines where the search prefers another move.\n";
  int searched = 0;
  for (const joseki::Entry& entry : entries) {
    const int chosen = SearchedMove(entry.history);
    searched++;
    if (chosen < 0 || chosen == entry.reply) continue;
    out << "#   after " << Moves(entry.history) << ": " << bitboard::SquareName(entry.reply) << " "
        << ValueOfMove(entry.history, entry.reply) << ", the search's " << bitboard::SquareName(chosen) << " "
        << ValueOfMove(entry.history, chosen) << "\n";
    searched += 2;
  }

  // The lines played on, each line's moves as make_joseki turns them.
  out << "\n# The hand-written lines played on by the search for both sides.\n";
  std::set<std::vector<int>> extended;
  for (const joseki::SourceLine& line : lines) {
    if (line.moves.back().answerOnly || int(line.moves.size()) >= length) continue;
    std::vector<int> moves;
    for (const joseki::SourceMove& move : line.moves) {
      moves.push_back(joseki::NormalisedSquare(line.moves.front().square, move.square));
    }
    const size_t written = moves.size();
    while (int(moves.size()) < length) {
      const int square = SearchedMove(moves);
      searched++;
      if (square < 0) break;
      moves.push_back(square);
    }
    if (moves.size() == written || !extended.insert(moves).second) continue;
    out << Moves(moves) << "   # " << line.name << ", played on\n";
    joseki::SourceLine played;
    for (size_t k = 0; k < moves.size(); k++) {
      played.moves.push_back({moves[k], line.moves.size() > k && line.moves[k].answerOnly});
    }
    lines.push_back(played);
  }
  entries.clear();
  if (!joseki::ExpandLines(lines, entries, error)) {
    std::cerr << error << "\n";
    return 1;
  }
  std::map<std::vector<int>, std::set<int>> replies;
  for (const joseki::Entry& entry : entries) replies[entry.history].insert(entry.reply);

  out << "\n# The answers to the moves that leave the lines, up to " << depth << " moves deep.\n";
  std::set<std::vector<int>> visited;
  for (const joseki::Entry& entry : entries) {
    const std::vector<int>& history = entry.history;
    if (int(history.size()) > depth || !visited.insert(history).second) continue;
    const bitboard::Position position = PositionAfter(history);
    const uint64_t legal = bitboard::LegalMoves(position.own, position.opp);
    for (int square = 0; square < 64; square++) {
      if (!(legal >> square & 1) || replies[history].count(square)) continue;
      std::vector<int> deviated = history;
      deviated.push_back(square);
      if (replies.count(deviated) || deviated.size() >= size_t(joseki::MAX_HISTORY) + 1) continue;
      const int reply = SearchedMove(deviated);
      searched++;
      if (reply < 0) continue;   // a pass: nothing to answer with
      out << Moves(history) << " ?" << bitboard::SquareName(square) << " " << bitboard::SquareName(reply) << "\n";
    }
  }
  out.close();
  std::cerr << searched << " positions searched\n";
  return out ? 0 : 1;
}
