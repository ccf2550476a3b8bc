#pragma once
// Base of the game's UI widgets: the created / shown / hidden / started hooks of a scene widget.

#include "engine/Behaviour.hpp"

// A widget is wired by the UI builder and then created once; from then on it hears when its object is
// shown or hidden, and it starts on the first frame it is active.
class Widget : public engine::Behaviour {
  public:
    // Runs OnCreate once (the builder calls it after setting the references), then OnShow if active.
    void Create();
    bool IsCreated() const { return _created; }
    bool IsStarted() const { return _started; }

    void Update() override;

  protected:
    virtual void OnCreate() {}
    virtual void OnStart() {}
    virtual void OnShow() {}
    virtual void OnHide() {}

    void OnEnable() final;
    void OnDisable() final;

  private:
    bool _created = false;
    bool _started = false;
};
