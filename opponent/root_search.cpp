// The root of the search: the computer's moves ordered, searched best first
// with a win stop, their values collected into candidateScores, and the
// progress shown in per cent while it thinks and stepped on afterwards.
#include "root_search.h"

#include "computer_turn.h"
#include "game_state.h"
#include "kit.h"
#include "root_ordering.h"
#include "search_levels.h"
#include "search_stack.h"

int rootMoveStartTime;
int rootMoveEndTime;
int maxRootMoveTime;
int progressPercent;

static void DrawProgressText(int percent)
{
    DrawImage(401, 301, messageOffImage, 1);
    DrawFormattedText(440, 320, MakeColour(25, 55, 55), " AI思考中　%d％　", percent);
}

static void CopyRootBoardToPly1()
{
    for (int s = 0; s < 64; s++) {
        searchBoards[s][1] = searchBoards[s][0];
    }
    boardHashes[1] = boardHashes[0];
}

static bool RootHasLegalMove()
{
    for (int x = 0; x < 8; x++) {
        for (int y = 0; y < 8; y++) {
            if (IsLegalAtPly(x, y, 0)) return true;
        }
    }
    return false;
}

// Stable: equal scores keep the X-major order of the ordering.
static void SortRootCandidates()
{
    for (int pass = 0; pass < rootCandidateCount; pass++) {
        for (int j = 0; j + 1 < rootCandidateCount; j++) {
            if (rootCandidates[j].score < rootCandidates[j + 1].score) {
                RootCandidate held = rootCandidates[j];
                rootCandidates[j] = rootCandidates[j + 1];
                rootCandidates[j + 1] = held;
            }
        }
    }
}

void SearchRoot()
{
    for (auto &candidate : rootCandidates) {
        candidate = { 0, 0 };
    }
    alphaBounds[0] = 0;
    rootCandidateCount = 0;
    searchNodeCount = 0;
    for (int s = 0; s < 64; s++) {
        searchBoards[s][0] = gameBoard[s];
        searchScores[s][0] = SCORE_NONE;
    }
    // Without a move there is nothing to search or to show: the scores stay as they came.
    if (!RootHasLegalMove()) return;

    BuildRootCandidates();
    SortRootCandidates();
    PrepareSearchLevels();

    maxRootMoveTime = 0;
    for (int k = 0; k < rootCandidateCount; k++) {
        rootMoveStartTime = GetMilliseconds();
        int x = rootCandidates[k].move / 10;
        int y = rootCandidates[k].move % 10;
        rootMoveX = x;
        rootMoveY = y;
        CopyRootBoardToPly1();
        searchNodeCount++;
        MakeMoveAtPly(x, y, 1);
        if (discCount >= END_GAME_DISC_COUNT) HashMoveAtPly(x, y, 1);
        lastMoveX = x;
        lastMoveY = y;
        SearchLevel1(k);
        rootMoveEndTime = GetMilliseconds();
        if (rootMoveEndTime - rootMoveStartTime > maxRootMoveTime) {
            maxRootMoveTime = rootMoveEndTime - rootMoveStartTime;
        }
        int s = searchScores[rootMoveX * 8 + rootMoveY][1];
        // A move worth more than 3700 cannot be beaten: the rest stay unsearched.
        if (s > 0 && s < WIN_SCORE_LIMIT) break;
        if (SCORE_SPAN - s > alphaBounds[0]) alphaBounds[0] = SCORE_SPAN - s;
    }
    AnimateRemainingProgress();
    CollectRootResults();
}

void CollectRootResults()
{
    for (int s = 0; s < 64; s++) {
        if (searchScores[s][1] > 0) searchScores[s][1] = SCORE_SPAN - searchScores[s][1];
    }
    // Only a value above all before it in the searched order survives.
    int best = 0;
    for (int k = 0; k < rootCandidateCount; k++) {
        int x = rootCandidates[k].move / 10;
        int y = rootCandidates[k].move % 10;
        int &value = searchScores[x * 8 + y][1];
        if (value > best) {
            best = value;
        } else {
            value = 0;
        }
    }
    for (int s = 0; s < 64; s++) {
        candidateScores[s] += searchScores[s][1];
        searchScores[s][1] = 0;
    }
}

void ShowSearchProgress(int rootCandidateIndex)
{
    int percent = (rootCandidateIndex * emptyCount + listIndex1) * 100 / (rootCandidateCount * emptyCount);
    if (percent > 100) percent = 100;
    DrawProgressText(percent);
    progressPercent = percent;
    if (ProcessMessages() == -1) EndLibrary();
}

void AnimateRemainingProgress()
{
    if (progressPercent > PROGRESS_ANIMATION_LIMIT) return;
    do {
        maxRootMoveTime = maxRootMoveTime / 2;
        DrawProgressText(progressPercent);
        WaitMilliseconds(RandomUpTo(maxRootMoveTime) * 2 / 3 + maxRootMoveTime);
        progressPercent += PROGRESS_ANIMATION_STEP;
    } while (progressPercent <= PROGRESS_ANIMATION_LIMIT);
}
