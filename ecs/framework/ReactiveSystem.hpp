#pragma once
// A system that runs over the entities its collector gathered since its last run.
//
// C++ cannot call a subclass's virtual from the base constructor, so a subclass builds its collector with a
// static `GetTrigger(context)` and hands it to this constructor; the collector is active from then on.

#include <cstddef>
#include <memory>
#include <vector>

#include "ecs/framework/Collector.hpp"
#include "ecs/framework/Entity.hpp"
#include "ecs/framework/Systems.hpp"

namespace ecs {

template <class TEntity>
class ReactiveSystem : public IExecuteSystem {
  public:
    explicit ReactiveSystem(std::unique_ptr<Collector> collector) : _collector(std::move(collector)) {
        _collector->OnReserve([this](std::size_t entities) { _buffer.reserve(entities); });
    }

    void Activate() { _collector->Activate(); }
    void Deactivate() { _collector->Deactivate(); }
    void Clear() { _collector->ClearCollectedEntities(); }

    void Execute() final {
        if (_collector->count() == 0) return;
        for (auto* e : _collector->collectedEntities()) {
            auto* entity = static_cast<TEntity*>(e);
            if (Filter(entity)) {
                entity->Retain(this);
                _buffer.push_back(entity);
            }
        }
        _collector->ClearCollectedEntities();
        if (!_buffer.empty()) {
            struct ReleaseGuard {
                ReactiveSystem* self;
                ~ReleaseGuard() {
                    for (auto* entity : self->_buffer)
                        entity->Release(self);
                    self->_buffer.clear();
                }
            } guard{this};
            Execute(_buffer);
        }
    }

  protected:
    virtual bool Filter(TEntity* entity) = 0;
    virtual void Execute(std::vector<TEntity*>& entities) = 0;

  private:
    std::unique_ptr<Collector> _collector;
    std::vector<TEntity*> _buffer;
};

}  // namespace ecs
