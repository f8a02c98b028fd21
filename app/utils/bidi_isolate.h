#pragma once

// Unicode isolates for a part set inside a line of text. Two kinds, for two kinds of part:
//
// - ltrIsolate: a value whose order never changes with the language: a phone number, a number with
//   its unit ("-55 dBm", "80%"), a version, an id, an address. It stands between U+2066 LEFT-TO-RIGHT
//   ISOLATE and U+2069 POP DIRECTIONAL ISOLATE in every language, so it reads left to right even
//   where the line around it is Persian or Arabic ("+19998887766", not "19998887766+").
// - isolatedPart: a part inserted into a translated sentence whose direction is its own (a name the
//   user gave, a module's name, a count). While the app reads right to left it stands between U+2068
//   FIRST STRONG ISOLATE and U+2069: the part keeps the direction of its first strong letter, and a
//   Latin name or a number no longer pulls the translated words around it out of their order. In a
//   left-to-right language, and for an empty part, the text is returned as it is.
// - ltrIsolateInRtl: a value set in a line that only right to left can turn around (a signed number,
//   "+3", a unit): left-to-right isolated while the app reads right to left, as it is otherwise.

#include <QChar>
#include <QGuiApplication>
#include <QString>

inline QString ltrIsolate(const QString& text) { return QChar(0x2066) + text + QChar(0x2069); }

inline QString isolatedPart(const QString& part) {
    if (part.isEmpty() || QGuiApplication::layoutDirection() != Qt::RightToLeft) return part;
    return QChar(0x2068) + part + QChar(0x2069);
}

inline QString ltrIsolateInRtl(const QString& text) {
    return QGuiApplication::layoutDirection() == Qt::RightToLeft ? ltrIsolate(text) : text;
}
