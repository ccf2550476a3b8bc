#include "engine/Analytics.hpp"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

AnalyticsSink* g_sink = nullptr;

nlohmann::json Event(const char* name) {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return {{"event", name}, {"time_ms", ms}};
}

}  // namespace

// Widening 0.01f gives 0.009999999776...; going through the shortest float text keeps the value as written.
double ShortestDouble(float f) {
    if (!std::isfinite(f)) return 0.0;
    return std::stod(fmt::format("{}", f));
}

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(std::filesystem::path file) : _file(std::move(file)) {}

void JsonLinesAnalyticsSink::Append(const std::string& line) {
    if (!_out.is_open()) _out.open(_file, std::ios::app | std::ios::binary);
    if (_out.is_open()) {
        _out << line << '\n';
        _out.flush();
    }
    if (_out.good()) return;
    // Reports are fire and forget: say so once, then keep trying quietly on later events.
    if (!_warned) std::fprintf(stderr, "hueblocks: cannot write analytics to %s\n", _file.c_str());
    _warned = true;
    _out.close();
    _out.clear();
}

void JsonLinesAnalyticsSink::LevelStarted(int levelNumber) {
    auto j = Event("level_started");
    j["level"] = levelNumber;
    Append(j.dump());
}

void JsonLinesAnalyticsSink::LevelCompleted() {
    Append(Event("level_completed").dump());
}

void JsonLinesAnalyticsSink::LevelFailed(std::string_view reason, float completion) {
    auto j = Event("level_failed");
    j["reason"] = std::string(reason);
    j["completion"] = ShortestDouble(completion);
    // Invalid UTF-8 in a reason must not throw out of a fire-and-forget call.
    Append(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void Analytics::SetSink(AnalyticsSink* sink) {
    g_sink = sink;
}
AnalyticsSink* Analytics::Sink() {
    return g_sink;
}

void Analytics::LevelStarted(int levelNumber) {
    if (g_sink) g_sink->LevelStarted(levelNumber);
}
void Analytics::LevelCompleted() {
    if (g_sink) g_sink->LevelCompleted();
}
void Analytics::LevelFailed(std::string_view reason, float completion) {
    if (g_sink) g_sink->LevelFailed(reason, completion);
}

}  // namespace engine
