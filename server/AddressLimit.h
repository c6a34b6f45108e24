#pragma once
// How often one network address may make a write that needs no login (a company registration, its pictures),
// shared by the server processes on the database like the login throttle: each address and action has a window
// of `windowSeconds` from its first call in it, and at most `maxCalls` calls in that window; later calls are
// refused until the window is over. A call answered from the record of an earlier send of the same call does not
// run again and so does not count.
//
// The count is written like the call's own write (it claims the call's replay record), so a call that may not
// write (one without a request id) is refused before it counts, and the count commits with the call: a refused
// call still counts, an answered one counts once. A call that has long work to do before it writes (a picture to
// check) reserves its place before the work instead, in a statement of its own that holds nothing while the work
// runs: calls of one address at the same moment cannot all pass together. Such a call gives its place back where
// it ends having stored nothing and decided nothing (the server could not do the work, or its write failed).

#include <QString>

#include <optional>

namespace server {

class Store;

class AddressLimit {
public:
    explicit AddressLimit(Store& store) : m_store(store) {}

    // Counts the call; false when the address has used up its calls of the action in the current window.
    bool take(const QString& action, const QString& address, int maxCalls, int windowSeconds);
    // Takes a place among the address's calls of the action in the current window: the window's start when there
    // was one left, nothing (and nothing counted) when the address has used them up.
    std::optional<qint64> reserve(const QString& action, const QString& address, int maxCalls, int windowSeconds);
    // Gives a place taken in the window that began at `windowStart` back, while that window lasts.
    void giveBack(const QString& action, const QString& address, qint64 windowStart);
    void clear();

private:
    Store& m_store;
};

} // namespace server
