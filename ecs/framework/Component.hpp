#pragma once
// Base of every component record.

namespace ecs {

class IComponent {
  public:
    IComponent() = default;
    virtual ~IComponent() = default;
    IComponent(const IComponent&) = delete;
    IComponent& operator=(const IComponent&) = delete;

    // Flags use one static instance per entity type when their pool is empty; it is never pooled or freed.
    bool isSharedInstance() const { return _shared; }

  protected:
    explicit IComponent(bool shared) : _shared(shared) {}

  private:
    bool _shared = false;
};

}  // namespace ecs
