#pragma once
// A fresh headless engine per test, with the backend at hand for scripted input and records.

#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Scene.hpp"
#include "engine/headless/HeadlessBackend.hpp"

namespace engine_test {

class EngineTest : public ::testing::Test {
  protected:
    EngineTest() {
        auto backend = std::make_unique<engine::HeadlessBackend>();
        headless = backend.get();
        engine = std::make_unique<engine::Engine>(std::move(backend));
    }

    engine::HeadlessBackend* headless;
    std::unique_ptr<engine::Engine> engine;
};

inline void ExpectVecNear(engine::Float3 actual, engine::Float3 expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

}  // namespace engine_test
