#pragma once
// A game session on a fresh headless backend, as the fixtures and the benchmarks' games start one.

#include <memory>

#include "config/ConfigBundle.hpp"
#include "engine/PreferenceStore.hpp"
#include "engine/headless/HeadlessBackend.hpp"
#include "game/GameSession.hpp"

namespace testing_support {

// `headless` is left pointing at the session's backend, for tests that script its input.
inline std::unique_ptr<GameSession> StartHeadlessSession(std::unique_ptr<ConfigBundle> configs,
                                                         engine::PreferenceStore& store,
                                                         engine::HeadlessBackend*& headless,
                                                         bool developmentBuild = false) {
    SessionSettings settings;
    settings.configs = std::move(configs);
    settings.store = &store;
    auto backend = std::make_unique<engine::HeadlessBackend>();
    headless = backend.get();
    settings.backend = std::move(backend);
    settings.developmentBuild = developmentBuild;
    return std::make_unique<GameSession>(std::move(settings));
}

}  // namespace testing_support
