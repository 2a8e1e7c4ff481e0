#ifndef PELASTRUM_SESSIONHOLD_H
#define PELASTRUM_SESSIONHOLD_H

// A body held by the pointer: dragged to a new place, or its velocity arrow
// dragged, while the clock may run. A part the Session owns and lends
// (Session::GetHold); what it changes is announced by the Session, once.

#include "systeme.h"
#include "univers.h"

class Session;

/// The pointer's hold on one body of a Session, owned by the Session.
class SessionHold
{
public:
    /// What a hold keeps of its body after each step: its position and the
    /// velocity it had when taken (Position), or a velocity (Velocity).
    enum class Kind
    {
        Position,
        Velocity
    };

    /// Takes body index in hand: until End its position (or velocity) is
    /// the one Move last gave, put back after each step, and bodies do not
    /// merge. Everything meanwhile, ticks included, makes one undo entry. A
    /// hold under way is ended first; nothing for a missing body.
    void Begin(int index, Kind kind);
    /// Moves the held body to (x, y): its position, m, for a Position hold,
    /// its velocity, m/s, for a Velocity hold; the velocity of a Position
    /// hold stays the one it had when taken. Applied at once, or, while a
    /// step is in flight, as that step is applied. Nothing without a hold.
    void Move(double x, double y);
    /// Lets go: when the universe changed meanwhile, one undo entry "Move
    /// Object N" (or "Change Velocity of Object N") and the trails restart,
    /// as after Properties. Nothing without a hold.
    void End();
    /// Whether a body is held; which one (-1 for none).
    bool IsHolding() const { return index >= 0; }
    int HeldBody() const { return index; }

private:
    friend class Session;

    explicit SessionHold(Session& owner) : session(owner) {}

    // Puts the held body's held values in place (after a step or a move);
    // the integrator starts afresh. E0 is left to the caller.
    void Pin();
    // After a step: pins the held body, if any, adding to what what that
    // announces; true when it did (E0 is then the energy measured).
    bool PinAfterStep(unsigned& what);

    Session& session;
    int index = -1; // -1: nothing held
    Kind kind = Kind::Position;
    double x = 0.0, y = 0.0; // m, or m/s for a Velocity hold
    systeme taken;           // the body as it was taken
    univers before;          // the universe when taken: its undo entry's before
    int originBefore = 0;
    bool pinned = false; // put in place at least once: the integrator restarted
};

#endif // PELASTRUM_SESSIONHOLD_H
