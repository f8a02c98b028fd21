// Built only by the compile checks of the platform tests: with DROP_THE_TASK the call below drops a
// Task, which the build must refuse.

#include "platform/task.h"

Task<int> answer() { co_return 42; }

Task<> caller() {
#ifdef DROP_THE_TASK
    answer();
#else
    co_await answer();
#endif
}

int main() {
    detach(caller(), "task_use");
    return 0;
}
