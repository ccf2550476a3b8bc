#include "config/BlockConfig.hpp"

#include "engine/Random.hpp"

int ScriptableBlockConfig::GetColorScore(Int3 composition) const {
    // Only which primaries are present decides the colour, so the amounts are clamped to 0..1 first.
    const bool x = composition.x > 0, y = composition.y > 0, z = composition.z > 0;
    if (x && !y && !z) return _pinkScore;
    if (!x && y && !z) return _yellowScore;
    if (!x && !y && z) return _blueScore;
    if (x && y && !z) return _redScore;
    if (x && !y && z) return _purpleScore;
    if (!x && y && z) return _greenScore;
    return 0;  // black, and the empty composition that also reads as black
}

const ComboMessageTextsInfo* ScriptableBlockConfig::GetComboMessageTextInfo(int count) const {
    if (_comboMessageTextsInfos.empty()) return nullptr;
    if (int(_comboMessageTextsInfos.size()) < count) return &_comboMessageTextsInfos.back();
    for (const auto& info : _comboMessageTextsInfos)
        if (info.Count == count) return &info;
    return nullptr;
}

const ComboColorInfo* ScriptableBlockConfig::Find(BlockColor blockColor) const {
    for (const auto& info : _comboColorInfos)
        if (info.BlockColor == blockColor) return &info;
    return nullptr;
}

Color ScriptableBlockConfig::GetComboColor(BlockColor blockColor) const {
    if (const auto* info = Find(blockColor)) return info->ComboColor;
    return GetRandomComboColor();
}

Color ScriptableBlockConfig::GetRandomComboColor() const {
    // Draws of 0..5 only ever hit None, Pink, Yellow or Blue; without one of them the draw would never end.
    const bool drawable = Find(BlockColor::None) || Find(BlockColor::Pink) || Find(BlockColor::Yellow) ||
                          Find(BlockColor::Blue);
    if (!drawable) return _comboColorInfos.empty() ? Color{1, 1, 1, 1} : _comboColorInfos.front().ComboColor;
    for (;;) {
        if (const auto* info = Find(BlockColor(engine::Random::Range(0, 6)))) return info->ComboColor;
    }
}
