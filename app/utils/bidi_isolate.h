#pragma once

// A part inserted into a sentence (a name, a number, a count) stands between U+2068 FIRST STRONG
// ISOLATE and U+2069 POP DIRECTIONAL ISOLATE while the app reads right to left: the part keeps its own
// direction, and a Latin name or a number no longer pulls the translated words around it out of their
// order. In a left-to-right language, and for an empty part, the text is returned as it is.

#include <QChar>
#include <QGuiApplication>
#include <QString>

inline QString isolatedPart(const QString& part) {
    if (part.isEmpty() || QGuiApplication::layoutDirection() != Qt::RightToLeft) return part;
    return QChar(0x2068) + part + QChar(0x2069);
}
