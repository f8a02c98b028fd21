#include "views/module_list_read.h"

#include "platform/page_guard.h"

ModuleListRead::ModuleListRead(QObject* screen, ModuleListKind kind, std::function<bool()> followList, std::function<void()> redraw)
    : QObject(screen), kind_(kind), followList_(std::move(followList)), redraw_(std::move(redraw)) {}

void ModuleListRead::start(const ModuleVM& module) {
    if (reading_) return;
    reading_ = true;
    ModuleVM copy = module;
    detach(read(std::move(copy)), "ModuleListRead::read");
}

Task<> ModuleListRead::read(ModuleVM module) {
    const PageGuard self(this);
    failed_ = false;
    redraw_();
    // Whether the read brought the list or a push overtook a failed read, the app-wide list tells.
    (void)co_await Handlers::list_load(std::move(module), kind_);
    if (!self) co_return;
    self->reading_ = false;
    self->failed_ = !self->followList_();
    self->redraw_();
}
