#pragma once

// What a settings page sends for its edit of a module's configuration: the configuration as the
// module gave it (as the store keeps it), with only the fields the page changed replaced. A field the
// page does not show or edit goes back exactly as the module holds it, however its number reads here,
// so an unchanged save sends what the module holds and a store written from the send stays as it was.

#include "platform/json.h"
#include "platform/task.h"

#include <QString>

#include <functional>
#include <optional>

// `base` with each field of `after` that differs from the same field of `before` (or that `before`
// lacks) put in, and each field `before` has and `after` lacks taken out. Fields neither changed stay
// as `base` has them.
Json fieldsChangedOver(Json base, const Json& before, const Json& after);

// The same change for a record the module wants in its own key order: `after` as it stands, but each
// field it holds unchanged from `before` taken as `held` has it (and left out when `held` lacks it: the
// app's reading filled it in), then the fields of `held` that
// neither `before` nor `after` knows (those this app does not read) as `held` has them. A changed map
// inside is merged the same way, and a changed list element by element: an element left as it was
// goes back as held, an edited one with an id "i" is merged over the held one in its place, and in a
// list the edit kept at its length, so is an edited one where neither it nor the held one has an id.
Json heldWhereUnchanged(const Json& held, const Json& before, const Json& after);

// `sent` (what heldWhereUnchanged made of `held`, `before` and `after`) with each field of `held` the
// app did not read (`before` lacks it or has none) put back as held where the form that filled in a value for it
// (`shown`, the form as opened) still has that value in `after`: a kind this app does not know, shown
// as its default and left so, goes back as the module holds it. Maps inside, and lists of one length
// element by element, the same way.
Json heldWhereUnread(Json sent, const Json& held, const Json& before, const Json& shown, const Json& after);

// `sent` (what heldWhereUnchanged made of `held`, `before` and `after`) without each field that neither
// `held` nor `before` has and that the form, as opened (`shown`), filled in with the value `after`
// still has: a value the module does not hold, shown by the form as its default and left so, is not
// sent. Maps inside, and lists of one length element by element, the same way.
Json heldWhereFilledIn(Json sent, const Json& held, const Json& before, const Json& shown, const Json& after);

// How the app reads one held item of a list and writes it back unedited (`T::fromMap(m).toMap()`); it
// throws for an item the app cannot read.
using HeldItemReading = std::function<Json(const Json&)>;

// One item of a module's list as an operation sends it: the item the module holds (`held`; none for a
// new item) with only the fields the edit changed put in. `after` is the edited item as the app writes
// it, and `asRead` says how it wrote the held one before the edit, so a field the edit left as it was,
// or one the app does not read, goes back exactly as held. An item the app cannot read goes as `after`.
Json heldItemWithEdit(const std::optional<Json>& held, const Json& after, const HeldItemReading& asRead);

// A whole list as the module holds it with one operation put in: the first item `names` picks is
// replaced by `edited` merged over it as heldItemWithEdit does, or, when `edited` is none, every item it
// picks is removed; with nothing picked, `edited` is appended. Every other item, unreadable ones included, goes back exactly as held.
Json heldListWithChange(const Json& heldList, const std::function<bool(const Json&)>& names, const std::optional<Json>& edited,
                        const HeldItemReading& asRead);

// A label a dialog gives back trimmed (none for an empty one): one the user left as it was goes back
// as the module holds it, spaces and all; one the user changed, as given.
std::optional<QString> heldLabel(const std::optional<QString>& chosen, const std::optional<QString>& stored);

// Module `mid`'s configuration document as the store holds it, without the store's own keys (its kind
// "t" and its bookkeeping of the private lists): what the module gave. None when none is stored.
Task<std::optional<Json>> storedModuleConfig(QString mid);
