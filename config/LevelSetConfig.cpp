#include "config/LevelSetConfig.hpp"

#include "config/Registry.hpp"

const ScriptableLevelConfig* ScriptableLevelSetConfig::GetLevelConfig(int levelNo) const {
    const int n = int(_levelConfigs.size());
    if (n == 0) return nullptr;
    // A save edited by hand can hold a negative index; it must not reach before the first level.
    if (levelNo < 0) levelNo = 0;
    if (levelNo < n) {
        // While the set's own levels are played, so the first random level after them allocates nothing.
        if (n >= 5) Registry::ReserveRandomLevels(n);
        return &_levelConfigs[levelNo];
    }
    if (n >= 5) return &_levelConfigs[Registry::GetRandomLevel(*this)];
    return &_levelConfigs[levelNo % n];
}
