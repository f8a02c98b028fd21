#pragma once

#include <QString>

// One page of a "what is new" sheet. The points text has one point a line: "+" a check, "!" a tip,
// "-" a cross, anything else information.
struct UpdateNoticePage {
    QString title;
    QString summary;
    QString points;
    bool operator==(const UpdateNoticePage&) const = default;
};
