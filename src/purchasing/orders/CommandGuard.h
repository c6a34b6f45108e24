#pragma once
// One card command at a time. A command takes its owner's flag while it runs, or finds it taken and does nothing;
// the owner may be closed while the command's call or dialog waits, and the flag is then gone with it.
//
//     CommandGuard busy(this, m_busy);
//     if (!busy.taken()) return;
//     … open a dialog …
//     if (!busy.alive()) return;  // the owner went away meanwhile

#include <QObject>
#include <QPointer>

namespace orderbands {

class CommandGuard {
public:
    CommandGuard(QObject* owner, bool& busy) : m_owner(owner), m_busy(&busy), m_taken(!busy) { busy = true; }
    ~CommandGuard()
    {
        if (m_taken && m_owner)
            *m_busy = false;
    }
    CommandGuard(const CommandGuard&) = delete;
    CommandGuard& operator=(const CommandGuard&) = delete;

    bool taken() const { return m_taken; }
    bool alive() const { return !m_owner.isNull(); }

private:
    QPointer<QObject> m_owner;
    bool* m_busy;
    bool m_taken;
};

}  // namespace orderbands
