#pragma once
// The development console's option set: level number, coins, stage shortcuts and data reset.

class Contexts;
namespace engine {
class PreferenceStore;
}

// Registers the options with the engine's console; they act on the registry and the shared contexts.
void RegisterDebugOptions(engine::PreferenceStore& store);
// Opens the console; only a development build calls it. The window backend draws it when present.
void StartDebugConsole();
bool DebugConsoleStarted();
