#pragma once

#include "core/state/cubit_base.h"

#include <utility>

// A state holder over one immutable State value. setState replaces the value
// and signals only when it differs; a closed holder ignores new states, so a
// late coroutine result cannot change it.
//
// Concrete holders derive from Cubit<TheirState> and add Q_OBJECT.
template <typename State>
class Cubit : public CubitBase {
public:
    explicit Cubit(State initial, QObject* parent = nullptr)
        : CubitBase(parent), m_state(std::move(initial))
    {
    }

    const State& state() const { return m_state; }

protected:
    void setState(State next)
    {
        if (isClosed() || next == m_state)
            return;
        m_state = std::move(next);
        Q_EMIT stateChanged();
    }

    // Moves the state out for a change made in place: lists it alone holds
    // are then not copied. The caller hands it back (setState, or putBack
    // when nothing changed) before anything reads state() again.
    State takeState() { return std::move(m_state); }
    // Restores a taken, unchanged state without a signal.
    void putBack(State state) { m_state = std::move(state); }

private:
    State m_state;
};
