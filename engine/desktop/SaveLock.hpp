#pragma once
// One game session per save file: an exclusive lock held for as long as the game runs on it.

#include <filesystem>

namespace engine {

// Locks `<save>.lock` beside the save (flock, released by the kernel however the process ends). Two
// processes each keeping their own copy of the values would overwrite each other's progress.
class SaveLock {
  public:
    enum class State { Held, HeldByOther, Unavailable };

    explicit SaveLock(const std::filesystem::path& save);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    // Unavailable: no lock file could be made (a read-only folder); the store cannot write there either.
    State GetState() const { return _state; }

  private:
    int _fd = -1;
    State _state = State::Unavailable;
};

}  // namespace engine
