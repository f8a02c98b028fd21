#pragma once

// What a settings page sends for its edit of a module's configuration: the configuration as the
// module gave it (as the store keeps it), with only the fields the page changed replaced. A field the
// page does not show or edit goes back exactly as the module holds it, however its number reads here,
// so an unchanged save sends what the module holds and a store written from the send stays as it was.

#include "platform/json.h"
#include "platform/task.h"

#include <QString>

#include <optional>

// `base` with each field of `after` that differs from the same field of `before` (or that `before`
// lacks) put in, and each field `before` has and `after` lacks taken out. Fields neither changed stay
// as `base` has them.
Json fieldsChangedOver(Json base, const Json& before, const Json& after);

// The same change for a record the module wants in its own key order: `after` as it stands, but each
// field it holds unchanged from `before` taken as `held` has it, then the fields of `held` that
// neither `before` nor `after` knows (those this app does not read) as `held` has them.
Json heldWhereUnchanged(const Json& held, const Json& before, const Json& after);

// Module `mid`'s configuration document as the store holds it, without the store's own keys (its kind
// "t" and its bookkeeping of the private lists): what the module gave. None when none is stored.
Task<std::optional<Json>> storedModuleConfig(QString mid);
