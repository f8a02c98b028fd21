/*
 * Builds blank widgets of a fixed height; the two helpers return theirs without a parent, for the
 * caller to place.
 */
#include "wids/w_spacer.h"

WSpacer::WSpacer(int height, QWidget* parent) : QWidget(parent), height_(height) {
    setObjectName(QStringLiteral("wSpacer"));
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
}

WSpacer* AW_Spacer16() { return new WSpacer(16); }
WSpacer* AW_Spacer32() { return new WSpacer(32); }
