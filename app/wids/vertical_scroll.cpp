/*
 * Puts a widget into a new scroll area that fits the widget to its viewport. The area owns the
 * content; it has no parent itself, so the caller must place it.
 */
#include "wids/vertical_scroll.h"

#include <QFrame>
#include <QScrollArea>

QScrollArea* verticalScroll(QWidget* content) {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    scroll->setWidget(content);
    return scroll;
}
