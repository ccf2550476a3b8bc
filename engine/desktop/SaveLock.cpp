/*
 * Turns opening and locking a file into one of three states, keeping the descriptor open only
 * while the lock is held, since closing it releases the lock.
 */
#include "engine/desktop/SaveLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

SaveLock::SaveLock(const std::filesystem::path& save) {
    const std::string file = save.string() + ".lock";
    _fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (_fd < 0) return;
    if (::flock(_fd, LOCK_EX | LOCK_NB) == 0) {
        _state = State::Held;
        return;
    }
    // Read before close(), which may change errno.
    _state = errno == EWOULDBLOCK ? State::HeldByOther : State::Unavailable;
    ::close(_fd);
    _fd = -1;
}

SaveLock::~SaveLock() {
    if (_fd >= 0) ::close(_fd);
}

}  // namespace engine
