#pragma once
// Where the game keeps its files on a desktop: the per-user base folders of the freedesktop layout.

#include <filesystem>
#include <string>

namespace engine {

// `<base>/hueblocks/<fileName>`, where base is $<envVar> when it holds an absolute path, else
// `$HOME/<homeFallback>`. Creates the hueblocks folder; a folder that cannot be made is left to the caller
// to notice on open.
std::filesystem::path XdgAppFile(const char* envVar, const char* homeFallback, const char* fileName);

// A user folder of the freedesktop layout as `xdg-user-dir NAME` gives it (NAME: PICTURES, DOCUMENTS, ...):
// $XDG_<NAME>_DIR when absolute, else its line in $XDG_CONFIG_HOME/user-dirs.dirs (~/.config when unset),
// which may start with $HOME. Empty when neither says, or what they say is not an absolute path.
std::filesystem::path XdgUserDir(const std::string& name);

// The user's home folder: $HOME, else the password database, else the working directory.
std::filesystem::path HomeFolder();

}  // namespace engine
