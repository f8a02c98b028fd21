#pragma once

// A frameless area that scrolls `content` up and down only, see-through: neither the area nor
// `content` fills its background, so the page's surface shows behind the content.

class QScrollArea;
class QWidget;

QScrollArea* verticalScroll(QWidget* content);
