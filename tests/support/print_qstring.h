#pragma once

// Lets GoogleTest print a QString in failure messages as the text it holds, in quotes.

#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
