// A tool over the game's code has its kit but no screen: the game's error
// screen for a data file would wait for a key nobody can press and show its
// reason to nobody.
#include "game_data_files.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "kit_script.h"
#include "opening_book.h"
#include "pattern_weights.h"

namespace {

bool loading = false;

// The texts of the error screen, the last screen drawn.
void SayWhyLoadingEnded()
{
    if (!loading) return;
    std::vector<std::string> texts;
    for (const RecordEntry &entry : KitScriptRecord()) {
        if (entry.kind == RecordKind::Clear) texts.clear();
        if (entry.kind == RecordKind::Text) texts.push_back(entry.text);
    }
    for (const std::string &text : texts) KitSayUnseenText(text);
}

}   // namespace

void LoadGameDataFiles(bool withBook)
{
    static const bool registered = std::atexit(SayWhyLoadingEnded) == 0;
    (void)registered;
    // The window counts as closed at once, so the error screen's wait for a key ends.
    KitScriptAddEvent(KitScriptClock(), ScriptEventType::Close);
    loading = true;
    if (withBook) LoadOpeningBook();
    LoadEvaluationWeights();
    loading = false;
}
