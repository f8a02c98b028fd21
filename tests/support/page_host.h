#pragma once

// PageHost: a shown window that serves as the root navigator for a page under test. Screens opened by
// name are recorded with their arguments (nothing is built), a pop counts, and the app's dialogs open
// over this window as they would over the shell, so a test answers them on their real buttons.

#include "dialogs/modal_frame.h"
#include "platform/navigator.h"
#include "views/route_args.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <optional>

class PageHost : public QWidget, public NavigatorHooks {
public:
    struct Opened {
        QString name;
        RouteArgs args;
    };

    PageHost(int width, int height) {
        layout_ = new QVBoxLayout(this);
        layout_->setContentsMargins(0, 0, 0, 0);
        resize(width, height);
        Navigator::attach(this);
        show();
    }
    ~PageHost() override { Navigator::withdraw(this); }

    // `page` fills the window; the host owns it.
    template <typename Page>
    Page* hold(Page* page) {
        layout_->addWidget(page);
        QApplication::processEvents();
        return page;
    }

    bool hasContext() const override { return true; }
    void pushNamed(const QString& name) override { opened.append({name, RouteArgs{}}); }
    void pushNamedWith(const QString& name, const RouteArgs& args) override { opened.append({name, args}); }
    bool canPop() const override { return pops < depth; }
    void pop() override { ++pops; }
    Task<std::optional<bool>> confirm(ConfirmRequest) override { co_return std::nullopt; }
    // The unlock dialog of a module's local route, as the test plays it (none: cancelled).
    Task<bool> localPassword(LocalPasswordRequest request) override {
        passwordPrompts.append(request.targetLabel);
        if (!onPassword) co_return false;
        co_return co_await onPassword(std::move(request));
    }

    // The card of the open dialog of type `Card` (the newest), or null.
    template <typename Card>
    Card* dialog() const {
        const QList<ModalFrame*> frames = findChildren<ModalFrame*>();
        for (auto it = frames.rbegin(); it != frames.rend(); ++it)
            if (auto* card = qobject_cast<Card*>((*it)->card()); card && (*it)->isVisible()) return card;
        return nullptr;
    }
    QStringList openedNames() const {
        QStringList names;
        for (const Opened& o : opened) names.append(o.name);
        return names;
    }

    QList<Opened> opened;
    QStringList passwordPrompts;
    std::function<Task<bool>(LocalPasswordRequest)> onPassword;
    int pops = 0;
    int depth = 0;  // pages above the first route

private:
    QVBoxLayout* layout_;
};
