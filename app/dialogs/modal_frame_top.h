#pragma once

// Whether the dialog or sheet (ModalFrame) that holds `inside` is the top one of its window: no other
// dialog or sheet shows above it. False when no frame holds `inside`.

class QWidget;

bool modalFrameIsTop(QWidget* inside);
