#pragma once
// The game's background track: started with the session, on while the player's music switch is on,
// turned down while the pause menu holds the game.

#include "engine/Behaviour.hpp"

class BackgroundMusicBehaviour final : public engine::Behaviour {
  public:
    // assets/sounds/<Track>.wav, made by tools/make_sounds.py.
    static constexpr const char* Track = "BackgroundMusic";

    void Update() override;

  private:
    bool _started = false;
};
