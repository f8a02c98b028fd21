// Built in every configuration: it links the whole of app_core without Qt Widgets, so a Widgets
// dependency that creeps into the core fails the build instead of a later layer.
int main() { return 0; }
