#pragma once

#include "platform/task.h"

#include <QObject>
#include <QPointer>

#include <chrono>

// Waits for a frame to be drawn, so that work which can come a moment later (opening files, a cloud
// socket, a network scan) never holds that frame back.
//
// framePainted ends on a later turn of the event loop, once the paint pass of the next frame is over.
// Without a shown window nothing will be drawn and it ends on the next turn; a frame that never comes
// (a window that is never exposed) is waited for at most kFrameWaitLimit of the app clock.
inline constexpr std::chrono::milliseconds kFrameWaitLimit{500};
Task<> framePainted();
// The same for the next frame that paints `within` or anything inside it (a page that another page
// covers waits the limit). It ends at once when `within` is gone, and when it goes while waited for.
Task<> framePaintedWithin(QPointer<QObject> within);
