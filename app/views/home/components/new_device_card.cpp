// PLACEHOLDER bodies until the cards land: the header's contract is what the home places.

#include "views/home/components/new_device_card.h"

WNewDeviceCard::WNewDeviceCard(QString mid, QString name, std::function<void(bool)> onDecision, QWidget* parent)
    : QWidget(parent), mid_(std::move(mid)), name_(std::move(name)), onDecision_(std::move(onDecision)) {}

WDeviceNotFound::WDeviceNotFound(QWidget* parent) : QWidget(parent) {}
