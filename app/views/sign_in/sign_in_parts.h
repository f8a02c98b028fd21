#pragma once

// Parts the sign-in screens share: their modal cards (offline mode, second password) in the app's
// dialog frame, their labels, and the centred, scrolling column they are laid out in.

#include "platform/task.h"

#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <initializer_list>
#include <optional>

class DialogCard;
class QLabel;

// Opens `card` over the root navigator's window, with the keyboard focus on `focus` when given, and
// waits: the value its buttons gave through ModalFrame::finishFrom, or none when it was dismissed.
Task<std::optional<QVariant>> openSignInDialog(DialogCard* card, QWidget* focus = nullptr);

// A transparent scroll area holding `column` centred, with 16 on either side.
QWidget* signInScrollingColumn(QWidget* column);
// `widgets` one below the other, `spacing` apart, in a widget of their own.
QWidget* signInStack(std::initializer_list<QWidget*> widgets, int spacing);

// The support page of the sign-in screens (a deployment setting; the path is "/support").
QUrl signInSupportUrl();

// A label of a sign-in card: our own text, word-wrapped, at `pixelSize` (0: the default size).
QLabel* signInLabel(const QString& text, int pixelSize = 0, bool bold = false);
