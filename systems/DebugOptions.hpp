#pragma once
// The development console's options: level number, coins, stage shortcuts and a full data reset.

class Contexts;
namespace engine {
class DebugConsole;
class PreferenceStore;
}  // namespace engine

// Registers LevelNo, Coins, ProgressGame, Restart, OpenCompletePanel, OpenFailPanel and ResetData.
// ResetData wipes `store`, the store the Registry writes to.
void RegisterDebugOptions(Contexts& contexts, engine::DebugConsole& console, engine::PreferenceStore& store);
