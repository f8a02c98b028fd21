#pragma once

#include <QString>

#include <stdexcept>
#include <string>

// Base of the app's own errors; what() is the English text that logs and notices start from.
class AppError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // The text a notice shows for this error when it carries one of its own (a cloud reply's
    // message); empty: the notice describes the error itself.
    virtual QString userMessage() const { return {}; }
};

// A call whose arguments cannot be right ("config.mid is required"); nothing was done.
class InvalidArgumentError : public AppError {
public:
    using AppError::AppError;
};

// Outside data that does not have the form a reader expects; the text names the field.
class FormatError : public AppError {
public:
    using AppError::AppError;
};

// A wait that ended because what it waited on went away (its object was destroyed).
class Cancelled : public AppError {
public:
    Cancelled() : AppError("cancelled") {}
    using AppError::AppError;
};

// Work ended because nobody it was for is left (the account it was started for has gone): the
// boundary logs it and shows the user nothing (Utils::generateErrorMessage gives no text).
class QuietCancel : public Cancelled {
public:
    using Cancelled::Cancelled;
};

// A wait that did not end within its time limit; the work it waited for may still be running.
class TimeoutError : public AppError {
public:
    TimeoutError() : AppError("timed out") {}
    using AppError::AppError;
};

// A preference container that cannot be read or written.
class StorageError : public AppError {
public:
    using AppError::AppError;
};
