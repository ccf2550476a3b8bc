#pragma once

#include "ecs/Forward.hpp"
#include "ui/Widget.hpp"

namespace engine {
class Image;
class ParticleSystem;
class Text;
}  // namespace engine

// Progress towards the target score: "score/target", a fill bar and a spark running along it.
class ScorePanelBehaviour final : public Widget, public IAnyScoreListener {
  public:
    static constexpr float TweenTime = 0.3f;

    engine::Text* scoreText = nullptr;
    engine::Image* fillImage = nullptr;
    engine::ParticleSystem* fillParticle = nullptr;
    // Local x of the spark at an empty and at a full bar.
    float fillParticleStartPositionX = 0.0f;
    float fillParticleEndPositionX = 0.0f;

    void Initialize() { UpdateScoreText(); }
    void UpdateScoreText();
    void OnAnyScore(GameEntity* entity, int value) override;

  protected:
    void OnStart() override;

  private:
    Contexts* _contexts = nullptr;
};
