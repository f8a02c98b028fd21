#pragma once

// The settings button of a sensor card (the card's long press runs the same), pressed as a user does.

#include "views/home/components/sensor_card.h"
#include "wait_until.h"
#include "wids/elided_label.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

// Presses the settings button of the shown sensor card named `name` on `page`; false (and a failed
// expectation) when no such card shows within `limit` or it has no settings button.
inline bool pressSensorSettings(QWidget* page, const QString& name, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    QWidget* card = nullptr;
    waitUntil(
        [&] {
            for (auto* found : page->findChildren<DeviceCard3*>(QStringLiteral("sensorCard"))) {
                auto* label = found->findChild<ElidedLabel*>(QStringLiteral("sensorName"));
                if (found->isVisible() && label && label->text() == name) card = found;
            }
            return card != nullptr;
        },
        limit);
    EXPECT_NE(card, nullptr) << "no sensor card " << name.toStdString();
    auto* button = card ? card->findChild<QAbstractButton*>(QStringLiteral("sensorSettingsButton")) : nullptr;
    EXPECT_NE(button, nullptr) << "no settings button on " << name.toStdString();
    if (!button) return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}
