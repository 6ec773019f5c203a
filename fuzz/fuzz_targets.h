#pragma once
// The fuzzing harnesses: each feeds one input to one reader of outside data, exactly as the game
// would meet it, and checks what must hold whatever the input. Anything but the reader's own
// error for bad input (a crash, another exception, a broken promise) ends the process, which is
// what the fuzzer looks for. The libFuzzer executables (fuzz_main.cpp) and the test that replays
// the inputs it once found (tests/game/fuzz) share them.

#include <cstddef>
#include <cstdint>

namespace evac::fuzz {

// prefs.json: read, moved aside when unreadable with its text kept, written back and read again.
int StoredSettings(const uint8_t* data, size_t size);
// The "saved" text of the player's progress, and the round trip of a readable one.
int SavedText(const uint8_t* data, size_t size);
// A scene or template document compiled and built, with the game's component registry.
int ContentDocument(const uint8_t* data, size_t size);
// A level description (content/Levels).
int LevelDescription(const uint8_t* data, size_t size);
// An input script, and what playing it writes to the log and the trace.
int InputScript(const uint8_t* data, size_t size);

// Aborts with `what` on standard error: a promise of the reader did not hold.
[[noreturn]] void Broken(const char* what);

}  // namespace evac::fuzz
