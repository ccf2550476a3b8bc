/*
 * Keeps named entries in one flat vector and finds them by exact name with a linear search. Both
 * Add methods go through Put, which keeps names unique; Get, Set and Run look an entry up, check
 * its kind and that its function is not empty, then call it. SetFromText only turns text into a
 * number and leaves the rest to Set.
 */
#include "engine/DebugConsole.hpp"

#include <charconv>

namespace engine {

DebugConsole& DebugConsole::Global() {
    static DebugConsole console;
    return console;
}

void DebugConsole::Put(Entry entry) {
    for (auto& e : _entries)
        if (e.name == entry.name) {
            e = std::move(entry);
            return;
        }
    _entries.push_back(std::move(entry));
}

void DebugConsole::AddProperty(std::string name, std::function<int()> getter,
                               std::function<void(int)> setter) {
    Put({std::move(name), Kind::Property, std::move(getter), std::move(setter), {}});
}

void DebugConsole::AddAction(std::string name, std::function<void()> action) {
    Put({std::move(name), Kind::Action, {}, {}, std::move(action)});
}

void DebugConsole::Clear() {
    _entries.clear();
}

// The pointer aims into the vector, so rely on it only until an entry is added or the list is
// cleared.
const DebugConsole::Entry* DebugConsole::Find(std::string_view name) const {
    for (const auto& e : _entries)
        if (e.name == name) return &e;
    return nullptr;
}

std::optional<int> DebugConsole::Get(std::string_view name) const {
    const Entry* e = Find(name);
    if (!e || e->kind != Kind::Property || !e->get) return std::nullopt;
    return e->get();
}

bool DebugConsole::Set(std::string_view name, int value) {
    const Entry* e = Find(name);
    if (!e || e->kind != Kind::Property || !e->set) return false;
    // A copy: the setter may register entries and move the one we hold.
    auto setter = e->set;
    setter(value);
    return true;
}

bool DebugConsole::SetFromText(std::string_view name, std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    // from_chars takes a minus sign but no plus, so one plus is dropped when a digit follows: "+5"
    // becomes 5, while "+-5" keeps its plus and is refused.
    if (text.size() > 1 && text[0] == '+' && text[1] >= '0' && text[1] <= '9') text.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12a" stops the parse before the end, and a number too large for int sets ec.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return false;
    return Set(name, value);
}

bool DebugConsole::Run(std::string_view name) {
    const Entry* e = Find(name);
    if (!e || e->kind != Kind::Action || !e->run) return false;
    // Copied as in Set, because the action may itself add or clear entries.
    auto action = e->run;
    action();
    return true;
}

}  // namespace engine
