#pragma once
// Builds that make many widgets at once: `const platform::BatchedWakeUps batch;`.
//
// Every new widget posts itself a polish request, and Qt's GLib event loop answers each posted event with a write
// to its wake-up descriptor: a system call per widget, half the time of building a long list of cards. The thread
// that posts to itself is not waiting in the loop, so those writes wake nobody: while a BatchedWakeUps lives, a
// wake-up asked for by the GUI thread outside an event loop is held back, and one is passed on when it ends.
// Wake-ups from other threads, and any asked for inside an event loop run meanwhile, are passed on at once.
//
// Made on the GUI thread; nested ones are free. Outside a GLib event loop it changes nothing that matters.

#include <cstdint>

namespace platform {

class BatchedWakeUps {
public:
    BatchedWakeUps();
    ~BatchedWakeUps();
    BatchedWakeUps(const BatchedWakeUps&) = delete;
    BatchedWakeUps& operator=(const BatchedWakeUps&) = delete;

    // How many wake-ups the GUI thread's loop was given through batches, and how many were held back (tests).
    static std::uint64_t passedOn();
    static std::uint64_t heldBack();

private:
    bool m_outermost = false;
};

}  // namespace platform
