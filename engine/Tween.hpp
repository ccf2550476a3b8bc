#pragma once
// Tweens: eased changes of transforms, colours and any value over time, and the static Tween facade.
//
// Every tween has a target (any pointer, for Kill/IsTweening; the transform for transform tweens) and an
// optional linked GameObject: once that object is destroyed the tween never runs or completes again.
// Start values are read when the delay ends. Loops: 1 plays once, n plays n times, -1 forever; a Yoyo leg
// plays the previous leg backwards. OnComplete runs after the last loop, or on Kill(target, true).
// Tweens run in scaled time unless SetUpdate(true); a tween created during a frame first advances in the
// next frame (one created between frames advances in the next one). Records are pooled, so running tweens
// allocate nothing.
//
// UI types build their own helpers on Tween::To, e.g. a fade:
//   Tween::To([img] { return img->color.a; }, [img](float a) { img->color.a = a; }, 0.0f,
//   0.3f).SetTarget(img);
// (SetTarget with a Component also links the tween to the component's object.)

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/Math.hpp"

namespace engine {

class Component;
class GameObject;
class Transform;
class Text;
class SpriteRenderer;
struct Material;
struct Clock;

// Easing curves by name.
enum class Ease {
    Default,  // the manager's default ease (OutQuad unless changed)
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
};

// Eased progress for t in [0, 1]; Default is OutQuad here.
float EaseValue(Ease ease, float t);

// Restart jumps back to the start each loop; Yoyo plays every other loop backwards.
enum class LoopType { Restart, Yoyo };

// Fast turns each Euler axis the short way (at most 180 degrees); FastBeyond360 goes exactly to the
// given angles, so (0, 0, 720) spins twice.
enum class RotateMode { Fast, FastBeyond360 };

class TweenManager;

// Refers to one tween; stale once the tween ends (every call is then a no-op or false).
class TweenHandle {
  public:
    TweenHandle() = default;

    bool IsActive() const;   // not yet finished or killed (playing, paused or in its delay)
    bool IsPlaying() const;  // active and not paused

    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle& OnComplete(std::function<void()> callback);
    TweenHandle& SetTarget(const void* target);
    // Target the component and link the tween to its object.
    TweenHandle& SetTarget(const Component* component);
    TweenHandle& SetLink(const GameObject* object);
    // true: unscaled time.
    TweenHandle& SetUpdate(bool ignoreTimeScale);

    void Pause();
    void Play();
    // complete: jump to the end value and run OnComplete.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

  private:
    friend class TweenManager;
    TweenHandle(TweenManager* manager, std::uint32_t index, std::uint32_t generation)
        : _manager(manager), _index(index), _generation(generation) {}

    TweenManager* _manager = nullptr;
    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;
};

// Owner of the tween records of one engine.
class TweenManager {
  public:
    explicit TweenManager(const Clock& clock);

    enum class Kind : std::uint8_t {
        Position,
        LocalPosition,
        PositionAxis,
        LocalPositionAxis,
        LocalScale,
        LocalEuler,
        Value,
        Call,
    };

    TweenHandle CreateTransform(Kind kind, Transform* transform, Float4 end, float duration, int axis = 0,
                                RotateMode mode = RotateMode::Fast);
    TweenHandle CreateValue(int dims, std::function<Float4()> getter,
                            std::function<void(const Float4&)> setter, Float4 end, float duration);
    TweenHandle CreateCall(float delay, std::function<void()> callback, bool ignoreTimeScale);

    void Update(float deltaTime, float unscaledDeltaTime);
    // Kills every tween of `target`; returns how many.
    int Kill(const void* target, bool complete = false);
    bool IsTweening(const void* target) const;
    void KillAll(bool complete = false);
    // Drops tweens linked to destroyed objects (the engine calls it before freeing them).
    void PurgeDestroyed();
    int ActiveCount() const;
    // Active tweens that will end by themselves (infinite loops left out): what "settled" waits for.
    int FiniteActiveCount() const;

    Ease DefaultEase() const { return _defaultEase; }
    void SetDefaultEase(Ease ease) { _defaultEase = ease == Ease::Default ? Ease::OutQuad : ease; }

  private:
    friend class TweenHandle;

    struct Record {
        std::uint32_t generation = 0;
        bool active = false;
        bool started = false;
        bool paused = false;
        bool ignoreTimeScale = false;
        Kind kind = Kind::Value;
        std::uint8_t dims = 1;
        std::uint8_t axis = 0;
        RotateMode rotateMode = RotateMode::Fast;
        Ease ease = Ease::Default;
        LoopType loopType = LoopType::Restart;
        int loops = 1;
        int completedLoops = 0;
        long bornFrame = 0;
        float duration = 0.0f;
        float delay = 0.0f;
        float elapsed = 0.0f;
        Float4 from{0.0f};
        Float4 to{0.0f};
        Transform* transform = nullptr;
        const void* target = nullptr;
        const GameObject* link = nullptr;
        std::function<Float4()> getter;
        std::function<void(const Float4&)> setter;
        std::function<void()> onComplete;
    };

    // Records in blocks of 64: addresses survive growth (callbacks may create tweens mid-pass) and
    // indexing stays a shift and a mask.
    class RecordStore {
      public:
        std::size_t size() const { return _size; }
        Record& operator[](std::size_t i) { return _blocks[i >> kShift][i & kMask]; }
        const Record& operator[](std::size_t i) const { return _blocks[i >> kShift][i & kMask]; }
        void emplace_back() {
            if ((_size >> kShift) == _blocks.size()) _blocks.push_back(std::make_unique<Record[]>(kMask + 1));
            ++_size;
        }

      private:
        static constexpr std::size_t kShift = 6, kMask = 63;
        std::vector<std::unique_ptr<Record[]>> _blocks;
        std::size_t _size = 0;
    };

    Record* Get(std::uint32_t index, std::uint32_t generation);
    const Record* Get(std::uint32_t index, std::uint32_t generation) const;
    TweenHandle Allocate(Record*& out);
    void Start(Record& r);
    void Step(std::uint32_t index, float dt);
    void Apply(Record& r, float progress, bool forward);
    void Finish(std::uint32_t index, bool runCallback);
    void Release(Record& r);
    void Compact();

    const Clock& _clock;
    RecordStore _records;
    std::vector<std::uint32_t> _free;
    std::vector<std::uint32_t> _active;
    Ease _defaultEase = Ease::OutQuad;
    bool _needsCompact = false;
    bool _updating = false;
};

// Static access to the current engine's tweens, in the familiar style.
class Tween {
  public:
    static TweenHandle Move(Transform* t, Float3 end, float duration);
    static TweenHandle MoveX(Transform* t, float end, float duration);
    static TweenHandle MoveY(Transform* t, float end, float duration);
    static TweenHandle MoveZ(Transform* t, float end, float duration);
    static TweenHandle LocalMove(Transform* t, Float3 end, float duration);
    static TweenHandle LocalMoveX(Transform* t, float end, float duration);
    static TweenHandle LocalMoveY(Transform* t, float end, float duration);
    static TweenHandle LocalMoveZ(Transform* t, float end, float duration);
    static TweenHandle Scale(Transform* t, Float3 end, float duration);
    static TweenHandle Scale(Transform* t, float end, float duration) {
        return Scale(t, Float3(end), duration);
    }
    static TweenHandle LocalRotate(Transform* t, Float3 endEuler, float duration,
                                   RotateMode mode = RotateMode::Fast);

    static TweenHandle ToColor(Material* material, engine::Color end, float duration);
    static TweenHandle Fade(Material* material, float endAlpha, float duration);
    static TweenHandle ToColor(Text* text, engine::Color end, float duration);
    static TweenHandle Fade(Text* text, float endAlpha, float duration);
    static TweenHandle ToColor(SpriteRenderer* sprite, engine::Color end, float duration);
    static TweenHandle Fade(SpriteRenderer* sprite, float endAlpha, float duration);

    // Generic value tween for float, Float2, Float3 or Float4: getter() -> T, setter(T).
    template <class T, class Getter, class Setter>
    static TweenHandle To(Getter getter, Setter setter, T end, float duration) {
        static_assert(std::is_same_v<T, float> || std::is_same_v<T, Float2> || std::is_same_v<T, Float3> ||
                          std::is_same_v<T, Float4>,
                      "Tween::To works on float, Float2, Float3 and Float4");
        return Manager().CreateValue(
            Dims<T>(), [getter]() { return Widen(static_cast<T>(getter())); },
            [setter](const Float4& v) { setter(Narrow<T>(v)); }, Widen(end), duration);
    }

    // Calls `callback` after `delay` seconds, unscaled unless ignoreTimeScale is false.
    static TweenHandle DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = true);

    static int Kill(const void* target, bool complete = false);
    static bool IsTweening(const void* target);
    static void KillAll(bool complete = false);

  private:
    static TweenManager& Manager();
    template <class T>
    static constexpr int Dims() {
        if constexpr (std::is_same_v<T, float>) {
            return 1;
        } else {
            return T::length();
        }
    }
    static Float4 Widen(float v) { return Float4(v, 0, 0, 0); }
    static Float4 Widen(Float2 v) { return Float4(v, 0, 0); }
    static Float4 Widen(Float3 v) { return Float4(v, 0); }
    static Float4 Widen(Float4 v) { return v; }
    template <class T>
    static T Narrow(const Float4& v) {
        if constexpr (std::is_same_v<T, float>) {
            return v.x;
        } else if constexpr (std::is_same_v<T, Float2>) {
            return Float2(v);
        } else if constexpr (std::is_same_v<T, Float3>) {
            return Float3(v);
        } else {
            return v;
        }
    }
};

}  // namespace engine
