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
// check) asks spent() first, which only reads, and counts once the work is done: the count's transaction is then as
// short as the write it commits with.

#include <QString>

namespace server {

class Store;

class AddressLimit {
public:
    explicit AddressLimit(Store& store) : m_store(store) {}

    // Counts the call; false when the address has used up its calls of the action in the current window.
    bool take(const QString& action, const QString& address, int maxCalls, int windowSeconds);
    // Whether the address has used up its calls of the action in the current window; counts nothing.
    bool spent(const QString& action, const QString& address, int maxCalls, int windowSeconds);
    void clear();

private:
    Store& m_store;
};

} // namespace server
