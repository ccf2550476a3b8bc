#pragma once
// A hook on a context's reserve, kept apart so that systems holding one need not see the whole context.

#include <cstddef>
#include <functional>

namespace ecs {

class Context;

// Hears of every Reserve that raises a context's room, for as long as it lives: a system sizes the lists it
// copies group members into with it, so that they never grow in play.
class ReserveHook {
  public:
    ReserveHook(Context& context, std::function<void(std::size_t entities)> hook);
    ~ReserveHook();
    ReserveHook(const ReserveHook&) = delete;
    ReserveHook& operator=(const ReserveHook&) = delete;

  private:
    friend class Context;
    Context* _context;  // null once the context has gone
    std::function<void(std::size_t)> _hook;
};

}  // namespace ecs
