#pragma once

// The platform's share sheet, anchored at a screen element.

#include "platform/task.h"

#include <QByteArray>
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

// Shares one file held in memory (`bytes` of `mimeType`, suggested under `name`) with `title`, as
// shareContent does; on the desktop that is "Save as…" at a place the user picks.
Task<> shareFileBytes(QPointer<QWidget> anchor, QString title, QString name, QString mimeType, QByteArray bytes);
