#pragma once

#include <QList>

class QLayout;
class QWidget;

// Empties `layout` for a rebuild, all but the widgets in `keep` (taken out of the layout, left as
// they are, for the caller to place again). Every other widget leaves the page at once: hidden and
// taken from its parent, so the old rows never show beside the new ones and a search of the page no
// longer finds them; it is deleted once control returns to the event loop (it may be in its own
// event handler). The widgets of rows laid out inside it go the same way; its other items are deleted.
void clearLayout(QLayout* layout, const QList<const QWidget*>& keep = {});
