#pragma once

// Replacing or appending one element of a list.

#include <QList>

#include <utility>

namespace MyCustomList {

// Puts `element` in place of the first element that passes `test`, scanning from the start; appends it
// when none does.
template <typename T, typename Test>
void upsert(QList<T>& list, Test test, T element) {
    for (T& existing : list) {
        if (test(std::as_const(existing))) {
            existing = std::move(element);
            return;
        }
    }
    list.append(std::move(element));
}

}  // namespace MyCustomList
