#pragma once

// The platform's share sheet, anchored at a screen element.

#include "platform/task.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// Shares `text`, `title` and the files at the paths `files` through the platform, with `anchor`'s
// rectangle in window coordinates as the sheet's anchor; ends when the platform reports the share
// finished. Nothing happens when the anchor is gone or no longer shown.
Task<> shareContent(QPointer<QWidget> anchor, std::optional<QString> text = std::nullopt,
                    std::optional<QString> title = std::nullopt, QStringList files = {});
