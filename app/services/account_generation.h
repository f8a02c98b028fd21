#pragma once

// The account generation: one number for the whole app that moves on whenever the account the app
// works for changes: a sign-in, the first step of a sign-out, demo or offline mode entered or left.
// Work started for one account takes a mark before it waits; when its answer arrives under another
// generation it writes nothing and shows nothing. Auth moves it on (the one place where the account
// changes); the places where an answer lands (stored credentials, the module list, command replies,
// support messages) ask the mark.

#include "platform/errors.h"

#include <QtGlobal>

class AccountGeneration {
public:
    // Thrown where the account changed while the work waited; the boundary logs it and shows nothing.
    class Changed : public QuietCancel {
    public:
        Changed() : QuietCancel("the account changed while the work waited") {}
    };

    class Mark {
    public:
        bool isCurrent() const { return generation_ == AccountGeneration::current(); }
        // Throws Changed when the mark is no longer current.
        void require() const;
        quint64 generation() const { return generation_; }

    private:
        friend class AccountGeneration;
        explicit Mark(quint64 generation) : generation_(generation) {}
        quint64 generation_ = 0;
    };

    static quint64 current();
    static Mark mark() { return Mark(current()); }
    // Auth only: the account is changing.
    static void advance();
};
