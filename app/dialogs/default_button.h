#pragma once

// Enter confirms a dialog: the card marks the button Enter runs with `QPushButton::setDefault`, and
// the frame it opens in runs that button when Enter reaches the frame (where a dialog puts the
// focus when it opens).

class QWidget;

// Runs the shown and enabled default button of `card`; false when it has none. (Defined with the
// modal frame, which runs it on Enter.)
bool clickDefaultButton(QWidget* card);
