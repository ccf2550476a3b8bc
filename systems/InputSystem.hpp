#pragma once

#include <array>

#include "core/Types.hpp"
#include "ecs/Contexts.hpp"
#include "ecs/framework/Systems.hpp"

// Samples the primary pointer every frame into the input context's unique Input component. Keys and a
// controller's pad drive a board cursor instead: they turn into the same pointer samples a hand would give
// (press on the main block, hover over the cursor's tile, release there), so a keyboard drop, an aimed
// booster or an opened tile go through exactly the rules the mouse does. The cursor shows while keys are
// in use; a mouse press or move takes over again.
class InputSystem final : public ecs::IExecuteSystem {
  public:
    explicit InputSystem(Contexts& contexts) : _contexts(contexts) {}

    void Execute() override;

  private:
    struct Sample {
        Float2 screen{0.0f};
        bool pointerOn = false;
        bool startOrEnd = false;
    };

    bool PointerSample();
    void CursorKeys();
    bool CanPlay() const;
    void MoveCursor(Int2 step);
    void Confirm();
    void Cancel();
    void Queue(Float2 screen, bool pointerOn, bool startOrEnd);
    void GiveQueued();
    void Publish();
    // Where the pointer would be to hold the main block's main cube over the cursor's tile.
    bool HoverPoint(Int2 cell, Float2& screen) const;
    bool HoverPoint(Float3 world, Float2& screen) const;
    bool ScreenOf(Float3 world, Float2& screen) const;

    Contexts& _contexts;
    Int2 _cursor{0, 0};
    bool _keyboard = false;  // keys or pad drive the board
    bool _holding = false;   // the main block follows the cursor
    Float3 _lastPointer{0.0f};
    // Pointer samples still to give, one a frame (a press and its release are two frames, as by hand).
    std::array<Sample, 4> _queue{};
    int _queued = 0;
};
