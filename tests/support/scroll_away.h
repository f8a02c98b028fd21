#pragma once

// A widget placed low in a scroll area, under a tall filler, so that a test can scroll it out of
// view and back: the scroll area fills `host`'s window and starts scrolled down to the widget.

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>

class ScrollAway {
public:
    template <typename Host>
    ScrollAway(Host& host, QWidget* widget, int fillerHeight = 1200) {
        area_ = host.hold(new QScrollArea);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        auto* filler = new QWidget;
        filler->setFixedHeight(fillerHeight);
        column->addWidget(filler);
        column->addWidget(widget);
        area_->setWidget(content);
        area_->setWidgetResizable(true);
        inView();
    }
    // Scrolled to the top: nothing of the widget on screen.
    void away() {
        area_->verticalScrollBar()->setValue(0);
        QApplication::processEvents();
    }
    // Scrolled to the bottom: the widget on screen.
    void inView() {
        area_->verticalScrollBar()->setValue(area_->verticalScrollBar()->maximum());
        QApplication::processEvents();
    }

private:
    QScrollArea* area_;
};
