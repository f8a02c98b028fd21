#pragma once

#include <QUrl>

// The origin (scheme, host and port) of the operations service's web pages that inbox items may link
// to. A deployment setting built into the program (CMake: IVRA_CUSTOMER_LINK_ORIGIN), never taken from
// a reply or a stored value.
QUrl customerLinkOrigin();
