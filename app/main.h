#pragma once

class AppBootstrap;
class EngineContext;

// The steps of appMain, for the tests that start the app the same way in their own process.

// Logging and its levels, Qt's messages, the bundled font, the licences, the error hooks and the road
// to the engine's plugins.
void prepareApp(EngineContext& engine);

// The start-up root: the stages of initializeApplication, then the app shell.
AppBootstrap* createAppBootstrap();
