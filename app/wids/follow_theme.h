#pragma once

// A look a widget takes in code (a style sheet, an icon's colour, a pixmap) kept with how it is made:
// it is set now and again on every theme switch while the widget lives, so a widget drawn once takes
// a new theme where it stands and keeps its focus and a press.

#include "theme/app_theme.h"

#include <QObject>

#include <functional>
#include <type_traits>

template <class W>
W* followTheme(W* widget, std::type_identity_t<std::function<void(W*)>> set) {
    set(widget);
    QObject::connect(&AppTheme::notifier(), &AppTheme::changed, widget, [widget, set = std::move(set)] { set(widget); });
    return widget;
}
