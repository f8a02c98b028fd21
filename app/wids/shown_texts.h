#pragma once

// The texts a card or row shows, in the order of its widgets: each cut-to-fit label's whole text and
// each plain label's non-empty text, and with `ShownButtons::included` each button's non-empty text too.

#include <QStringList>

class QWidget;

enum class ShownButtons { left_out, included };

QStringList shownTexts(const QWidget* root, ShownButtons buttons = ShownButtons::left_out);
