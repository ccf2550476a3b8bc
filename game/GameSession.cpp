#include "game/GameSession.hpp"

#include <cstdlib>

#include "config/AssetLoader.hpp"
#include "config/Registry.hpp"
#include "ecs/Contexts.hpp"
#include "engine/Canvas.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/ProgramPaths.hpp"
#include "engine/Random.hpp"
#include "engine/RumbleHapticSink.hpp"
#include "engine/Text.hpp"
#include "engine/Ui.hpp"
#include "game/DebugOptions.hpp"
#include "game/GameController.hpp"
#include "ui/BackgroundMusicBehaviour.hpp"
#include "ui/GameUi.hpp"
#include "ui/GuiManager.hpp"
#include "ui/PauseMenuBehaviour.hpp"
#include "ui/SaveNoticeBehaviour.hpp"
#include "ui/UiFactory.hpp"
#include "views/GameScene.hpp"
#include "views/TileBehaviour.hpp"

#ifndef HB_SOURCE_ASSETS
#define HB_SOURCE_ASSETS "assets"
#endif

std::filesystem::path GameSession::DefaultAssetFolder() {
    if (const char* env = std::getenv("HUEBLOCKS_ASSETS"); env && *env) return env;
    // An installed game's own assets win over the tree it was built from, which may since have changed.
    if (auto installed = engine::InstalledBeside("share/hueblocks"); !installed.empty()) return installed;
    return HB_SOURCE_ASSETS;
}

SessionSettings::SessionSettings() = default;
SessionSettings::~SessionSettings() = default;
SessionSettings::SessionSettings(SessionSettings&&) noexcept = default;

GameSession::GameSession(SessionSettings settings) : _store(settings.store) {
    _configs = settings.configs
                   ? std::move(settings.configs)
                   : AssetLoader::Load(settings.assets.empty() ? DefaultAssetFolder() : settings.assets);
    Registry::Use(_store);
    engine::Random::InitState(settings.seed);
    // Every session starts from a fresh world, so runs in one process never see each other's entities.
    Contexts::sharedInstance(std::make_unique<Contexts>());

    _engine = std::make_unique<engine::Engine>(std::move(settings.backend));
    if (!settings.analyticsFile.empty())
        _analytics.file = std::make_unique<engine::JsonLinesAnalyticsSink>(settings.analyticsFile);
    engine::Analytics::SetSink(&_analytics);
    _rumble = std::make_unique<engine::RumbleHapticSink>();
    _haptics.next = _rumble.get();
    engine::Haptics::SetSink(&_haptics);
    _probes.analytics = &_analytics.recorder;
    _probes.haptics = &_haptics.recorder;
    _ui = std::make_unique<engine::UiSystem>(*_engine);
    RegisterDebugOptions(*_store);

    // Views and panels come before the controller, as in the authored scene: their listener entities and the
    // camera entities exist before the system lists are built.
    BuildGameScene(
        {_configs->gameConfig, _configs->blockConfig, _configs->tileConfig, _configs->particleConfig});
    GameUi ui = BuildGameUi();
    _probes.shownPanel = [gui = ui.gui] {
        for (int i = int(gui->Panels.size()) - 1; i >= 0; --i)
            if (gui->Panels[std::size_t(i)] && gui->Panels[std::size_t(i)]->ActiveInHierarchy()) return i;
        return -1;
    };
    _probes.paused = [pause = ui.pauseMenu] { return pause->Paused(); };
    _probes.tileGlow = [](GameEntity* tile) {
        auto* view = tile->hasView() ? dynamic_cast<TileBehaviour*>(tile->view().IView) : nullptr;
        if (!view) return std::pair<bool, bool>{false, false};
        return std::pair<bool, bool>{view->glow && view->glow->ActiveSelf(),
                                     view->glowRed && view->glowRed->ActiveSelf()};
    };

    GameController::Settings controller;
    controller.levelSetConfigs = &_configs->levelSet;
    controller.gameConfig = &_configs->gameConfig;
    controller.tileConfig = &_configs->tileConfig;
    controller.blockConfig = &_configs->blockConfig;
    controller.particleConfig = &_configs->particleConfig;
    controller.boosterConfig = &_configs->boosterConfig;
    // Tutorial lookups follow the running level, not the saved number (a reset or an edited save parts them).
    _configs->tutorialConfig.UseLevelNumber([] {
        DataContext& data = Contexts::sharedInstance().data;
        return data.hasLevelNumber() ? data.levelNumber().Number : Registry::LevelNo();
    });
    controller.tutorialConfig = &_configs->tutorialConfig;
    controller.developmentBuild = settings.developmentBuild;
    controller.showFps = settings.showFps;
    if (settings.developmentBuild) {
        // The frame-rate readout, small in the bottom-left corner over every panel.
        controller.fpsText = ui::MakeText("FpsText", ui::RectOf(ui.canvas->GetGameObject()),
                                          ui::Place::At(ui::kBottomLeft, {230.0f, 30.0f}, {440.0f, 50.0f}),
                                          "", 30, engine::Color(1.0f, 1.0f, 1.0f, 0.85f));
        controller.fpsText->alignment = engine::TextAlignment::MiddleLeft;
    }
    _controller = engine::GameObject::Create("GameController")->AddComponent<GameController>(controller);
    engine::GameObject::Create("BackgroundMusic")->AddComponent<BackgroundMusicBehaviour>();
    {
        // Above every panel, top centre: a player must know when progress stays in memory only.
        auto* notice =
            ui::MakeText("SaveNoticeText", ui::RectOf(ui.canvas->GetGameObject()),
                         ui::Place::At(ui::kTop, {0.0f, -30.0f}, {900.0f, 50.0f}),
                         SaveNoticeBehaviour::Message, 30, engine::Color(1.0f, 0.45f, 0.35f, 0.95f));
        notice->GetGameObject()->SetActive(false);
        engine::GameObject::Create("SaveNotice")->AddComponent<SaveNoticeBehaviour>(*_store, *notice);
    }
}

GameSession::~GameSession() {
    // Views and systems go with the engine, before the contexts they listen to.
    _ui.reset();
    _engine.reset();
    engine::Analytics::SetSink(nullptr);
    engine::Haptics::SetSink(nullptr);
    Contexts::sharedInstance(std::make_unique<Contexts>());
    Registry::Use(nullptr);
}

Contexts& GameSession::contexts() {
    return Contexts::sharedInstance();
}

void GameSession::RunFrames(int count) {
    _engine->RunFrames(count);
}
