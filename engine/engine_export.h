#pragma once

#include <QtCore/qglobal.h>

// The engine libraries are built with hidden visibility; this marks what they offer.
#if defined(IVRA_ENGINE_BUILD)
#define ENGINE_EXPORT Q_DECL_EXPORT
#else
#define ENGINE_EXPORT Q_DECL_IMPORT
#endif
