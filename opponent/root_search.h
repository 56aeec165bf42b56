// The root of the search: the computer's moves searched best first, the
// values collected into candidateScores, and the progress shown meanwhile.
#pragma once

enum {
    PROGRESS_ANIMATION_LIMIT = 83,   // the last value the animation still draws
    PROGRESS_ANIMATION_STEP = 12,
};

extern int rootMoveStartTime;
extern int rootMoveEndTime;
extern int maxRootMoveTime;
extern int progressPercent;

void SearchRoot();
void CollectRootResults();
void ShowSearchProgress(int rootCandidateIndex);
void AnimateRemainingProgress();
