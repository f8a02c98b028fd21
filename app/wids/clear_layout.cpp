#include "wids/clear_layout.h"

#include <QLayout>
#include <QWidget>

void clearLayout(QLayout* layout, const QList<const QWidget*>& keep) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget(); widget && !keep.contains(widget)) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            // A row laid out inside the column: its widgets belong to the column's widget and would
            // stay there, shown, once their layout is gone.
            clearLayout(inner, keep);
        }
        delete item;
    }
}
