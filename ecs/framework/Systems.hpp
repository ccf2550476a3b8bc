#pragma once
// System kinds and system lists. A list is itself a system of every kind, so lists nest.

#include <memory>
#include <utility>
#include <vector>

namespace ecs {

class ISystem {
  public:
    virtual ~ISystem() = default;
};
class IInitializeSystem : public virtual ISystem {
  public:
    virtual void Initialize() = 0;
};
class IExecuteSystem : public virtual ISystem {
  public:
    virtual void Execute() = 0;
};
class ICleanupSystem : public virtual ISystem {
  public:
    virtual void Cleanup() = 0;
};
class ITearDownSystem : public virtual ISystem {
  public:
    virtual void TearDown() = 0;
};

class Systems : public IInitializeSystem,
                public IExecuteSystem,
                public ICleanupSystem,
                public ITearDownSystem {
  public:
    // Appends the system to the list of every kind it is, and owns it.
    ISystem& Add(std::unique_ptr<ISystem> system);
    template <class T, class... Args>
    T& Add(Args&&... args) {
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *system;
        Add(std::unique_ptr<ISystem>(std::move(system)));
        return ref;
    }

    void Initialize() override;
    void Execute() override;
    void Cleanup() override;
    void TearDown() override;

    const std::vector<ISystem*>& systems() const { return _order; }

  private:
    std::vector<std::unique_ptr<ISystem>> _owned;
    std::vector<ISystem*> _order;
    std::vector<IInitializeSystem*> _initialize;
    std::vector<IExecuteSystem*> _execute;
    std::vector<ICleanupSystem*> _cleanup;
    std::vector<ITearDownSystem*> _tearDown;
};

// A named system list; the name is only a label, a Feature runs exactly like Systems.
class Feature : public Systems {
  public:
    Feature() = default;
    explicit Feature(const char* /*name*/) {}
};

}  // namespace ecs
