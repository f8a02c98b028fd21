#pragma once

// The bundled font (Vazirmatn, Regular and Bold), which serves all four languages, as the
// application's font. Both are safe to call more than once.

// Registers the regular face and makes the family the application's font: all the start-up screen
// draws. The bold face waits until a later screen needs it, since registering it takes as long again.
void registerFirstFrameFont();
// Registers both faces (the regular one if it is not yet) and makes the family the application's font.
void registerBundledFonts();
