/*
 * Wraps a page without margins and lets descendants detect it: of() climbs from the widget itself,
 * and null gives false.
 */
#include "wids/embedded_page.h"

#include <QVBoxLayout>

EmbeddedPage::EmbeddedPage(QWidget* page, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

bool EmbeddedPage::of(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (qobject_cast<const EmbeddedPage*>(w)) return true;
    return false;
}
