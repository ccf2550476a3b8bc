/*
 * Runs tweens as records in reused slots, driven by Update. Creating a tween takes a slot, fills
 * its record and returns a handle made of index and generation. Update passes time to Step, which
 * waits out the delay, has Start capture the starting value and then has Apply write the eased
 * one. Finish ends a tween: it writes the last value if asked, releases the record and runs the
 * callback last. Released entries stay in _active until Compact drops them and frees their slots,
 * so code walking that list has to check the active flag.
 */
#include "engine/Tween.hpp"

#include <cmath>

#include "engine/Component.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Material.hpp"
#include "engine/MeshRenderer.hpp"
#include "engine/PortableMath.hpp"
#include "engine/SlotList.hpp"
#include "engine/Text.hpp"
#include "engine/Time.hpp"
#include "engine/Transform.hpp"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;

// Brings an angle difference into -180..180, the shorter way round: 340 becomes -20 and -340
// becomes 20. fmod keeps the sign of its input, so both sides need a correction.
float WrapDelta(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

// Selects instead of indexing: an indexed store into a vector register stalls the reload.
Float3 WithAxis(Float3 p, int axis, float value) {
    return Float3(axis == 0 ? value : p.x, axis == 1 ? value : p.y, axis == 2 ? value : p.z);
}

}  // namespace

// Maps progress 0..1 to a blend factor that starts at 0 and ends at 1, up to rounding. Apply
// replaces Ease::Default with the manager's default beforehand; if Default still arrives here, it
// acts as OutQuad.
float EaseValue(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::Default:
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            // The two halves meet at t = 0.5, where both give 0.5.
            return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::InSine:
            return 1.0f - portable::Cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return portable::Sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return -(portable::Cos(kPi * t) - 1.0f) * 0.5f;
        case Ease::InBack:
            // Goes below 0 first: t = 0.5 gives about -0.088, so the value backs away from its end
            // before heading there.
            return t * t * ((kBack + 1.0f) * t - kBack);
        case Ease::OutBack: {
            // InBack mirrored, measured from the end: u runs from -1 to 0, and t = 0.5 gives about
            // 1.088, past the end value.
            const float u = t - 1.0f;
            return u * u * ((kBack + 1.0f) * u + kBack) + 1.0f;
        }
    }
    return t;
}

// ---- TweenHandle

bool TweenHandle::IsActive() const {
    return _manager && _manager->Get(_index, _generation);
}

bool TweenHandle::IsPlaying() const {
    const TweenManager::Record* r = _manager ? _manager->Get(_index, _generation) : nullptr;
    return r && !r->paused;
}

// Looks up the record and leaves the setter early if the tween is gone, so calls chained on a
// finished or empty handle do nothing. It expands to several statements and declares r, so it must
// stand directly in a function body.
#define HB_TWEEN_RECORD_OR_RETURN                                                      \
    TweenManager::Record* r = _manager ? _manager->Get(_index, _generation) : nullptr; \
    if (!r) return *this

TweenHandle& TweenHandle::SetDelay(float seconds) {
    HB_TWEEN_RECORD_OR_RETURN;
    // Has no effect once the tween has started, as Step has by then taken the delay off elapsed.
    // Negative, infinite and NaN delays become 0.
    if (!r->started) r->delay = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    HB_TWEEN_RECORD_OR_RETURN;
    r->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    HB_TWEEN_RECORD_OR_RETURN;
    // Any negative count is stored as -1, which means endless, and 0 becomes a single run.
    r->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    r->loopType = type;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    HB_TWEEN_RECORD_OR_RETURN;
    r->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::SetTarget(const void* target) {
    HB_TWEEN_RECORD_OR_RETURN;
    r->target = target;
    return *this;
}

TweenHandle& TweenHandle::SetTarget(const Component* component) {
    HB_TWEEN_RECORD_OR_RETURN;
    r->target = component;
    // The link makes the tween end, without its callback, once the component's object is
    // destroyed. A null component clears the target but keeps the link set earlier.
    if (component) r->link = component->GetGameObject();
    return *this;
}

TweenHandle& TweenHandle::SetLink(const GameObject* object) {
    HB_TWEEN_RECORD_OR_RETURN;
    // Update calls IsDestroyed through this pointer, so the object must stay in memory until the
    // tween has ended or PurgeDestroyed has dropped it.
    r->link = object;
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool ignoreTimeScale) {
    HB_TWEEN_RECORD_OR_RETURN;
    r->ignoreTimeScale = ignoreTimeScale;
    return *this;
}

#undef HB_TWEEN_RECORD_OR_RETURN

void TweenHandle::Pause() {
    // Update skips paused records, so elapsed stands still and Play resumes from the same point.
    if (auto* r = _manager ? _manager->Get(_index, _generation) : nullptr) r->paused = true;
}

void TweenHandle::Play() {
    if (auto* r = _manager ? _manager->Get(_index, _generation) : nullptr) r->paused = false;
}

void TweenHandle::Kill(bool complete) {
    // Finish takes a bare index, so the generation has to be checked first; otherwise an old
    // handle would end whichever tween now uses the slot.
    if (_manager && _manager->Get(_index, _generation)) _manager->Finish(_index, complete);
}

// ---- TweenManager

TweenManager::TweenManager(const Clock& clock) : _clock(clock) {
    _free.reserve(256);
    _active.reserve(256);
}

TweenManager::Record* TweenManager::Get(std::uint32_t index, std::uint32_t generation) {
    if (index >= _records.size()) return nullptr;
    Record& r = _records[index];
    // Release changes the generation, so a handle kept past its tween's end finds nothing even
    // after the slot is taken again.
    return r.active && r.generation == generation ? &r : nullptr;
}

const TweenManager::Record* TweenManager::Get(std::uint32_t index, std::uint32_t generation) const {
    return const_cast<TweenManager*>(this)->Get(index, generation);
}

TweenHandle TweenManager::Allocate(Record*& out) {
    const std::uint32_t index = AcquireSlot(_records, _free);
    Record& r = _records[index];
    const std::uint32_t generation = r.generation;
    // Clears whatever the slot's previous tween left. The generation is carried over, since
    // resetting it could make old handles match again.
    r = Record{};
    r.generation = generation;
    r.active = true;
    r.ease = Ease::Default;
    // Update leaves the tween alone while this equals the frame counter.
    r.bornFrame = _clock.frameCount;
    _active.push_back(index);
    out = &r;
    return TweenHandle(this, index, generation);
}

// Fills a record whose target is the transform itself, so Kill and IsTweening find it by that
// pointer. For the single-axis kinds the end value sits in end.x and axis says where it goes. A
// null transform takes no slot and gives an empty handle.
TweenHandle TweenManager::CreateTransform(Kind kind, Transform* transform, Float4 end, float duration,
                                          int axis, RotateMode mode) {
    if (!transform) return {};
    Record* r;
    TweenHandle h = Allocate(r);
    r->kind = kind;
    r->transform = transform;
    r->target = transform;
    r->link = transform->GetGameObject();
    r->to = end;
    // A duration that is negative, infinite or NaN becomes 0, which Step handles apart from the
    // timed runs.
    r->duration = std::isfinite(duration) && duration > 0.0f ? duration : 0.0f;
    r->axis = static_cast<std::uint8_t>(axis);
    r->rotateMode = mode;
    return h;
}

// Sets neither target nor link. Until the caller adds a target, the tween can be ended early only
// through its handle or KillAll.
TweenHandle TweenManager::CreateValue(int dims, std::function<Float4()> getter,
                                      std::function<void(const Float4&)> setter, Float4 end, float duration) {
    Record* r;
    TweenHandle h = Allocate(r);
    r->kind = Kind::Value;
    r->dims = static_cast<std::uint8_t>(dims);
    r->getter = std::move(getter);
    r->setter = std::move(setter);
    r->to = end;
    r->duration = std::isfinite(duration) && duration > 0.0f ? duration : 0.0f;
    return h;
}

TweenHandle TweenManager::CreateCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    Record* r;
    TweenHandle h = Allocate(r);
    r->kind = Kind::Call;
    // The wait is stored as the duration, so a SetDelay on the returned handle comes on top of it.
    r->duration = std::isfinite(delay) && delay > 0.0f ? delay : 0.0f;
    r->onComplete = std::move(callback);
    r->ignoreTimeScale = ignoreTimeScale;
    return h;
}

// Captures the starting value when the delay is over, not at creation, so a delayed tween sets out
// from wherever earlier ones have left the object.
void TweenManager::Start(Record& r) {
    r.started = true;
    switch (r.kind) {
        case Kind::Position:
            r.from = Float4(r.transform->Position(), 0.0f);
            break;
        case Kind::LocalPosition:
            r.from = Float4(r.transform->LocalPosition(), 0.0f);
            break;
        case Kind::PositionAxis:
            // Single-axis kinds keep their one number in x, matching the end value, and Apply
            // reads it back from there.
            r.from = Float4(r.transform->Position()[r.axis], 0, 0, 0);
            break;
        case Kind::LocalPositionAxis:
            r.from = Float4(r.transform->LocalPosition()[r.axis], 0, 0, 0);
            break;
        case Kind::LocalScale:
            r.from = Float4(r.transform->LocalScale(), 0.0f);
            break;
        case Kind::LocalEuler: {
            const Float3 from = r.transform->LocalEulerAngles();
            r.from = Float4(from, 0.0f);
            // Fast moves the end angle to the equivalent nearest the start: from 350 to 10 the
            // difference -340 wraps to 20, so the tween runs to 370 instead of turning back
            // through 340 degrees.
            if (r.rotateMode == RotateMode::Fast) {
                for (int a = 0; a < 3; ++a)
                    r.to[a] = from[a] + WrapDelta(r.to[a] - from[a]);
            }
            break;
        }
        case Kind::Value:
            r.from = r.getter ? r.getter() : Float4(0.0f);
            break;
        case Kind::Call:
            break;
    }
}

// Writes the value for a progress of 0..1. A backward run mirrors the progress before easing, so
// 0.25 is evaluated as 0.75 and the run ends at the starting value. The default ease is looked up
// on each call, so a change to it also reaches running tweens that chose none.
void TweenManager::Apply(Record& r, float progress, bool forward) {
    const Ease ease = r.ease == Ease::Default ? _defaultEase : r.ease;
    const float e = EaseValue(ease, forward ? progress : 1.0f - progress);
    const Float4 v = r.from + (r.to - r.from) * e;
    Transform* t = r.transform;
    switch (r.kind) {
        case Kind::Position:
            t->SetPosition(Float3(v));
            break;
        case Kind::LocalPosition:
            t->SetLocalPosition(Float3(v));
            break;
        case Kind::PositionAxis:
            // The other two axes are read afresh each time, so tweens on different axes of one
            // transform can run together without undoing each other.
            t->SetPosition(WithAxis(t->Position(), r.axis, v.x));
            break;
        case Kind::LocalPositionAxis:
            t->SetLocalPosition(WithAxis(t->LocalPosition(), r.axis, v.x));
            break;
        case Kind::LocalScale:
            t->SetLocalScale(Float3(v));
            break;
        case Kind::LocalEuler:
            t->SetLocalEulerAngles(Float3(v));
            break;
        case Kind::Value:
            if (r.setter) r.setter(v);
            break;
        case Kind::Call:
            break;
    }
}

// Retires a record without writing a value or running a callback. The new generation cuts off
// existing handles, and clearing the functions lets go of what they captured. The slot becomes
// reusable only in Compact.
void TweenManager::Release(Record& r) {
    r.active = false;
    ++r.generation;
    r.getter = nullptr;
    r.setter = nullptr;
    r.onComplete = nullptr;
    r.transform = nullptr;
    r.target = nullptr;
    r.link = nullptr;
    _needsCompact = true;
}

void TweenManager::Finish(std::uint32_t index, bool runCallback) {
    Record& r = _records[index];
    if (!r.active) return;
    std::function<void()> callback;
    // With a destroyed link, neither the last value nor the callback goes out, even when
    // completion was asked for.
    if (runCallback && !(r.link && r.link->IsDestroyed())) {
        // A tween completed during its delay has no starting value yet, and a Fast rotation has
        // not had its end angle wrapped.
        if (!r.started) Start(r);
        if (r.kind != Kind::Call) {
            // For loop types other than Restart, each second run goes backwards: 2 loops end at
            // the starting value, 3 at the end value.
            const bool lastForward = r.loopType == LoopType::Restart || r.loops < 0 || (r.loops - 1) % 2 == 0;
            Apply(r, 1.0f, lastForward);
        }
        // Moved out so that it survives Release and runs last. The callback then sees its own
        // tween as ended, and r is not touched after it.
        callback = std::move(r.onComplete);
    }
    Release(r);
    if (callback) callback();
}

void TweenManager::Step(std::uint32_t index, float dt) {
    Record& r = _records[index];
    r.elapsed += dt;
    if (!r.started) {
        if (r.elapsed < r.delay) return;
        // Time beyond the delay counts towards the run: a delay of 0.5 passed at 0.52 starts the
        // tween 0.02 seconds in.
        r.elapsed -= r.delay;
        Start(r);
    }
    if (r.kind == Kind::Call) {
        // Calls fire once and ignore the loop settings.
        if (r.elapsed >= r.duration) Finish(index, true);
        return;
    }
    // Without a duration the loop below would never end for endless tweens, and the progress would
    // divide by zero. Endless ones write their end value at each step; the others finish at once.
    if (r.duration <= 0.0f) {
        if (r.loops < 0) {
            Apply(r, 1.0f, true);
        } else {
            Finish(index, true);
        }
        return;
    }
    // One long step may cover several runs. With duration 0.5, 3 loops and elapsed 1.2, two runs
    // are taken off, leaving 0.2 and a progress of 0.4 in the third; at 1.6 the tween finishes
    // instead.
    while (r.elapsed >= r.duration) {
        if (r.loops >= 0 && r.completedLoops + 1 >= r.loops) {
            Finish(index, true);
            return;
        }
        r.elapsed -= r.duration;
        ++r.completedLoops;
    }
    const bool forward = r.loopType == LoopType::Restart || r.completedLoops % 2 == 0;
    Apply(r, r.elapsed / r.duration, forward);
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    // Tweens created this frame (also by callbacks of this pass) first advance in the next frame.
    _updating = true;
    // Callbacks may append to _active while it is walked. The count is fixed beforehand to leave
    // those entries out, and indexing stays valid if the vector reallocates.
    const std::size_t count = _active.size();
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t index = _active[k];
        Record& r = _records[index];
        if (!r.active) continue;
        // Checked before the pause, so that paused tweens of destroyed objects are dropped too.
        if (r.link && r.link->IsDestroyed()) {
            Finish(index, false);
            continue;
        }
        if (r.paused || r.bornFrame == _clock.frameCount) continue;
        Step(index, r.ignoreTimeScale ? unscaledDeltaTime : deltaTime);
    }
    _updating = false;
    Compact();
}

// Closes the gaps in _active, keeping its order, and hands the released slots to _free: with 7
// released, [4, 7, 2] becomes [4, 2] and slot 7 can be taken again. Since slots are freed only
// here, together with their entry, an index cannot stand in _active twice.
void TweenManager::Compact() {
    // During a pass the active list is being walked by index; compact afterwards.
    if (!_needsCompact || _updating) return;
    _needsCompact = false;
    std::size_t out = 0;
    for (std::size_t k = 0; k < _active.size(); ++k) {
        const std::uint32_t index = _active[k];
        if (_records[index].active) {
            _active[out++] = index;
        } else {
            _free.push_back(index);
        }
    }
    _active.resize(out);
}

// Ends each active tween with this target and returns how many there were. Tweens that callbacks
// add meanwhile lie beyond the count taken at the start. The released entries wait for a later
// Compact.
int TweenManager::Kill(const void* target, bool complete) {
    if (!target) return 0;
    int killed = 0;
    const std::size_t count = _active.size();
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t index = _active[k];
        if (_records[index].active && _records[index].target == target) {
            Finish(index, complete);
            ++killed;
        }
    }
    return killed;
}

bool TweenManager::IsTweening(const void* target) const {
    if (!target) return false;
    for (std::uint32_t index : _active) {
        const Record& r = _records[index];
        // A tween whose linked object is destroyed no longer counts, even though Update has not
        // removed it yet. Paused and delayed ones do count.
        if (r.active && r.target == target && !(r.link && r.link->IsDestroyed())) return true;
    }
    return false;
}

void TweenManager::KillAll(bool complete) {
    const std::size_t count = _active.size();
    // Finish returns at once for entries already released, so no check is needed here.
    for (std::size_t k = 0; k < count; ++k)
        Finish(_active[k], complete);
    Compact();
}

// Drops tweens of destroyed objects without callbacks. It has to run before those objects are
// freed, because the test itself reads them through link.
void TweenManager::PurgeDestroyed() {
    for (std::uint32_t index : _active) {
        Record& r = _records[index];
        if (r.active && r.link && r.link->IsDestroyed()) Release(r);
    }
    Compact();
}

// Counts by flag, since _active may still hold released entries; its size could be too high.
int TweenManager::ActiveCount() const {
    int n = 0;
    for (std::uint32_t index : _active)
        n += _records[index].active ? 1 : 0;
    return n;
}

int TweenManager::FiniteActiveCount() const {
    int n = 0;
    // Endless tweens are stored with loops of -1 and are left out.
    for (std::uint32_t index : _active)
        n += _records[index].active && _records[index].loops >= 0 ? 1 : 0;
    return n;
}

// ---- Tween facade

TweenManager& Tween::Manager() {
    // All facade calls go through here, so they act on the tweens of whichever engine is current.
    return Engine::Current().GetTweens();
}

using Kind = TweenManager::Kind;

TweenHandle Tween::Move(Transform* t, Float3 end, float duration) {
    return Manager().CreateTransform(Kind::Position, t, Float4(end, 0), duration);
}
TweenHandle Tween::MoveX(Transform* t, float end, float duration) {
    // The last argument picks the axis: 0 for x, 1 for y, 2 for z.
    return Manager().CreateTransform(Kind::PositionAxis, t, Float4(end, 0, 0, 0), duration, 0);
}
TweenHandle Tween::MoveY(Transform* t, float end, float duration) {
    return Manager().CreateTransform(Kind::PositionAxis, t, Float4(end, 0, 0, 0), duration, 1);
}
TweenHandle Tween::MoveZ(Transform* t, float end, float duration) {
    return Manager().CreateTransform(Kind::PositionAxis, t, Float4(end, 0, 0, 0), duration, 2);
}
TweenHandle Tween::LocalMove(Transform* t, Float3 end, float duration) {
    return Manager().CreateTransform(Kind::LocalPosition, t, Float4(end, 0), duration);
}
TweenHandle Tween::LocalMoveX(Transform* t, float end, float duration) {
    return Manager().CreateTransform(Kind::LocalPositionAxis, t, Float4(end, 0, 0, 0), duration, 0);
}
TweenHandle Tween::LocalMoveY(Transform* t, float end, float duration) {
    return Manager().CreateTransform(Kind::LocalPositionAxis, t, Float4(end, 0, 0, 0), duration, 1);
}
TweenHandle Tween::LocalMoveZ(Transform* t, float end, float duration) {
    return Manager().CreateTransform(Kind::LocalPositionAxis, t, Float4(end, 0, 0, 0), duration, 2);
}
TweenHandle Tween::Scale(Transform* t, Float3 end, float duration) {
    return Manager().CreateTransform(Kind::LocalScale, t, Float4(end, 0), duration);
}
TweenHandle Tween::LocalRotate(Transform* t, Float3 endEuler, float duration, RotateMode mode) {
    return Manager().CreateTransform(Kind::LocalEuler, t, Float4(endEuler, 0), duration, 0, mode);
}

TweenHandle Tween::ToColor(Material* material, engine::Color end, float duration) {
    if (!material) return {};
    // The functions hold the bare material pointer and the tween gets no link, so the material
    // must outlive the tween, or the tween be killed by that pointer first.
    return To([material] { return material->color; }, [material](Float4 c) { material->color = c; }, end,
              duration)
        .SetTarget(static_cast<const void*>(material));
}
TweenHandle Tween::Fade(Material* material, float endAlpha, float duration) {
    if (!material) return {};
    return To([material] { return material->color.a; }, [material](float a) { material->color.a = a; },
              endAlpha, duration)
        .SetTarget(static_cast<const void*>(material));
}
TweenHandle Tween::ToColor(Text* text, engine::Color end, float duration) {
    if (!text) return {};
    // Text is a Component, so this SetTarget also links the tween to the text's object and the
    // tween ends with it.
    return To([text] { return text->color; }, [text](Float4 c) { text->color = c; }, end, duration)
        .SetTarget(text);
}
TweenHandle Tween::Fade(Text* text, float endAlpha, float duration) {
    if (!text) return {};
    // Only alpha is read and written, so the rest of the colour can change during the fade.
    return To([text] { return text->color.a; }, [text](float a) { text->color.a = a; }, endAlpha, duration)
        .SetTarget(text);
}
TweenHandle Tween::ToColor(SpriteRenderer* sprite, engine::Color end, float duration) {
    if (!sprite) return {};
    return To([sprite] { return sprite->color; }, [sprite](Float4 c) { sprite->color = c; }, end, duration)
        .SetTarget(sprite);
}
TweenHandle Tween::Fade(SpriteRenderer* sprite, float endAlpha, float duration) {
    if (!sprite) return {};
    return To([sprite] { return sprite->color.a; }, [sprite](float a) { sprite->color.a = a; }, endAlpha,
              duration)
        .SetTarget(sprite);
}

TweenHandle Tween::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    // The call has no target or link; set one on the returned handle if it must not fire after
    // some object is gone.
    return Manager().CreateCall(delay, std::move(callback), ignoreTimeScale);
}

int Tween::Kill(const void* target, bool complete) {
    return Manager().Kill(target, complete);
}
bool Tween::IsTweening(const void* target) {
    return Manager().IsTweening(target);
}
void Tween::KillAll(bool complete) {
    Manager().KillAll(complete);
}

}  // namespace engine
