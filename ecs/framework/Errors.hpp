#pragma once
// Framework errors: a message saying what went wrong and a hint saying what to do instead.

#include <stdexcept>
#include <string>

namespace ecs {

class EcsException : public std::runtime_error {
  public:
    EcsException(const std::string& message, const std::string& hint)
        : std::runtime_error(hint.empty() ? message : message + "\n" + hint),
          _message(message),
          _hint(hint) {}
    const std::string& message() const { return _message; }
    const std::string& hint() const { return _hint; }

  private:
    std::string _message;
    std::string _hint;
};

}  // namespace ecs
