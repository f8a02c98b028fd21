#pragma once

// What a page sets in code on the widgets it draws that depends on the language or the look (a text,
// a tip, a colour, an icon), each kept with how it is made. A change of language or theme sets them
// all again in the widgets the page has, so a focused control and a press stay; the page clears the
// list whenever it draws its rows anew.

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <type_traits>

class InPlaceSetters {
public:
    // Runs `set` now and again on each apply().
    void add(std::function<void()> set) {
        set();
        sets_.append(std::move(set));
    }
    // Runs `set` on `widget` now and again on each apply() while the widget lives.
    template <class W>
    void with(W* widget, std::type_identity_t<std::function<void(W*)>> set) {
        add([widget = QPointer<W>(widget), set = std::move(set)] {
            if (widget) set(widget);
        });
    }
    // `widget`'s text (a label, a button, a cut-to-fit line) made by `make`, now and on each apply().
    template <class W>
    void text(W* widget, std::function<QString()> make) {
        with(widget, [make = std::move(make)](W* w) { w->setText(make()); });
    }
    void apply() const {
        for (const std::function<void()>& set : sets_) set();
    }
    void clear() { sets_.clear(); }

private:
    QList<std::function<void()>> sets_;
};
