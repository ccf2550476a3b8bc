/*
 * Turns typed reads and writes of the player's progress into integers and comma-separated lists in
 * a key-value store. Scalar reads go through ReadCount, ReadBool or ReadSwitch to ReadInt, and
 * every write ends with a Save. The upgrade levels and the random level queue are parsed once and
 * then served from file-scope caches, which Use drops when it changes the store. GetRandomLevel
 * has to load or draw the queue before RemoveOneRandomLevel can advance it. The store pointer and
 * the caches are shared without locking, so calls must not overlap between threads.
 */
#include "config/Registry.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "config/LevelSetConfig.hpp"
#include "engine/MemoryPreferenceStore.hpp"
#include "engine/PreferenceStore.hpp"
#include "engine/Random.hpp"

namespace {

// Must parse to at least four numbers, because LoadIncrementalLevels falls back to it without
// checking the result again.
constexpr const char* DefaultIncrementalLevels = "1,1,1,1";

// Not owned: whoever calls Use keeps the store alive until another one, or null, takes its place.
engine::PreferenceStore* store = nullptr;
// The two caches; absent until first use in a session.
std::optional<std::vector<int>> incrementalButtonLevels;
// An empty queue counts the same as an absent one: GetRandomLevel then goes back to the stored
// text or draws a new cycle.
std::optional<std::vector<int>> randomLevels;

std::string_view Trim(std::string_view s) {
    // The cast matters because isspace is undefined for negative values, which a plain char above
    // 127 can have.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// Splits on ',' dropping empty pieces; null when a piece is not a 32-bit decimal integer.
std::optional<std::vector<int>> ParseList(std::string_view text) {
    std::vector<int> values;
    // "1, 2,,3" gives 1, 2, 3, while "1,x" gives null. Empty text gives an empty list rather than
    // null, so callers check the size as well.
    while (!text.empty()) {
        const auto comma = text.find(',');
        const std::string_view piece = Trim(text.substr(0, comma));
        // The last piece has no comma, and npos + 1 wraps to 0; without this case substr would
        // return the same text again and the loop would never end.
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        if (piece.empty()) continue;
        int value = 0;
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // from_chars stops at the first character it can't use, so "12a" yields 12 without an
        // error; comparing the end pointer is what rejects it.
        if (error != std::errc{} || end != piece.data() + piece.size()) return std::nullopt;
        values.push_back(value);
    }
    return values;
}

// Written at level ends: into one kept string, so that a write allocates nothing once it has grown.
const std::string& Join(const std::vector<int>& values) {
    // The returned reference is good until the next Join on the same thread, which overwrites the
    // text.
    static thread_local std::string text;
    text.clear();
    // The longest 32-bit value, -2147483648, takes 11 characters, so to_chars can't run out of
    // room and its error needs no check.
    char digits[16];
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) text += ',';
        const auto [end, error] = std::to_chars(digits, digits + sizeof digits, values[i]);
        text.append(digits, end);
    }
    return text;
}

// The store takes keys as strings: copied into one kept string, reads and writes in play allocate nothing.
const std::string& KeyText(const char* key) {
    // Separate from the string in Join, so one SetString call can take a key from here and a value
    // from there. Two keys from here in one call would both show the later one.
    static thread_local std::string text;
    text.assign(key);
    return text;
}

// A type without a key gives null, which IsTutorialCompleted reports as not completed and
// SetTutorialComplete ignores.
const char* TutorialKey(TutorialType type) {
    switch (type) {
        case TutorialType::Placement:
            return Registry::PlacementTutorialKey;
        case TutorialType::Merge:
            return Registry::MergeTutorialKey;
        case TutorialType::Merge2:
            return Registry::Merge2TutorialKey;
        case TutorialType::ColorSum:
            return Registry::ColorSumTutorialKey;
        case TutorialType::HammerBooster:
            return Registry::HammerBoosterTutorialKey;
        case TutorialType::BrushBooster:
            return Registry::BrushBoosterTutorialKey;
    }
    return nullptr;
}

}  // namespace

// The check comes last but before any setter can reach the new store, so the copy it may keep
// still holds the values as found. A null store has nothing to check.
void Registry::Use(engine::PreferenceStore* newStore) {
    store = newStore;
    incrementalButtonLevels.reset();
    randomLevels.reset();
    if (store) CheckKinds(*store);
}

// A store answers with the caller's default when it can't read a key as the requested kind. Each
// key is therefore read with two different defaults: getting both back means the value is
// unreadable, while a number that happens to equal one default fails the other comparison.
void Registry::CheckKinds(engine::PreferenceStore& s) {
    // Whole-number keys holding text were not written by this game: said once, read as their defaults,
    // and the file kept as found before the first write replaces them.
    static constexpr const char* wholeKeys[] = {CoinCountKey,
                                                LevelNoKey,
                                                StageNoKey,
                                                HighScoreKey,
                                                SoundKey,
                                                MusicKey,
                                                VibrationKey,
                                                HammerBoosterCountKey,
                                                ColorfulBoosterCountKey,
                                                ColorRefInfoPanelShowedKey,
                                                BlackBlockTutorialShowedKey,
                                                PlacementTutorialKey,
                                                MergeTutorialKey,
                                                Merge2TutorialKey,
                                                ColorSumTutorialKey,
                                                HammerBoosterTutorialKey,
                                                BrushBoosterTutorialKey,
                                                ScreenShotIndexKey};
    std::string wrong;
    for (const char* key : wholeKeys)
        if (s.HasKey(key) && s.GetInt(key, INT_MIN) == INT_MIN && s.GetInt(key, INT_MAX) == INT_MAX)
            wrong += (wrong.empty() ? "" : ", ") + std::string(key);
    // The same two-default test for text keys, with control characters that a comma-separated list
    // of numbers doesn't contain.
    for (const char* key : {IncrementalButtonLevelKey, RandomLevelsKey})
        if (s.HasKey(key) && s.GetString(key, "\x01") == "\x01" && s.GetString(key, "\x02") == "\x02")
            wrong += (wrong.empty() ? "" : ", ") + std::string(key);
    // A switch holding another number reads as on; said here, once a session.
    std::string odd;
    // This runs before the early return below, so an odd switch value is reported even when every
    // key is of the right kind.
    for (const char* key : {SoundKey, MusicKey, VibrationKey}) {
        const int value = s.GetInt(key, 1);  // text reads as 1 here and is told above
        if (value != 0 && value != 1)
            odd += (odd.empty() ? "" : ", ") + std::string(key) + " = " + std::to_string(value);
    }
    if (!odd.empty()) std::fprintf(stderr, "hueblocks: save: %s; expected 0 or 1, using on\n", odd.c_str());
    if (wrong.empty()) return;
    // An empty path means no copy was kept, and the message then leaves that part out.
    const std::string copy = s.KeepCopy();
    std::fprintf(stderr, "hueblocks: save: %s not of the kind this game stores; using defaults%s\n",
                 wrong.c_str(), copy.empty() ? "" : (", the file as found is kept at " + copy).c_str());
}

// The fallback is a single static instance, so with no store set, a value written by one call is
// there for the next.
engine::PreferenceStore& Registry::Store() {
    static engine::MemoryPreferenceStore fallback;
    return store ? *store : fallback;
}

int Registry::ReadInt(const char* key, int defaultValue) {
    // Counts are read every frame in play; one reused key string keeps that free of allocations.
    return Store().GetInt(KeyText(key), defaultValue);
}

// Saving on each write means a change doesn't wait for a later flush, so setters suit events
// rather than per-frame use.
void Registry::WriteInt(const char* key, int value) {
    Store().SetInt(KeyText(key), value);
    Store().Save();
}

// Clamps on reading as well as writing, since the stored number may not come from WriteCount: a
// stored -5 coins reads as 0. The default is clamped too, so it has to lie within the range to
// come through unchanged.
int Registry::ReadCount(const char* key, int defaultValue, int lowest) {
    return std::clamp(ReadInt(key, defaultValue), lowest, MaxCount);
}

void Registry::WriteCount(const char* key, int value, int lowest) {
    WriteInt(key, std::clamp(value, lowest, MaxCount));
}

// Only positive numbers are true here, so a stored -1 reads false; ReadSwitch reads the same -1 as
// on.
bool Registry::ReadBool(const char* key, bool defaultValue) {
    return ReadInt(key, defaultValue ? 1 : 0) > 0;
}

void Registry::WriteBool(const char* key, bool value) {
    WriteInt(key, value ? 1 : 0);
}

int Registry::CoinCount() {
    return ReadCount(CoinCountKey, 0);
}
void Registry::CoinCount(int value) {
    WriteCount(CoinCountKey, value);
}
int Registry::LevelNo() {
    return ReadCount(LevelNoKey, 0);
}
void Registry::LevelNo(int value) {
    WriteCount(LevelNoKey, value);
}
int Registry::StageNo() {
    return ReadCount(StageNoKey, 0);
}
void Registry::StageNo(int value) {
    WriteCount(StageNoKey, value);
}
// The lower bound of -1 is needed on both the read and the write; the usual 0 would turn "no score
// yet" into a recorded score of 0.
int Registry::HighScore() {
    return ReadCount(HighScoreKey, -1, -1);
}
void Registry::HighScore(int value) {
    WriteCount(HighScoreKey, value, -1);
}
// Only an exact 0 is off, and a missing key reads as 1, so the switches start on.
bool Registry::ReadSwitch(const char* key) {
    return ReadInt(key, 1) != 0;
}

bool Registry::SoundOn() {
    return ReadSwitch(SoundKey);
}
void Registry::SoundOn(bool value) {
    WriteBool(SoundKey, value);
}
bool Registry::MusicOn() {
    return ReadSwitch(MusicKey);
}
void Registry::MusicOn(bool value) {
    WriteBool(MusicKey, value);
}
bool Registry::VibrationOn() {
    return ReadSwitch(VibrationKey);
}
void Registry::VibrationOn(bool value) {
    WriteBool(VibrationKey, value);
}
// The default of 1 gives a new player one hammer; once the stock is written as 0 it stays 0. The
// colourful booster works the same way.
int Registry::HammerBoosterCount() {
    return ReadCount(HammerBoosterCountKey, 1);
}
void Registry::HammerBoosterCount(int value) {
    WriteCount(HammerBoosterCountKey, value);
}
int Registry::ColorfulBoosterCount() {
    return ReadCount(ColorfulBoosterCountKey, 1);
}
void Registry::ColorfulBoosterCount(int value) {
    WriteCount(ColorfulBoosterCountKey, value);
}
bool Registry::ColorRefInfoShowed() {
    return ReadBool(ColorRefInfoPanelShowedKey, false);
}
void Registry::ColorRefInfoShowed(bool value) {
    WriteBool(ColorRefInfoPanelShowedKey, value);
}
bool Registry::BlackBlockInfoShowed() {
    return ReadBool(BlackBlockTutorialShowedKey, false);
}
void Registry::BlackBlockInfoShowed(bool value) {
    WriteBool(BlackBlockTutorialShowedKey, value);
}
bool Registry::PlacementTutorialCompleted() {
    return ReadBool(PlacementTutorialKey, false);
}
void Registry::PlacementTutorialCompleted(bool value) {
    WriteBool(PlacementTutorialKey, value);
}
bool Registry::MergeTutorialCompleted() {
    return ReadBool(MergeTutorialKey, false);
}
void Registry::MergeTutorialCompleted(bool value) {
    WriteBool(MergeTutorialKey, value);
}
bool Registry::MergeTutorial2Completed() {
    return ReadBool(Merge2TutorialKey, false);
}
void Registry::MergeTutorial2Completed(bool value) {
    WriteBool(Merge2TutorialKey, value);
}
bool Registry::ColorSumTutorialCompleted() {
    return ReadBool(ColorSumTutorialKey, false);
}
void Registry::ColorSumTutorialCompleted(bool value) {
    WriteBool(ColorSumTutorialKey, value);
}
bool Registry::HammerBoosterTutorialCompleted() {
    return ReadBool(HammerBoosterTutorialKey, false);
}
void Registry::HammerBoosterTutorialCompleted(bool value) {
    WriteBool(HammerBoosterTutorialKey, value);
}
bool Registry::BrushBoosterTutorialCompleted() {
    return ReadBool(BrushBoosterTutorialKey, false);
}
void Registry::BrushBoosterTutorialCompleted(bool value) {
    WriteBool(BrushBoosterTutorialKey, value);
}
int Registry::ScreenshotIndex() {
    return ReadCount(ScreenShotIndexKey, 0);
}
void Registry::ScreenshotIndex(int value) {
    WriteCount(ScreenShotIndexKey, value);
}

std::string Registry::RandomisedLevels() {
    return Store().GetString(RandomLevelsKey, "");
}

// Dropping the cache also makes GetRandomLevel check the new text against the level set. Writing
// an empty string therefore forces a fresh cycle.
void Registry::RandomisedLevels(const std::string& value) {
    Store().SetString(RandomLevelsKey, value);
    Store().Save();
    randomLevels.reset();
}

int Registry::GetBoosterCount(BoosterType type) {
    switch (type) {
        case BoosterType::Hammer:
            return HammerBoosterCount();
        case BoosterType::ColorfulPaint:
            return ColorfulBoosterCount();
        default:
            return 0;
    }
}

void Registry::SetBoosterCount(BoosterType type, int value) {
    switch (type) {
        case BoosterType::Hammer:
            HammerBoosterCount(value);
            break;
        case BoosterType::ColorfulPaint:
            ColorfulBoosterCount(value);
            break;
        default:
            break;
    }
}

// Goes through the same keys as the named properties, so completing a tutorial by type also shows
// in, for example, MergeTutorialCompleted.
bool Registry::IsTutorialCompleted(TutorialType type) {
    const char* key = TutorialKey(type);
    return key && ReadBool(key, false);
}

void Registry::SetTutorialComplete(TutorialType type) {
    if (const char* key = TutorialKey(type)) WriteBool(key, true);
}

// Corrections stay in memory until SetIncrementalLevel next writes. "5,0,2,9,7" loads as 5, 1, 2,
// 9: the fifth entry is cut and the 0 is raised. "5,6" is too short, so all four become 1.
void Registry::LoadIncrementalLevels() {
    if (incrementalButtonLevels) return;
    auto parsed = ParseList(Store().GetString(IncrementalButtonLevelKey, DefaultIncrementalLevels));
    // Text the game never writes (too short, not numbers) would otherwise leave buttons without a level.
    if (!parsed || parsed->size() < 4) parsed = ParseList(DefaultIncrementalLevels);
    parsed->resize(4);
    // Level 0 or below would make prices free or negative.
    for (int& level : *parsed)
        level = std::clamp(level, 1, MaxUpgradeLevel);
    incrementalButtonLevels = std::move(parsed);
}

// A type outside the four buttons reads 0, a value no real button can have because loaded levels
// start at 1.
int Registry::GetIncrementalLevel(IncrementalButtonType type) {
    LoadIncrementalLevels();
    const int index = int(type);
    return index >= 0 && index < 4 ? (*incrementalButtonLevels)[index] : 0;
}

void Registry::SetIncrementalLevel(IncrementalButtonType type, int level) {
    const int index = int(type);
    // Rejected before loading, so an unknown type neither fills the cache nor touches the store.
    if (index < 0 || index >= 4) return;
    // Loading first keeps the other three levels when nothing has read them yet this session.
    LoadIncrementalLevels();
    (*incrementalButtonLevels)[index] = std::clamp(level, 1, MaxUpgradeLevel);
    Store().SetString(KeyText(IncrementalButtonLevelKey), Join(*incrementalButtonLevels));
    Store().Save();
}

// Needs a loaded queue. It bypasses the RandomisedLevels setter because that one drops the cache,
// and GetRandomLevel still reads the front right after this call.
void Registry::WriteRandomLevels() {
    Store().SetString(KeyText(RandomLevelsKey), Join(*randomLevels));
    Store().Save();
}

// Doesn't advance the queue: repeated calls return the same level until RemoveOneRandomLevel drops
// it, so a retried level stays the same.
int Registry::GetRandomLevel(const ILevelSetConfig& levelSet) {
    // A cached queue is returned without comparing it to levelSet; the fit check runs only when
    // the stored text is loaded.
    if (randomLevels && !randomLevels->empty()) return randomLevels->front();
    const int n = int(levelSet.LevelConfigs().size());
    // Returns before the cache is created. The 0 is no usable index here, so a caller has to rule
    // out an empty set first.
    if (n <= 0) return 0;

    randomLevels.emplace();
    const std::string stored = RandomisedLevels();
    if (!Trim(stored).empty()) {
        // A stored queue is kept only if every entry names an existing level: text the game did not
        // write, or a queue from a longer level set, is replaced by a fresh cycle.
        auto parsed = ParseList(stored);
        // Text such as ",," parses to an empty list and must fail here, or front() would be called
        // on an empty queue.
        const bool fits = parsed && !parsed->empty() &&
                          std::all_of(parsed->begin(), parsed->end(), [n](int i) { return i >= 0 && i < n; });
        if (fits) {
            randomLevels = std::move(parsed);
            return randomLevels->front();
        }
    }

    // RandomStartLevel is 1-based and the pool holds 0-based indices. With 6 levels and a start of
    // 3 the pool is 2, 3, 4, and level 5 is added after the draw. A start beyond the set is
    // lowered to n, which leaves the pool empty and makes a cycle of the last level alone.
    const int start = std::clamp(levelSet.RandomStartLevel(), 1, n);
    std::vector<int> pool;
    for (int i = start - 1; i <= n - 2; ++i)
        pool.push_back(i);
    while (!pool.empty()) {
        // Each draw is removed from the pool, so no level repeats within a cycle. The pool's size
        // is passed as an exclusive upper bound, as k has to be a valid index.
        const int k = engine::Random::Range(0, int(pool.size()));
        randomLevels->push_back(pool[k]);
        pool.erase(pool.begin() + k);
    }
    // The last level always closes a drawn cycle. The next one opens from the pool, so the last
    // level isn't played twice in a row unless it is the only one in the cycle.
    randomLevels->push_back(n - 1);
    WriteRandomLevels();
    return randomLevels->front();
}

// "3,0,4" becomes "0,4". Removing the final entry stores empty text, and the next GetRandomLevel
// then draws a new cycle.
void Registry::RemoveOneRandomLevel() {
    if (!randomLevels || randomLevels->empty()) return;
    randomLevels->erase(randomLevels->begin());
    WriteRandomLevels();
}
