#pragma once

// A sequence the application delegate cancels when the program goes to the background (a
// password change, a restore from a backup): its screens go back to the one that started it.
class CancellableSequence {
public:
    virtual ~CancellableSequence() = default;
    virtual bool active() const = 0;
    virtual void cancelAnimated(bool animated) = 0;
};
