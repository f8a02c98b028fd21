#pragma once

class QLayout;

// Empties `layout` for a rebuild: its widgets are hidden at once (so the old rows never show beside
// the new ones) and deleted once control returns to the event loop; its other items are deleted.
void clearLayout(QLayout* layout);
