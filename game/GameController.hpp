#pragma once
// The one engine component that starts the game and drives the three system lists from the engine's clocks.

#include <memory>

#include "engine/Behaviour.hpp"
#include "engine/Routines.hpp"

class Contexts;
class ScriptableLevelSetConfig;
class ScriptableGameConfig;
class ScriptableTileConfig;
class ScriptableBlockConfig;
class ScriptableParticleConfig;
class ScriptableBoosterConfig;
class ScriptableTutorialConfig;
class UpdateSystems;
class FixUpdateSystems;
class LateUpdateSystems;
namespace engine {
class Text;
}

class GameController final : public engine::Behaviour {
  public:
    // Set on the scene object before it is attached; the assets outlive the controller.
    struct Settings {
        const ScriptableLevelSetConfig* levelSetConfigs = nullptr;
        const ScriptableGameConfig* gameConfig = nullptr;
        const ScriptableTileConfig* tileConfig = nullptr;
        const ScriptableBlockConfig* blockConfig = nullptr;
        const ScriptableParticleConfig* particleConfig = nullptr;
        const ScriptableBoosterConfig* boosterConfig = nullptr;
        const ScriptableTutorialConfig* tutorialConfig = nullptr;
        engine::Text* fpsText = nullptr;
        bool developmentBuild = false;
        bool showFps = false;
    };

    explicit GameController(Settings settings);
    ~GameController() override;

    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

    // Four half-second waits, then the screenshot counter goes up; `portrait` is kept and not read.
    engine::RoutineHandle TakeScreenShots(bool portrait);
    // Captures are taken by the window's own shot command; this hook is kept for callers and does nothing.
    void SetAndTakeScreenShot(int width, int height, bool portrait);

    int _screenShotIndex() const;
    void _screenShotIndex(int value);

    float averageFps() const { return _avgFps; }
    int frameCount() const { return _frameCount; }
    const Settings& settings() const { return _settings; }
    // The frame's update list, so a benchmark can time exactly what a frame runs.
    UpdateSystems& updateSystems() { return *_updateSystem; }

  protected:
    void Awake() override;

  private:
    void UpdateDiagnostics();

    Settings _settings;
    bool _portrait = true;
    float _avgFps = 0;
    int _frameCount = 0;
    Contexts* _contexts = nullptr;
    std::unique_ptr<UpdateSystems> _updateSystem;
    std::unique_ptr<FixUpdateSystems> _fixUpdateSystem;
    std::unique_ptr<LateUpdateSystems> _lateUpdateSystem;
};
