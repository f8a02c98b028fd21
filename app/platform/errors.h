#pragma once

#include <stdexcept>
#include <string>

// Base of the app's own errors; what() is the English text that logs and notices start from.
class AppError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Outside data that does not have the form a reader expects; the text names the field.
class FormatError : public AppError {
public:
    using AppError::AppError;
};
