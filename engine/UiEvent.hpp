#pragma once
// Listener list for UI callbacks (button clicks, toggle changes).

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = std::uint32_t;  // 0 = none

// Listeners run in the order they were added. A listener may add or remove listeners while the event runs:
// removed ones are skipped, added ones first run on the next Invoke.
template <class... Args>
class UiEvent {
  public:
    ListenerId AddListener(std::function<void(Args...)> listener) {
        if (!listener) return 0;
        const ListenerId id = ++_nextId;
        _listeners.push_back({id, std::move(listener)});
        return id;
    }
    void RemoveListener(ListenerId id) {
        for (auto& l : _listeners)
            if (l.id == id) l.id = 0;
        Compact();
    }
    void RemoveAllListeners() {
        for (auto& l : _listeners)
            l.id = 0;
        Compact();
    }
    std::size_t ListenerCount() const {
        std::size_t n = 0;
        for (const auto& l : _listeners)
            n += l.id != 0;
        return n;
    }

    void Invoke(Args... args) {
        ++_depth;
        const std::size_t count = _listeners.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (_listeners[i].id == 0) continue;
            // A copy, so the listener may remove itself (or everything) while it runs.
            auto fn = _listeners[i].fn;
            fn(args...);
        }
        --_depth;
        Compact();
    }

  private:
    struct Listener {
        ListenerId id;
        std::function<void(Args...)> fn;
    };
    void Compact() {
        if (_depth > 0) return;
        std::erase_if(_listeners, [](const Listener& l) { return l.id == 0; });
    }

    std::vector<Listener> _listeners;
    ListenerId _nextId = 0;
    int _depth = 0;
};

}  // namespace engine
