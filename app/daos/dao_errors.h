#pragma once

#include "platform/errors.h"

// A call whose arguments cannot be right ("config.mid is required"); nothing was written.
class InvalidArgumentError : public AppError {
public:
    using AppError::AppError;
};
