#pragma once

// What the absurd-number sweeps share: a record with its numbers replaced by one boundary number, and
// the presses a sweep makes on each screen (its Save as it stands, every dialog ended).

#include "dialogs/modal_frame.h"
#include "platform/json.h"
#include "wait_until.h"

#include <nlohmann/json.hpp>

#include <QAbstractButton>
#include <QPointer>
#include <QTest>

#include <chrono>
#include <string>

// Which numbers a round replaces: all of them, or all but those that say what a record is (the
// module's and an item's kind, an item's id, a collection's revision and count), so that the records
// are still read and their other numbers reach the screens and editors.
enum class Round { everyNumber, allButKindsAndIds };

inline bool kept(const std::string& key, Round round) {
    return round == Round::allButKindsAndIds && (key == "type" || key == "t" || key == "i" || key == "_c" || key == "_cnt");
}

// Every number anywhere in `value` (but those the round keeps) replaced by `number`; texts, flags and
// shapes kept.
inline Json withNumber(const Json& value, const Json& number, Round round) {
    if (value.is_number()) return number;
    if (value.is_object()) {
        Json out = Json::object();
        for (auto it = value.begin(); it != value.end(); ++it)
            out[it.key()] = kept(it.key(), round) && it.value().is_number() ? it.value() : withNumber(it.value(), number, round);
        return out;
    }
    if (value.is_array()) {
        Json out = Json::array();
        for (const Json& item : value) out.push_back(withNumber(item, number, round));
        return out;
    }
    return value;
}

// Ends every dialog shown over `window`, as its own dismissal would, also those held open.
inline void closeDialogs(QWidget* window) {
    using namespace std::chrono_literals;
    for (int round = 0; round < 5; ++round) {
        QList<QPointer<ModalFrame>> shown;
        for (ModalFrame* frame : window->findChildren<ModalFrame*>())
            if (frame->isVisible()) shown.append(frame);
        if (shown.isEmpty()) return;
        for (const QPointer<ModalFrame>& frame : shown)
            if (frame) frame->finish(QVariant());
        settle(20ms);
    }
}

// The page's Save, pressed as it stands: the buttons that say "Save", or that are named for it.
inline int pressSave(QWidget* page) {
    using namespace std::chrono_literals;
    QList<QPointer<QAbstractButton>> saves;
    for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
        const bool says = button->text().trimmed().compare(QStringLiteral("Save"), Qt::CaseInsensitive) == 0;
        const bool named = button->objectName().contains(QStringLiteral("save"), Qt::CaseInsensitive);
        if ((says || named) && button->isVisible() && button->isEnabled()) saves.append(button);
    }
    int pressed = 0;
    for (const QPointer<QAbstractButton>& button : saves) {
        if (!button || !button->isVisible() || !button->isEnabled()) continue;
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        ++pressed;
        settle(30ms);
    }
    return pressed;
}
