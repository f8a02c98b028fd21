// Every Qt Widgets header includes this one first. app_core sees this copy instead of Qt's.
#error "app_core links no Qt Widgets: move this code into the drawing layer (app_ui) or use a hook"
