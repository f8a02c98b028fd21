#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The program's arguments without the program path. Each argument is read as UTF-8; one that is not
// valid UTF-8 reaches the application as an empty text.
QStringList commandLineArguments(int argc, const char* const* argv);

// One argument as text; empty when it is absent or not valid UTF-8.
QString toUtf8(const char* argument);
