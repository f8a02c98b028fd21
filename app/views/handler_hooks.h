#pragma once

// The UI side of the command handlers: the sheets and pages a handler opens (the duration sheet, the
// name-and-icon dialog, the module pages and the module settings), installed once the shell exists.

class MyApp;

namespace HandlerHooks {

// Installs every UI hook of the command handlers; pages open on the app's navigator (views/page_link.h).
void install(MyApp* shell);

}  // namespace HandlerHooks
