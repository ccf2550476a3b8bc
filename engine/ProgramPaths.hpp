#pragma once
// Where the running program and the files installed beside it are, so an installed or relocated copy finds
// its data without the tree it was built in.

#include <filesystem>
#include <string_view>

namespace engine {

// The folder holding the running executable; empty when the system does not say.
std::filesystem::path ProgramFolder();

// `<program folder>/../<relative>` when that exists (an install prefix's share/ beside its bin/), else empty.
std::filesystem::path InstalledBeside(std::string_view relative);

}  // namespace engine
