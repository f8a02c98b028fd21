#pragma once

#include "platform/json.h"
#include "platform/registry.h"
#include "platform/task.h"

#include <QString>

#include <memory>
#include <optional>

// "en", "fa", "de" or "ar" for any language text ("fa-IR", " EN_us "), none for anything else (a
// text of another language, an empty text, a value that is not a text).
std::optional<QString> normalizeAccountLocale(const Json& value);

// The app language as the services see it: the language chosen, and the account's language to take
// over. The theme controller keeps the language beside the theme mode and serves it; services reach
// it only through here.
class AppLanguage {
public:
    virtual ~AppLanguage() = default;

    // The language code; none until one is chosen, restored or taken from the account.
    virtual const std::optional<QString>& locale() const = 0;
    // The account's language, when it is one of the four; anything else changes nothing.
    virtual Task<> applyAccountLocale(Json language) = 0;

    // Registers `language` (the registry keeps it) as the one that to() and tryFind() give.
    template <typename T>
    static T& put(std::unique_ptr<T> language) {
        T& registered = Registry::put<T>(std::move(language));
        Registry::putValue<AppLanguage*>(&registered);
        return registered;
    }
    // The registered one (a missing one is an error), or none.
    static AppLanguage& to();
    static AppLanguage* tryFind();
};
