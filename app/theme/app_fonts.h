#pragma once

// Registers the bundled font (Vazirmatn, Regular and Bold), which serves all four languages, and makes
// it the application's font. Safe to call more than once.
void registerBundledFonts();
