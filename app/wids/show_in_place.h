#pragma once

// Shows a child placed in its parent. A child of a parent not on screen yet (a page still being built)
// is already shown with that parent unless it was hidden on purpose, so it is left as it is: showing
// it now would polish it and all its children under the app's style sheet while the page has no
// place, and placing the page in the window polishes the whole page again.

#include <QWidget>

inline void showInPlace(QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    if (parent && !parent->isVisible() && !widget->isHidden()) return;
    widget->show();
}
