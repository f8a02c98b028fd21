#pragma once

// What the two module pages share: the control grid of tiles, the flow of sensor cards, the bold
// section title, and closing back to the first route.

#include "models/module_vm.h"
#include "platform/json.h"
#include "platform/task.h"
#include "views/settings/network/network_settings_routes.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

namespace ModulePageParts {

// Tiles in the control grid for `width`: the control layout's columns, 96 + 48 × (scale − 1) high
// when the layout is wide and 76 when narrow, gaps of 14 (wide) or 10 (narrow). Empty boxes take a
// place like any tile.
QWidget* controlGrid(const QList<QWidget*>& tiles, double width);
// The gap between a control grid's tiles at `width`: 14 wide, 10 narrow.
int controlGridGap(double width);
// The height of a tile in the control grid at `width`: wideControlTileHeight() wide, 76 narrow.
int controlTileHeight(double width);
// 96 + 48 × (scale − 1): a control tile in a wide layout, the tallest a control tile is drawn.
int wideControlTileHeight();
// Whether the control layout is wide at `width` (the grid's gaps follow it).
bool controlLayoutWide(double width);
// Sensor cards 12 apart: two to a row when the control layout is wide and the width is at least
// 720 × text scale + 12, else one at full width.
QWidget* sensorCards(const QList<QWidget*>& cards);
// A section title: one line of bold small text, 36 high; with `onTap` it is a button (Tab, Enter,
// Space) that reports where it was pressed.
QWidget* sectionTitle(const QString& text, std::function<void(QPoint globalPos)> onTap = {});
// An empty box where a member is missing.
QWidget* emptyTile();
// Pops the navigator back to its first route.
void popToFirstRoute();

// The hub's verified local address of the module; fails "No MID-verified local route is available
// for <id>" without one.
QString requireVerifiedIp(const QString& mid);
// What the network settings screen opens with: the module's verified local address, its local
// configuration read within 5 s ("lconfig.get"), whether it can scan for networks and the label of a
// password prompt. Fails when there is no verified route or the read fails or takes longer.
Task<ModuleNetworkSettingsArgs> networkSettingsArgs(ModuleVM module);
// Asks "Set device time using phone time?" and only on an explicit yes sends the computer's time over
// the module's verified local route: "Device time set", or the dialog "Failed to set time" for any
// failure (a module that refuses included).
Task<> confirmAndSetTime(ModuleVM module);

}  // namespace ModulePageParts
