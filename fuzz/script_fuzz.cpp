// Any bytes as an automation script: every line parses or throws one ScriptError with a short message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "automation/ScriptCommand.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    for (std::string line; std::getline(in, line);) {
        try {
            const ScriptCommand command = ParseScriptLine(line);
            // A failed expectation prints the value it wanted; that must never recurse without bound.
            if (command.kind == ScriptCommand::Kind::Expect)
                (void)command.expected.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        } catch (const ScriptError& e) {
            // One line, however long the bad token was.
            if (std::string(e.what()).size() > 400) std::abort();
        }
    }
    return 0;
}
