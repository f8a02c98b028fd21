#include "wids/clear_layout.h"

#include <QLayout>
#include <QWidget>

void clearLayout(QLayout* layout, const QList<const QWidget*>& keep) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget(); widget && !keep.contains(widget)) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
}
