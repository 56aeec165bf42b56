// The scripted back end: no window, a virtual clock, input from a script of
// timed events, and a record of every call. Run as a whole program it takes
// its script from KIT_SCRIPT and writes KIT_RECORD and KIT_SCREENSHOT at exit.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "backend.h"
#include "image_codec.h"
#include "kit_script.h"
#include "mixer.h"

// Stands in for the window back end with no window at all. A virtual clock moves forward by one
// millisecond on each BackendPoll and by the given time on each BackendPause, and each move
// applies the script events whose time has now been reached to kitInput. Each BackendNote is added
// to the record, stamped with the clock. On the first back-end call, the seed, the script and an
// exit-time writer are taken from the environment; KitScriptReset skips that step so a test can
// take control. The record turns into text and back through one table of fields per kind.
const int BACKEND_IDLE_STEP_MS = 1;

namespace {

constexpr uint32_t DEFAULT_SEED = 12345;
constexpr int IDLE_CLOSE_MS = 600000;

int clockMs = 0;
// Always sorted by time. nextEvent is the index of the first event not yet applied; events before
// it have been applied and are never reordered.
std::vector<ScriptEvent> events;   // in time order
size_t nextEvent = 0;
std::vector<RecordEntry> record;
uint32_t seed = DEFAULT_SEED;
bool environmentRead = false;

// argumentCount is how many integers KitScriptLoad reads after the name; any word left over
// rejects the line.
struct EventName {
    ScriptEventType type;
    const char *name;
    int argumentCount;
};
const EventName EVENT_NAMES[] = {
    { ScriptEventType::KeyDown, "key_down", 1 },
    { ScriptEventType::KeyUp, "key_up", 1 },
    { ScriptEventType::UnmappedKeyDown, "unmapped_key_down", 1 },
    { ScriptEventType::UnmappedKeyUp, "unmapped_key_up", 1 },
    { ScriptEventType::MouseMove, "mouse_move", 2 },
    { ScriptEventType::MouseDown, "mouse_down", 1 },
    { ScriptEventType::MouseUp, "mouse_up", 1 },
    { ScriptEventType::PadDown, "pad_down", 1 },
    { ScriptEventType::PadUp, "pad_up", 1 },
    { ScriptEventType::Inactive, "inactive", 0 },
    { ScriptEventType::Active, "active", 0 },
    { ScriptEventType::Close, "close", 0 },
};

// The record's kinds with the numbers each one carries before its text.
struct KindName {
    RecordKind kind;
    const char *name;
    bool hasText;
};
// hasText says whether a quoted text ends the line, and KitScriptParseRecord requires a quote
// exactly when it does.
const KindName KIND_NAMES[] = {
    { RecordKind::Settings, "settings", true },
    { RecordKind::RunWhileInactive, "run_while_inactive", false },
    { RecordKind::ColourKey, "colour_key", false },
    { RecordKind::Blend, "blend", false },
    { RecordKind::Clear, "clear", false },
    { RecordKind::LoadImage, "load_image", true },
    { RecordKind::LoadSound, "load_sound", true },
    { RecordKind::Image, "image", false },
    { RecordKind::Text, "text", true },
    { RecordKind::Sound, "sound", false },
    { RecordKind::Wait, "wait", false },
    { RecordKind::WaitForKey, "wait_for_key", false },
    { RecordKind::Messages, "messages", false },
    { RecordKind::End, "end", false },
};

// The integer fields of an entry, in their order on the line.
std::vector<int *> Fields(RecordEntry &e)
{
    // Shared by the formatter and the parser, so both use the same field order. The pointers point
    // into e, so callers pass a copy they may change.
    switch (e.kind) {
    case RecordKind::Settings: return { &e.x, &e.y, &e.useKey };
    case RecordKind::RunWhileInactive: return { &e.value };
    case RecordKind::ColourKey: return { &e.r, &e.g, &e.b };
    case RecordKind::Blend: return { &e.value, &e.param };
    case RecordKind::LoadImage:
    case RecordKind::LoadSound:
    case RecordKind::Sound: return { &e.handle };
    case RecordKind::Image: return { &e.x, &e.y, &e.handle, &e.useKey, &e.opacity };
    case RecordKind::Text: return { &e.x, &e.y };   // the colour follows, unsigned
    case RecordKind::Wait:
    case RecordKind::WaitForKey:
    case RecordKind::Messages: return { &e.value };
    case RecordKind::Clear:
    case RecordKind::End: return {};
    }
    return {};
}

// For example, say "hi" becomes "say \"hi\"" in quotes. Control characters other than \n and \r
// pass through unchanged.
std::string Quote(const std::string &text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '"') out += "\\\"";
        else if (c == '\\') out += "\\\\";
        else out += c;
    }
    return out + "\"";
}

bool Unquote(const std::string &quoted, std::string &out)
{
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') return false;
    out.clear();
    for (size_t i = 1; i + 1 < quoted.size(); ++i) {
        char c = quoted[i];
        if (c == '\\') {
            // A backslash just before the closing quote would escape that quote. For example, "a\"
            // has size 4, and at i=2, i+2=4 fails the test.
            if (i + 2 >= quoted.size()) return false;
            c = quoted[++i];
            if (c == 'n') c = '\n';
            else if (c == 'r') c = '\r';
            else if (c != '"' && c != '\\') return false;
        }
        out += c;
    }
    return true;
}

// A press is counted only when a key or button goes from up to down, so a repeated key_down with
// no key_up between counts once. Out-of-range key codes are ignored.
void Apply(const ScriptEvent &ev)
{
    KitInput &in = kitInput;
    switch (ev.type) {
    case ScriptEventType::KeyDown:
        if (ev.a < 0 || ev.a >= KEY_CODE_COUNT) break;
        if (!in.keyDown[ev.a]) {
            ++in.presses;
            in.lastPressKey = ev.a;
        }
        in.keyDown[ev.a] = true;
        break;
    case ScriptEventType::KeyUp:
        if (ev.a >= 0 && ev.a < KEY_CODE_COUNT) in.keyDown[ev.a] = false;
        break;
    case ScriptEventType::UnmappedKeyDown:
        if (ev.a < 0 || ev.a >= UNMAPPED_KEY_COUNT) break;
        if (!in.unmappedKeyDown[ev.a]) {
            ++in.presses;
            // Presses with no scan code set lastPressKey to 0, the value the record's wait_for_key
            // gives for a button.
            in.lastPressKey = 0;
        }
        in.unmappedKeyDown[ev.a] = true;
        break;
    case ScriptEventType::UnmappedKeyUp:
        if (ev.a >= 0 && ev.a < UNMAPPED_KEY_COUNT) in.unmappedKeyDown[ev.a] = false;
        break;
    case ScriptEventType::MouseMove:
        in.mouseX = ev.a;
        in.mouseY = ev.b;
        break;
    case ScriptEventType::MouseDown:
        // Counts a press only if a button that was up is in the new bits. With buttons 1,
        // mouse_down 3 gives 3 & ~1 = 2 and counts; a second mouse_down 1 gives 0 and does not.
        if (ev.a & ~in.mouseButtons) {
            ++in.presses;
            in.lastPressKey = 0;
        }
        in.mouseButtons |= ev.a;
        break;
    case ScriptEventType::MouseUp: in.mouseButtons &= ~ev.a; break;
    case ScriptEventType::PadDown: {
        // The button number is masked to 0..31, so pad button 33 lands on bit 1.
        const uint32_t bit = 1u << (unsigned(ev.a) & 31);
        if (!(in.padButtons & bit)) {
            ++in.presses;
            in.lastPressKey = 0;
        }
        in.padButtons |= bit;
        break;
    }
    case ScriptEventType::PadUp: in.padButtons &= ~(1u << (unsigned(ev.a) & 31)); break;
    case ScriptEventType::Inactive: in.active = false; break;
    case ScriptEventType::Active: in.active = true; break;
    case ScriptEventType::Close: in.closed = true; break;
    }
}

// Every due event is applied in order before the idle test. With no events lastEvent is 0, so the
// window counts as closed at clock 600000. The message is printed once, because closed is checked
// first.
void ApplyDueEvents()
{
    while (nextEvent < events.size() && events[nextEvent].timeMs <= clockMs) Apply(events[nextEvent++]);
    const int lastEvent = events.empty() ? 0 : events.back().timeMs;
    if (!kitInput.closed && clockMs - lastEvent >= IDLE_CLOSE_MS) {
        std::fprintf(stderr, "kit: the script ran out of input at %d ms; the window counts as closed\n", clockMs);
        kitInput.closed = true;
    }
}

// Registered with atexit. It writes the record and the frame as they stand when the process ends.
void WriteAtExit()
{
    if (const char *path = std::getenv("KIT_RECORD")) {
        std::ofstream out(path, std::ios::binary);
        out << KitScriptFormatRecord();
        if (!out) std::fprintf(stderr, "kit: cannot write the record to %s\n", path);
    }
    if (const char *path = std::getenv("KIT_SCREENSHOT")) {
        if (!KitScriptSaveFrame(path)) std::fprintf(stderr, "kit: cannot save the frame to %s\n", path);
    }
}

// A whole program run takes its settings from the environment at the kit's first use.
void ReadEnvironment()
{
    if (environmentRead) return;
    environmentRead = true;
    // strtoul in base 10, so text that is not a number gives seed 0.
    if (const char *text = std::getenv("KIT_SEED")) KitScriptSetSeed(uint32_t(std::strtoul(text, nullptr, 10)));
    if (const char *path = std::getenv("KIT_SCRIPT")) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // A failed read loads nothing. A bad line also loads nothing, because KitScriptLoad adds
        // events only after every line parses.
        if (!in) std::fprintf(stderr, "kit: cannot read the script %s\n", path);
        else if (!KitScriptLoad(text.str())) std::fprintf(stderr, "kit: the script %s has a bad line\n", path);
    }
    // Registered only when an output is asked for, and at most once because of the guard above.
    if (std::getenv("KIT_RECORD") || std::getenv("KIT_SCREENSHOT")) std::atexit(WriteAtExit);
}

}   // namespace

// ---- The back end ---------------------------------------------------------

bool BackendOpen(const KitSettings &)
{
    ReadEnvironment();
    return true;
}

void BackendClose() {}

void BackendOpenSound() {}

void BackendPoll(bool)
{
    ReadEnvironment();
    // Each poll moves time forward, so a loop that polls 1000 times sees 1000 ms pass.
    clockMs += 1;
    ApplyDueEvents();
}

void BackendPause(int ms)
{
    ReadEnvironment();
    // The clock jumps the whole pause at once, so every event due within it is applied together
    // afterwards, in time order.
    clockMs += ms;
    ApplyDueEvents();
}

int BackendClock()
{
    ReadEnvironment();
    return clockMs;
}

uint32_t BackendSeed()
{
    ReadEnvironment();
    return seed;
}

void BackendNote(const RecordEntry &entry)
{
    ReadEnvironment();
    record.push_back(entry);
    // The caller's timeMs is replaced by the current clock.
    record.back().timeMs = clockMs;
}

// ---- Control, for tests ---------------------------------------------------

void KitScriptReset()
{
    // Set before anything else, so no later back-end call reads the environment or registers the
    // exit writer.
    environmentRead = true;   // a test in control: the environment does not apply
    KitResetCommon();
    clockMs = 0;
    events.clear();
    nextEvent = 0;
    record.clear();
    // Restores the fixed seed and reseeds RandomUpTo through KitSeedRandom.
    KitScriptSetSeed(DEFAULT_SEED);
}

void KitScriptAddEvent(const ScriptEvent &event)
{
    // After the last event of the same time, and never before an event already taken in.
    auto at = std::upper_bound(events.begin() + std::ptrdiff_t(nextEvent), events.end(), event,
                               [](const ScriptEvent &a, const ScriptEvent &b) { return a.timeMs < b.timeMs; });
    events.insert(at, event);
}

void KitScriptAddEvent(int timeMs, ScriptEventType type, int a, int b)
{
    ScriptEvent event;
    event.timeMs = timeMs;
    event.type = type;
    event.a = a;
    event.b = b;
    KitScriptAddEvent(event);
}

bool KitScriptLoad(const std::string &scriptText)
{
    std::vector<ScriptEvent> parsed;
    std::istringstream lines(scriptText);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        // A '#' anywhere cuts off the rest of the line.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string name;
        ScriptEvent ev;
        std::string first;
        // A separate stream tests for any word at all, so blank and comment-only lines are skipped
        // without reading from words.
        if (!(std::istringstream(line) >> first)) continue;   // blank or comment
        if (!(words >> ev.timeMs)) {
            std::fprintf(stderr, "kit: script line %d has no time: %s\n", lineNumber, line.c_str());
            return false;
        }
        const EventName *known = nullptr;
        if (words >> name)
            for (const EventName &e : EVENT_NAMES)
                if (name == e.name) known = &e;
        // Rejects negative times and unknown names.
        bool ok = known != nullptr && ev.timeMs >= 0;
        if (ok) {
            ev.type = known->type;
            if (known->argumentCount >= 1) ok = bool(words >> ev.a);
            if (known->argumentCount >= 2) ok = ok && bool(words >> ev.b);
            std::string extra;
            ok = ok && !(words >> extra);
        }
        if (!ok) {
            std::fprintf(stderr, "kit: script line %d is not an event: %s\n", lineNumber, line.c_str());
            return false;
        }
        parsed.push_back(ev);
    }
    // All or nothing: the events are added only after every line has parsed.
    for (const ScriptEvent &ev : parsed) KitScriptAddEvent(ev);
    return true;
}

const std::vector<RecordEntry> &KitScriptRecord() { return record; }

void KitScriptClearRecord() { record.clear(); }

std::string KitScriptFormatRecord()
{
    std::string out;
    for (const RecordEntry &constEntry : record) {
        // A copy, because Fields needs pointers it can change.
        RecordEntry e = constEntry;
        const KindName *kind = nullptr;
        for (const KindName &k : KIND_NAMES)
            if (k.kind == e.kind) kind = &k;
        // A kind missing from KIND_NAMES produces no line.
        if (!kind) continue;
        out += std::to_string(e.timeMs) + " " + kind->name;
        for (int *field : Fields(e)) out += " " + std::to_string(*field);
        if (e.kind == RecordKind::Text) out += " " + std::to_string(e.colour);
        if (kind->hasText) out += " " + Quote(e.text);
        out += "\n";
    }
    return out;
}

bool KitScriptParseRecord(const std::string &text, std::vector<RecordEntry> &out)
{
    std::vector<RecordEntry> parsed;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        // The line splits at its first quote: numbers before it, the text after it. Quotes inside
        // the text are left for Unquote.
        const size_t quote = line.find('"');
        std::istringstream words(line.substr(0, quote));
        RecordEntry e;
        std::string name;
        // For example, 12 image 5 6 0 1 255 gives time 12, then x 5, y 6, handle 0, useKey 1,
        // opacity 255.
        if (!(words >> e.timeMs >> name)) return false;
        const KindName *kind = nullptr;
        for (const KindName &k : KIND_NAMES)
            if (name == k.name) kind = &k;
        if (!kind) return false;
        e.kind = kind->kind;
        for (int *field : Fields(e))
            if (!(words >> *field)) return false;
        if (e.kind == RecordKind::Text && !(words >> e.colour)) return false;
        std::string extra;
        if (words >> extra) return false;
        if (kind->hasText != (quote != std::string::npos)) return false;
        if (kind->hasText && !Unquote(line.substr(quote), e.text)) return false;
        parsed.push_back(e);
    }
    // On any failure out is left as it was.
    out = std::move(parsed);
    return true;
}

int KitScriptClock() { return clockMs; }

void KitScriptSetSeed(uint32_t newSeed)
{
    seed = newSeed;
    KitSeedRandom(seed);
}

uint32_t KitScriptPixel(int x, int y)
{
    if (x < 0 || y < 0 || x >= kitFrame.width || y >= kitFrame.height) return 0;
    // The alpha byte is dropped, leaving 0x00RRGGBB.
    return kitFrame.pixels[size_t(y) * size_t(kitFrame.width) + size_t(x)] & 0xFFFFFFu;
}

int KitScriptFrameWidth() { return kitFrame.width; }

int KitScriptFrameHeight() { return kitFrame.height; }

bool KitScriptSaveFrame(const std::string &pngPath) { return KitWritePng(pngPath, kitFrame); }

int KitScriptMixSamples(int16_t *out, int frames)
{
    // Zero or fewer frames returns 0 and leaves out untouched.
    if (frames <= 0) return 0;
    MixerMix(out, frames);
    return frames;
}

int KitScriptMixRate() { return MIXER_RATE; }
