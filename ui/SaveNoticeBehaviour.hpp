#pragma once
// The small standing notice "progress is not being saved" while the save refuses writes.

#include "engine/Behaviour.hpp"

namespace engine {
class PreferenceStore;
class Text;
}  // namespace engine

// Follows the store's state every frame: shown while a write is pending, gone once a retry succeeds.
class SaveNoticeBehaviour final : public engine::Behaviour {
  public:
    static constexpr const char* Message = "progress is not being saved";

    SaveNoticeBehaviour(engine::PreferenceStore& store, engine::Text& text);
    void Update() override;

  private:
    engine::PreferenceStore& _store;
    engine::Text& _text;
};
