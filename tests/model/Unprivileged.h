#pragma once
// Runs a step as an ordinary user. Root ignores the mode bits of a folder, so
// a read-only folder only refuses an unprivileged writer; tests that run as
// root drop their effective user id for that step.
#include <sys/types.h>
#include <unistd.h>

#include <functional>

namespace mimosa::test {

inline void AsUnprivileged(const std::function<void()>& step) {
    if (geteuid() != 0) {
        step();
        return;
    }
    const uid_t nobody = 65534;
    if (seteuid(nobody) != 0) {
        step();
        return;
    }
    step();
    if (seteuid(0) != 0)
        _exit(3);
}

} // namespace mimosa::test
