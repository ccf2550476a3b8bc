#pragma once
// The player's persisted progress, settings and one-time flags over the engine's preference store.

#include <string>
#include <vector>

#include "core/Types.hpp"

namespace engine {
class PreferenceStore;
}
class ILevelSetConfig;

// Static facade, one property or method per persisted key. Every setter writes and flushes at once.
// Properties read as Name() and write as Name(value).
class Registry {
  public:
    static constexpr const char* CoinCountKey = "CoinCountKey";
    static constexpr const char* LevelNoKey = "LevelNoKey";
    static constexpr const char* StageNoKey = "StageNoKey";
    static constexpr const char* HighScoreKey = "HighScore";
    static constexpr const char* SoundKey = "SoundKey";
    static constexpr const char* VibrationKey = "VibrationKey";
    static constexpr const char* MusicKey = "MusicKey";
    static constexpr const char* HammerBoosterCountKey = "HammerBoosterCountKey";
    static constexpr const char* ColorfulBoosterCountKey = "ColorfulBoosterCountKey";
    static constexpr const char* ColorRefInfoPanelShowedKey = "ColorRefInfoPanelShowedKey";
    static constexpr const char* BlackBlockTutorialShowedKey = "BlackBlockTutorialShowedKey";
    static constexpr const char* PlacementTutorialKey = "PlacementTutorialKey";
    static constexpr const char* MergeTutorialKey = "MergeTutorialKey";
    static constexpr const char* Merge2TutorialKey = "Merge2TutorialKey";
    static constexpr const char* ColorSumTutorialKey = "ColorSumTutorialKey";
    static constexpr const char* HammerBoosterTutorialKey = "HammerBoosterTutorialKey";
    static constexpr const char* BrushBoosterTutorialKey = "BrushBoosterTutorialKey";
    static constexpr const char* ScreenShotIndexKey = "ScreenShotIndexKey";
    static constexpr const char* IncrementalButtonLevelKey = "IncrementalButtonLevelKey";
    static constexpr const char* RandomLevelsKey = "RandomLevelsKey";

    // Bounds of the stored numbers: a hand-edited or damaged save reads inside them, and every sum the
    // game makes of them (a reward, the next level, a price) stays far from overflowing an int.
    static constexpr int MaxCount = 999'999'999;       // coins, level number, booster stocks, screenshots
    static constexpr int MaxUpgradeLevel = 1'000'000;  // times a price of a few hundred coins

    // Picks the backing store (null: a private in-memory one) and starts a fresh session: both caches
    // are dropped, as at a new launch.
    static void Use(engine::PreferenceStore* store);

    // Stored numbers read and write clamped to their range (0..MaxCount unless said otherwise).
    static int CoinCount();
    static void CoinCount(int value);
    // Levels won so far, which is also the 0-based index of the current level.
    static int LevelNo();
    static void LevelNo(int value);
    static int StageNo();
    static void StageNo(int value);
    // -1 while no score is recorded.
    static int HighScore();
    static void HighScore(int value);
    // The settings' switches, stored as 1 or 0; any other stored value reads as the default (on).
    static bool SoundOn();
    static void SoundOn(bool value);
    static bool MusicOn();
    static void MusicOn(bool value);
    static bool VibrationOn();
    static void VibrationOn(bool value);
    static int HammerBoosterCount();
    static void HammerBoosterCount(int value);
    static int ColorfulBoosterCount();
    static void ColorfulBoosterCount(int value);
    static bool ColorRefInfoShowed();
    static void ColorRefInfoShowed(bool value);
    static bool BlackBlockInfoShowed();
    static void BlackBlockInfoShowed(bool value);
    static bool PlacementTutorialCompleted();
    static void PlacementTutorialCompleted(bool value);
    static bool MergeTutorialCompleted();
    static void MergeTutorialCompleted(bool value);
    static bool MergeTutorial2Completed();
    static void MergeTutorial2Completed(bool value);
    static bool ColorSumTutorialCompleted();
    static void ColorSumTutorialCompleted(bool value);
    static bool HammerBoosterTutorialCompleted();
    static void HammerBoosterTutorialCompleted(bool value);
    static bool BrushBoosterTutorialCompleted();
    static void BrushBoosterTutorialCompleted(bool value);
    static int ScreenshotIndex();
    static void ScreenshotIndex(int value);
    // The stored queue text of the random cycle. Writing it drops the cache, so the next
    // GetRandomLevel reads the new text.
    static std::string RandomisedLevels();
    static void RandomisedLevels(const std::string& value);

    // Hammer and ColorfulPaint only; other types read 0 and write nothing.
    static int GetBoosterCount(BoosterType type);
    static void SetBoosterCount(BoosterType type, int value);

    static bool IsTutorialCompleted(TutorialType type);
    static void SetTutorialComplete(TutorialType type);

    // Stored text that is not four whole numbers reads as "1,1,1,1"; each level reads 1..MaxUpgradeLevel.
    static int GetIncrementalLevel(IncrementalButtonType type);
    static void SetIncrementalLevel(IncrementalButtonType type, int level);

    // Head of the persisted replay cycle, an index into levelSet's levels; draws and stores a new cycle
    // when none is in progress or the stored one does not fit the level set.
    static int GetRandomLevel(const ILevelSetConfig& levelSet);
    // Room for a cycle of a set of this many levels, made ahead of the first random level.
    static void ReserveRandomLevels(int levels);
    // Drops the head of the cycle after a won level; nothing while no cycle is loaded.
    static void RemoveOneRandomLevel();

  private:
    static engine::PreferenceStore& Store();
    static void CheckKinds(engine::PreferenceStore& store);
    static int ReadInt(const char* key, int defaultValue);
    static void WriteInt(const char* key, int value);
    static int ReadCount(const char* key, int defaultValue, int lowest = 0);
    static void WriteCount(const char* key, int value, int lowest = 0);
    static bool ReadBool(const char* key, bool defaultValue);
    static bool ReadSwitch(const char* key);
    static void WriteBool(const char* key, bool value);
    static void LoadIncrementalLevels();
    static void WriteRandomLevels();
};
