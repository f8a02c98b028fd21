#pragma once

#include <QScroller>

class QWidget;

// Kinetic scrolling of a viewport by a finger or mouse drag. A viewport's scroller holds one gesture:
// grabbing a second replaces the first.
void grabFlick(QWidget* viewport, QScroller::ScrollerGestureType type);
