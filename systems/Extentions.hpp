#pragma once
// Colour arithmetic, board tests, slot geometry, short-lived entity factories and small utilities shared
// by every system. Stateless.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Types.hpp"

class Contexts;
class GameEntity;
class BlockColorComponent;
namespace engine {
class Transform;
enum class HapticPreset : int;
}  // namespace engine

// Static helpers of the game rules (the spelling is the game's own).
class Extentions {
  public:
    Extentions() = delete;

    // --- Colour model: a composition counts merged units of Pink (x), Yellow (y) and Blue (z).

    // Counts are clamped to 0..1 first; never None (the empty composition reads as Black).
    static BlockColor ConvertVector3IntToBlockColor(Int3 composition);
    // The one-unit composition of an enum colour; None and flag combinations give Pink.
    static Int3 ConvertBlockColorEnumToBlockColor(BlockColor color);
    // Every positive count reduced to 1; absent component (0,0,0); black, empty or negative give Pink.
    static Int3 GetBlockColor(const BlockColorComponent* component);
    static Int3 GetBlockColor(Int3 composition);
    // Exactly one positive count and the others 0. False for an entity without BlockColor.
    static bool IsMainColor(const GameEntity* entity);
    static bool IsMainColor(Int3 composition);
    // Same primary or mixed pattern of positive counts, never black, never with a negative count.
    static bool IsSameColor(const BlockColorComponent& a, const BlockColorComponent& b);
    static bool IsSameColor(Int3 a, Int3 b);
    // Two units of one primary merged in, or a rainbow cube holding any unit.
    static bool TwoOfTheSameColor(const GameEntity* entity);
    static bool TwoOfTheSameColor(Int3 composition, bool rainbow);
    static bool IsBlack(const BlockColorComponent& component);
    static bool IsBlack(Int3 composition);
    static int GetBlockLevel(const BlockColorComponent& component);

    // --- Board tests and slot geometry.

    // Existing tiles next to the entity's cell, in the order right, left, up, down.
    static std::vector<GameEntity*> GetNeighbourTiles(const GameEntity* entity);  // the shared contexts
    static std::vector<GameEntity*> GetNeighbourTiles(Contexts& contexts, const GameEntity* entity);
    // Same, into the caller's buffer (cleared first) so hot paths allocate nothing.
    static std::vector<GameEntity*>& GetNeighbourTiles(Contexts& contexts, const GameEntity* entity,
                                                       std::vector<GameEntity*>& buffer);
    // Whether a block may be dropped on the entity; emptiness is the caller's check.
    static bool IsPlaceableTile(const GameEntity* entity, bool isMainColor);
    // An offered block that may be picked up: exists, has BlockColor, has no Tile.
    static bool IsSelectableBlock(const GameEntity* entity);
    // Scale of an offered block in its slot, by shape and by whether it sits in the main slot.
    static Float3 GetBlockScale(const GameEntity* entity);
    // Offset from a block's own cell to the middle of its shape; (0,0,0) unless an offered shaped block.
    static Float3 GetBlockCenter(const GameEntity* entity);

    // --- Factories, each creating one entity.

    static GameEntity* CreateGameEntity(Contexts& contexts, Float3 position, Float3 rotation, Float3 scale);
    // Null while sound is switched off; the entity removes itself after 1.5 s.
    static GameEntity* CreateSoundEntity(Contexts& contexts, Float3 position, std::string_view name);
    static GameEntity* CreateParticleEntity(Contexts& contexts, Float3 position, std::string_view name);
    static void RequestHaptic(Contexts& contexts, engine::HapticPreset preset);

    // --- Utilities.

    // Short display form: 999, 1.23K, 1000K, 2.5M, 3B; '.' as the decimal separator on every device.
    static std::string NumberToString(int x);
    // Three engine draws in the order x, y, z, both bounds included.
    static Float3 RandomVector3(float minX, float maxX, float minY, float maxY, float minZ, float maxZ);
    template <class T>
    static std::vector<T> CopyArray(const std::vector<T>& array) {
        return array;
    }
    // An absent array copies to an absent result.
    template <class T>
    static std::optional<std::vector<T>> CopyArray(const std::vector<T>* array) {
        if (!array) return std::nullopt;
        return *array;
    }
    // Any tween, playing or paused, targets the transform.
    static bool IsTweening(const engine::Transform* transform);
};
