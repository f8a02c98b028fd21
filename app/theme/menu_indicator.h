#pragma once

class QToolButton;

// A button that opens its menu and shows no arrow for it. The rule is in the application's style
// sheet: a sheet of the button's own would make every widget placed above it styled anew, which was
// most of the time a page of cards took to open.
void hideMenuIndicator(QToolButton* button);
