#include "wids/flick_gesture.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

#if defined(__SANITIZE_ADDRESS__)
#define IVRA_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define IVRA_LEAK_CHECKED 1
#endif
#endif
#ifdef IVRA_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

void grabFlick(QWidget* viewport, QScroller::ScrollerGestureType type) {
#ifdef IVRA_LEAK_CHECKED
    // Qt's gesture manager drops, without freeing, the recognizer of a scroller whose widget goes before
    // any gesture began: a few bytes per list, and Qt's own. The leak checker is told here rather than by
    // a suppression by name, which would make every checked process read its debug information at exit.
    __lsan::ScopedDisabler qtsOwnLoss;
#endif
    QScroller::grabGesture(viewport, type);
}

void flickFromDragDistance(QScroller* scroller) {
    QScrollerProperties properties = scroller->scrollerProperties();
    // The scroller takes its distances in metres.
    const double pixelsPerMetre = std::max(1.0, double(scroller->pixelPerMeter().y()));
    properties.setScrollMetric(QScrollerProperties::DragStartDistance, QApplication::startDragDistance() / pixelsPerMetre);
    scroller->setScrollerProperties(properties);
}
