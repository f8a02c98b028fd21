#pragma once

#include <QScroller>

class QWidget;

// Kinetic scrolling of a viewport by a finger or mouse drag. A viewport's scroller holds one gesture:
// grabbing a second replaces the first.
void grabFlick(QWidget* viewport, QScroller::ScrollerGestureType type);

// The scroller starts dragging once the pointer has moved as far as the platform's drag distance, as
// any other drag does; a shorter move stays a press (and its release a click).
void flickFromDragDistance(QScroller* scroller);
