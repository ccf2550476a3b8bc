#include "systems/InputSystem.hpp"

#include <algorithm>

#include "config/GameConfig.hpp"
#include "ecs/Contexts.hpp"
#include "engine/Camera.hpp"
#include "engine/Engine.hpp"
#include "engine/Input.hpp"
#include "engine/Physics.hpp"
#include "engine/Ui.hpp"
#include "systems/ContextExtension.hpp"
#include "systems/ProcessInputSystem.hpp"

namespace {

using engine::Key;

bool AnyDown(std::initializer_list<Key> keys) {
    for (Key k : keys)
        if (engine::Input::GetKeyDown(k)) return true;
    return false;
}

}  // namespace

void InputSystem::Execute() {
    if (!PointerSample()) {
        CursorKeys();
        GiveQueued();
    }
    Publish();
}

void InputSystem::GiveQueued() {
    if (_queued == 0) return;
    const Sample s = _queue[0];
    std::move(_queue.begin() + 1, _queue.begin() + _queued, _queue.begin());
    --_queued;
    const Float3 at(s.screen.x, s.screen.y, 0.0f);
    InputContext& input = _contexts.input;
    const Float3 previous = input.hasInput() ? input.input().MousePosition : at;
    // The cursor's samples hover where a finger would, so they drag as a finger does.
    input.ReplaceInput(at, s.startOrEnd ? Float3(0.0f) : at - previous, s.pointerOn, s.startOrEnd,
                       engine::PointerKind::Touch);
}

// The mouse as before; true when it acted this frame (it then owns the board again).
bool InputSystem::PointerSample() {
    InputContext& input = _contexts.input;
    const Float3 position = engine::Input::MousePosition();
    const engine::PointerKind kind = engine::Input::GetPointerKind();
    const Float3 zero(0.0f);
    const bool moved = position != _lastPointer;
    _lastPointer = position;
    const bool pressed = engine::Input::GetMouseButtonDown(0) || engine::Input::GetMouseButton(0) ||
                         engine::Input::GetMouseButtonUp(0);
    if ((moved || pressed) && _keyboard) {
        // A block the keys were carrying goes home first (two frames), unless the hand presses at once.
        _queued = 0;
        Cancel();
        if (pressed) _queued = 0;
        _keyboard = false;
    }
    if (engine::Input::GetMouseButtonDown(0)) {
        // A press on a button or an open panel belongs to the interface: through it, a tap on a settings
        // switch or on the colour chart's backdrop would land an armed booster on the tile underneath.
        if (engine::Ui::IsPointerOverUi()) return true;
        input.ReplaceInput(position, zero, true, true, kind);
    } else if (engine::Input::GetMouseButton(0)) {
        if (InputEntity* entity = input.inputEntity()) {
            const Float3 previous = entity->input().MousePosition;
            entity->ReplaceInput(position, position - previous, true, false, kind);
        } else {
            input.CreateEntity()->AddInput(position, zero, true, false, kind);
        }
    } else if (engine::Input::GetMouseButtonUp(0)) {
        input.ReplaceInput(position, zero, false, false, kind);
    }
    return pressed;
}

bool InputSystem::CanPlay() const {
    Contexts& c = _contexts;
    if (c.uI.isPaused() || (c.uI.hasSettingsPanel() && c.uI.settingsPanel().IsActive)) return false;
    if (c.game.isInputInterruption()) return false;
    return c.level.hasLevelStage() && c.level.levelStage().Stage == Stage::GameStage;
}

void InputSystem::CursorKeys() {
    if (!CanPlay()) {
        // A level that ended or a menu that opened leaves nothing held.
        if (_holding) Cancel();
        if (_queued == 0) _keyboard = false;
        return;
    }
    Int2 step(0, 0);
    if (AnyDown({Key::LeftArrow, Key::A, Key::PadLeft})) step.x -= 1;
    if (AnyDown({Key::RightArrow, Key::D, Key::PadRight})) step.x += 1;
    if (AnyDown({Key::UpArrow, Key::W, Key::PadUp})) step.y += 1;
    if (AnyDown({Key::DownArrow, Key::S, Key::PadDown})) step.y -= 1;
    const bool confirm = AnyDown({Key::Space, Key::Return, Key::PadA});
    const bool cancel = AnyDown({Key::Backspace, Key::PadB});
    if (step == Int2(0, 0) && !confirm && !cancel) return;
    const bool wasShown = _keyboard;
    _keyboard = true;
    // The first key only shows the cursor where it is.
    if (wasShown && step != Int2(0, 0)) MoveCursor(step);
    if (confirm) Confirm();
    if (cancel) Cancel();
}

void InputSystem::MoveCursor(Int2 step) {
    // The cursor stays on the board's bounding box: cells without a tile are stepped over, not into.
    Int2 lo(0, 0), hi(0, 0);
    bool any = false;
    for (ecs::Entity* e : _contexts.game.GetGroup(GameMatcher::Tile()).entities()) {
        const auto* tile = static_cast<GameEntity*>(e);
        if (tile->hasBlockColor() || tile->isDestroyed()) continue;
        const Int2 p = tile->tile().Position;
        lo = any ? glm::min(lo, p) : p;
        hi = any ? glm::max(hi, p) : p;
        any = true;
    }
    if (!any) return;
    Int2 next = _cursor;
    for (int i = 0; i < 16; ++i) {
        next += step;
        if (next.x < lo.x || next.y < lo.y || next.x > hi.x || next.y > hi.y) return;
        if (ContextExtension::GetTileWithPosition(_contexts, next)) break;
    }
    _cursor = next;
    if (Float2 at; _holding && HoverPoint(_cursor, at)) Queue(at, true, false);
}

void InputSystem::Confirm() {
    GameContext& game = _contexts.game;
    GameEntity* tile = ContextExtension::GetTileWithPosition(_contexts, _cursor);
    Float2 at;
    if (_holding) {
        // Released where it hovers: the drop rule decides, as for a hand letting go.
        if (HoverPoint(_cursor, at)) Queue(at, false, false);
        _holding = false;
    } else if (game.hasBoosterUse() ||
               (tile && tile->hasTarget() && tile->target().Type == TargetType::Money)) {
        // An armed booster is aimed, and a coin-locked tile opened, by a tap on the tile.
        if (tile && ScreenOf(tile->position().Value, at)) {
            Queue(at, true, true);
            Queue(at, false, false);
        }
    } else if (GameEntity* block = game.mainBlockEntity(); block && block->hasPosition()) {
        Float2 from, to;
        if (ScreenOf(block->position().Value, from) && HoverPoint(_cursor, to)) {
            Queue(from, true, true);
            Queue(to, true, false);
            _holding = true;
        }
    }
}

void InputSystem::Cancel() {
    // Back over the main slot, where no tile is under it: let go there, the block flies home.
    const IGameConfig* config =
        _contexts.config.hasGameConfig() ? _contexts.config.gameConfig().value : nullptr;
    Float2 home;
    if (_holding && config && HoverPoint(config->MainBlockGenerationAreaPosition(), home)) {
        _queued = 0;
        Queue(home, true, false);
        Queue(home, false, false);
    }
    _holding = false;
}

void InputSystem::Queue(Float2 screen, bool pointerOn, bool startOrEnd) {
    // A hover not given yet is overtaken by the next one: the block goes straight to where the cursor is.
    const bool hover = pointerOn && !startOrEnd;
    if (hover && _queued > 0) {
        Sample& last = _queue[std::size_t(_queued - 1)];
        if (last.pointerOn && !last.startOrEnd) {
            last.screen = screen;
            return;
        }
    }
    if (_queued >= int(_queue.size())) return;
    _queue[std::size_t(_queued++)] = Sample{screen, pointerOn, startOrEnd};
}

void InputSystem::Publish() {
    InputContext& input = _contexts.input;
    const bool visible = _keyboard;
    if (input.hasBoardCursor()) {
        const BoardCursorComponent& c = input.boardCursor();
        if (c.Position == _cursor && c.Visible == visible && c.Holding == _holding && c.Pending == _queued)
            return;
    } else if (!visible) {
        return;
    }
    input.ReplaceBoardCursor(_cursor, visible, _holding, _queued);
}

bool InputSystem::ScreenOf(Float3 world, Float2& screen) const {
    auto* camera = engine::Engine::HasCurrent() ? engine::Camera::Main() : nullptr;
    if (!camera) return false;
    const auto s = camera->WorldToScreenPoint(world);
    screen = Float2(s.x, s.y);
    return true;
}

bool InputSystem::HoverPoint(Int2 cell, Float2& screen) const {
    GameEntity* tile = ContextExtension::GetTileWithPosition(_contexts, cell);
    return tile && tile->hasPosition() && HoverPoint(tile->position().Value, screen);
}

bool InputSystem::HoverPoint(Float3 world, Float2& screen) const {
    const IGameConfig* config =
        _contexts.config.hasGameConfig() ? _contexts.config.gameConfig().value : nullptr;
    if (!config) return false;
    // The held block hovers at the ground point under the pointer plus the finger offset.
    const Float3 offset = DragOffset(*config, engine::PointerKind::Touch);
    Float3 ground(world.x - offset.x, 0.0f, world.z - offset.z);
    engine::RaycastHit hit;
    const engine::Ray down(Float3(ground.x, 100.0f, ground.z), Float3(0.0f, -1.0f, 0.0f));
    if (engine::Physics::Raycast(down, hit, config->GroundLayerMask())) ground.y = hit.point.y;
    return ScreenOf(ground, screen);
}
