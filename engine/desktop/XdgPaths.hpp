#pragma once
// Where the game keeps its files on a desktop: the per-user base folders of the freedesktop layout.

#include <filesystem>

namespace engine {

// `<base>/hueblocks/<fileName>`, where base is $<envVar> when it holds an absolute path, else
// `$HOME/<homeFallback>`. Creates the hueblocks folder; a folder that cannot be made is left to the caller
// to notice on open.
std::filesystem::path XdgAppFile(const char* envVar, const char* homeFallback, const char* fileName);

// The user's home folder: $HOME, else the password database, else the working directory.
std::filesystem::path HomeFolder();

}  // namespace engine
