#pragma once
// The two shapes of event system the catalogue's events take: listeners on the changed entity itself
// (SelfEventSystem) or on any entity of the context (AnyEventSystem). The generator names one per event:
//
//   Event          GroupEvent::Added (the component was added or replaced) or GroupEvent::Removed
//   Trigger        the cached matcher of the watched component, and Component its index
//   ListenersOf    the listener component's list, e.g. &BoardListenerComponent::value, and Listener its index
//   Callback       the interface's method, e.g. &IBoardListener::OnBoard
//   Fields...      the watched component's fields handed to it (none for flags and removals)
//
// Each entity's fields are read once, before its first listener runs; the listeners are copied first, as a
// listener may add or remove listeners.

#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "ecs/framework/Collector.hpp"
#include "ecs/framework/Context.hpp"
#include "ecs/framework/Group.hpp"
#include "ecs/framework/ReactiveSystem.hpp"

namespace ecs {

namespace event_detail {

template <class T>
struct MemberOf;
template <class C, class T>
struct MemberOf<T C::*> {
    using Class = C;
    using Type = T;
};

template <class List>
struct ElementOf;
template <class T>
struct ElementOf<std::vector<T*>> {
    using Type = T;
};

// The entity's fields as the callback takes them, copied so that listeners all see the same values. Kept by
// the event system and copied into, so text and lists reuse their storage and an event allocates nothing
// once warm.
template <auto... Fields>
using FieldValues = std::tuple<std::remove_cvref_t<typename MemberOf<decltype(Fields)>::Type>...>;

// Room in the copies of list and text fields, so the first longer value an event carries allocates nothing.
template <class T>
void ReserveValue(T&) {}
template <class T>
void ReserveValue(std::vector<T>& list) {
    list.reserve(kReservedList);
}
inline void ReserveValue(std::string& text) {
    text.reserve(kReservedText);
}
template <class Values>
void ReserveValues(Values& values) {
    std::apply([](auto&... v) { (ReserveValue(v), ...); }, values);
}

template <auto... Fields, class TEntity>
const FieldValues<Fields...>& ReadFields(const TEntity* entity, int component,
                                         FieldValues<Fields...>& values) {
    if constexpr (sizeof...(Fields) > 0) {
        using C = typename MemberOf<decltype((Fields, ...))>::Class;
        const auto& c = *static_cast<const C*>(entity->GetComponent(component));
        values = std::tie(c.*Fields...);
    } else {
        (void)entity, (void)component;
    }
    return values;
}

template <auto ListenersOf, class TEntity>
const auto& ListenersIn(const TEntity* entity, int listener) {
    using C = typename MemberOf<decltype(ListenersOf)>::Class;
    return static_cast<const C*>(entity->GetComponent(listener))->*ListenersOf;
}

}  // namespace event_detail

template <class TEntity, GroupEvent Event, auto Trigger, int Component, auto ListenersOf, int Listener,
          auto Callback, auto... Fields>
class SelfEventSystem : public ReactiveSystem<TEntity> {
  public:
    using ListenerType =
        typename event_detail::ElementOf<typename event_detail::MemberOf<decltype(ListenersOf)>::Type>::Type;

    explicit SelfEventSystem(Context& context)
        : ReactiveSystem<TEntity>(context.CreateCollector(Trigger(), Event)) {
        _listenerBuffer.reserve(kReservedListeners);
        event_detail::ReserveValues(_values);
    }

  protected:
    static bool Present(const TEntity* entity) {
        return entity->HasComponent(Component) == (Event == GroupEvent::Added) &&
               entity->HasComponent(Listener);
    }
    bool Filter(TEntity* entity) override { return Present(entity); }
    void Execute(std::vector<TEntity*>& entities) override {
        for (auto* entity : entities) {
            // An earlier listener may have changed this entity since it was collected.
            if (!Present(entity)) continue;
            const auto& values = event_detail::ReadFields<Fields...>(entity, Component, _values);
            const auto& listeners = event_detail::ListenersIn<ListenersOf>(entity, Listener);
            _listenerBuffer.assign(listeners.begin(), listeners.end());
            for (auto* listener : _listenerBuffer)
                std::apply([&](const auto&... v) { (listener->*Callback)(entity, v...); }, values);
        }
    }

  private:
    event_detail::FieldValues<Fields...> _values;
    std::vector<ListenerType*> _listenerBuffer;
};

// ListenerTrigger: the cached matcher of the listener component.
template <class TEntity, GroupEvent Event, auto Trigger, int Component, auto ListenerTrigger,
          auto ListenersOf, int Listener, auto Callback, auto... Fields>
class AnyEventSystem : public ReactiveSystem<TEntity> {
  public:
    using ListenerType =
        typename event_detail::ElementOf<typename event_detail::MemberOf<decltype(ListenersOf)>::Type>::Type;

    explicit AnyEventSystem(Context& context)
        : ReactiveSystem<TEntity>(context.CreateCollector(Trigger(), Event)),
          _listeners(context.GetGroup(ListenerTrigger())),
          _room(context, [this](std::size_t entities) { _entityBuffer.reserve(entities); }) {
        _listenerBuffer.reserve(kReservedListeners);
        event_detail::ReserveValues(_values);
    }

  protected:
    static bool Present(const TEntity* entity) {
        return entity->HasComponent(Component) == (Event == GroupEvent::Added);
    }
    bool Filter(TEntity* entity) override { return Present(entity); }
    void Execute(std::vector<TEntity*>& entities) override {
        for (auto* entity : entities) {
            if (!Present(entity)) continue;
            const auto& values = event_detail::ReadFields<Fields...>(entity, Component, _values);
            _listeners.GetEntities(_entityBuffer);
            for (auto* listenerEntity : _entityBuffer) {
                if (!listenerEntity->HasComponent(Listener)) continue;
                const auto& listeners = event_detail::ListenersIn<ListenersOf>(listenerEntity, Listener);
                _listenerBuffer.assign(listeners.begin(), listeners.end());
                for (auto* listener : _listenerBuffer)
                    std::apply([&](const auto&... v) { (listener->*Callback)(entity, v...); }, values);
            }
        }
    }

  private:
    Group& _listeners;
    event_detail::FieldValues<Fields...> _values;
    std::vector<TEntity*> _entityBuffer;
    std::vector<ListenerType*> _listenerBuffer;
    ReserveHook _room;  // the listening entities may be every entity the context has room for
};

}  // namespace ecs
