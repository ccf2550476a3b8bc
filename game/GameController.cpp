/*
 * Builds the three system lists once and drives them from the engine's callbacks. Awake puts the
 * configuration assets into the shared contexts, creates the lists and then initializes them; from
 * then on FixedUpdate, Update and LateUpdate each run one list's execute pass followed by its
 * cleanup pass. The systems work on those contexts, while the controller itself keeps the running
 * frame-rate average.
 */
#include "game/GameController.hpp"

#include <fmt/format.h>
#include <cmath>

#include "config/BlockConfig.hpp"
#include "config/BoosterConfig.hpp"
#include "config/GameConfig.hpp"
#include "config/LevelSetConfig.hpp"
#include "config/ParticleConfig.hpp"
#include "config/Registry.hpp"
#include "config/TileConfig.hpp"
#include "config/TutorialConfig.hpp"
#include "core/Saturating.hpp"
#include "ecs/Contexts.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Input.hpp"
#include "engine/Text.hpp"
#include "engine/Time.hpp"
#include "game/DebugOptions.hpp"
#include "game/SystemLists.hpp"

GameController::GameController(Settings settings) : _settings(settings) {}

// Defined here because the header only forward-declares the list classes, and unique_ptr needs the
// complete types to delete them.
GameController::~GameController() = default;

void GameController::Awake() {
    engine::Application::SetTargetFrameRate(60);
    if (_settings.developmentBuild) StartDebugConsole();
    if (_settings.fpsText) _settings.fpsText->GetGameObject()->SetActive(_settings.showFps);

    _contexts = &Contexts::sharedInstance();
    auto& config = _contexts->config;
    config.SetLevelSetConfig(_settings.levelSetConfigs);
    // The saved number counts from zero: a saved 4 is the level the debug console shows as 5.
    config.SetLevelConfig(_settings.levelSetConfigs->GetLevelConfig(Registry::LevelNo()));
    config.SetGameConfig(_settings.gameConfig);
    config.SetTileConfig(_settings.tileConfig);
    config.SetBlockConfig(_settings.blockConfig);
    config.SetParticleConfig(_settings.particleConfig);
    config.SetBoosterConfig(_settings.boosterConfig);
    config.SetTutorialConfig(_settings.tutorialConfig);

    // Collectors exist from here on, so they see the stage the initialize pass sets.
    _updateSystem = std::make_unique<UpdateSystems>(*_contexts);
    _fixUpdateSystem = std::make_unique<FixUpdateSystems>(*_contexts);
    _lateUpdateSystem = std::make_unique<LateUpdateSystems>(*_contexts);

    // The update list goes first, as its first entry seeds the data, level and game singletons.
    _updateSystem->Initialize();
    _fixUpdateSystem->Initialize();
    _lateUpdateSystem->Initialize();
}

void GameController::FixedUpdate() {
    _fixUpdateSystem->Execute();
    _fixUpdateSystem->Cleanup();
}

void GameController::Update() {
    _updateSystem->Execute();
    _updateSystem->Cleanup();
    if (_settings.developmentBuild) UpdateDiagnostics();
    if (engine::Input::GetKeyDown(engine::Key::K)) TakeScreenShots(true);
}

void GameController::LateUpdate() {
    _lateUpdateSystem->Execute();
    _lateUpdateSystem->Cleanup();
}

void GameController::UpdateDiagnostics() {
    const float dt = engine::Time::DeltaTime();
    if (dt <= 0) return;  // a paused or zero-length frame has no rate
    const float fps = 1.0f / dt;
    // A running mean without stored samples: an average of 60 over 3 frames and a new 40 give (60
    // * 3 + 40) / 4 = 55. Frames skipped above do not count.
    _avgFps = (_avgFps * float(_frameCount) + fps) / float(_frameCount + 1);
    ++_frameCount;
    if (_settings.fpsText) {
        // Format "0": the nearest whole number, halves away from zero.
        _settings.fpsText->text = fmt::format("Fps: {} Avg Fps: {}", std::lround(fps), std::lround(_avgFps));
    }
}

engine::RoutineHandle GameController::TakeScreenShots(bool portrait) {
    _portrait = portrait;
    engine::Routine routine;
    // The waits add up to two seconds, and the index is read only when the call runs, so it builds
    // on any change made meanwhile.
    routine.Wait(0.5f).Wait(0.5f).Wait(0.5f).Wait(0.5f).Call(
        [] { Registry::ScreenshotIndex(SaturatingAdd(Registry::ScreenshotIndex(), 1)); });
    return engine::Routines::Start(std::move(routine), GetGameObject());
}

void GameController::SetAndTakeScreenShot(int, int, bool) {}

int GameController::_screenShotIndex() const {
    return Registry::ScreenshotIndex();
}

void GameController::_screenShotIndex(int value) {
    Registry::ScreenshotIndex(value);
}
