/*
 * Turns the score and the level's target into a text, a bar fill and a spark position. Start-up,
 * Initialize() and score events all lead to UpdateScoreText(), which reads the current values from
 * the contexts instead of taking them from the event. Each update replaces the animations of the
 * one before.
 */
#include "ui/ScorePanelBehaviour.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "config/LevelConfig.hpp"
#include "ecs/Contexts.hpp"
#include "engine/GameObject.hpp"
#include "engine/Image.hpp"
#include "engine/Particles.hpp"
#include "engine/Text.hpp"
#include "engine/Transform.hpp"
#include "engine/Tween.hpp"
#include "engine/UiTween.hpp"

void ScorePanelBehaviour::OnStart() {
    if (fillParticle != nullptr) {
        fillParticle->Stop(true, true);
        fillParticle->Clear();
    }
    _contexts = &Contexts::sharedInstance();
    _contexts->game.CreateEntity()->AddAnyScoreListener(this);
    UpdateScoreText();
}

void ScorePanelBehaviour::OnAnyScore(GameEntity*, int) {
    UpdateScoreText();
}

void ScorePanelBehaviour::UpdateScoreText() {
    // Initialize() may be called before OnStart() has set the contexts, so they are fetched here
    // when needed.
    if (_contexts == nullptr) _contexts = &Contexts::sharedInstance();
    auto& game = _contexts->game;
    if (!game.hasScore()) game.SetScore(0);
    const int s = game.score().Value;
    const int t =
        _contexts->config.hasLevelConfig() ? _contexts->config.levelConfig().value->TargetScore() : 0;
    // Targets are positive by validation; a zero one shows an empty bar instead of dividing by zero.
    const float f = t != 0 ? float(s) / float(t) : 0.0f;

    engine::Transform* spark = fillParticle != nullptr ? fillParticle->GetTransform() : nullptr;
    // Old tweens are stopped first, or they would go on pulling the bar and spark towards the
    // previous score.
    if (fillImage != nullptr) engine::Tween::Kill(fillImage);
    if (spark != nullptr) {
        engine::Tween::Kill(spark);
        fillParticle->Clear();
    }

    // An empty bar is set directly, without a tween, so a restart does not show it draining.
    if (f == 0.0f) {
        if (fillImage != nullptr) fillImage->SetFillAmount(0.0f);
        if (spark != nullptr) {
            Float3 p = spark->LocalPosition();
            spark->SetLocalPosition(Float3(fillParticleStartPositionX, p.y, p.z));
            fillParticle->Stop();
        }
    } else {
        if (fillImage != nullptr)
            engine::UiTween::FillAmount(fillImage, f, TweenTime).SetEase(engine::Ease::OutQuad);
        if (spark != nullptr) {
            fillParticle->Play();
            // The fraction is clamped so the spark stops at the bar's end when the score passes
            // the target. With ends at -100 and 100, a score of 30 out of 40 gives 0.75 and x =
            // 50.
            float x =
                fillParticleStartPositionX +
                std::min(std::max(f, 0.0f), 1.0f) * (fillParticleEndPositionX - fillParticleStartPositionX);
            engine::ParticleSystem* particle = fillParticle;
            engine::Tween::LocalMoveX(spark, x, TweenTime)
                .SetEase(engine::Ease::OutQuad)
                .SetLink(particle->GetGameObject())
                .OnComplete([particle] { particle->Stop(); });
        }
    }
    if (scoreText != nullptr) scoreText->text = fmt::format("{0}/{1}", s, t);
}
