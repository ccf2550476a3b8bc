#pragma once
// Registry of named development options: int properties to read and write, and actions to run.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What a development console window lists and drives; entries stay in registration order.
class DebugConsole {
  public:
    enum class Kind { Property, Action };
    struct Entry {
        std::string name;
        Kind kind = Kind::Action;
        std::function<int()> get;      // properties
        std::function<void(int)> set;  // properties; empty means read-only
        std::function<void()> run;     // actions
    };

    // The console the game registers its options with.
    static DebugConsole& Global();

    // Registering a name again replaces that entry in place.
    void AddProperty(std::string name, std::function<int()> getter, std::function<void(int)> setter);
    void AddAction(std::string name, std::function<void()> action);
    void Clear();

    const Entry* Find(std::string_view name) const;
    const std::vector<Entry>& Entries() const { return _entries; }

    // Each returns false (or nothing) for an unknown name or an entry of the other kind.
    std::optional<int> Get(std::string_view name) const;
    bool Set(std::string_view name, int value);
    // Parses typed text as a whole decimal int; anything else is refused.
    bool SetFromText(std::string_view name, std::string_view text);
    bool Run(std::string_view name);

  private:
    void Put(Entry entry);

    std::vector<Entry> _entries;
};

}  // namespace engine
