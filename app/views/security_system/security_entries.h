#pragma once

// What the security screens share beyond drawing: which pushed RF codes belong to a module, reading
// a pushed code, and writing a module's whole entry list.

#include "models/module_vm.h"
#include "platform/json.h"
#include "platform/task.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <optional>

struct WSData;

class SecurityEntries {
    Q_DECLARE_TR_FUNCTIONS(SecurityEntries)

public:
    // The RF code a "NotifyRFCode" packet reports: params "c", or "code" when "c" is absent or
    // null; an integer as it is, another number truncated, a text parsed as a decimal integer; none
    // for anything else, for a value outside 64 bits, and for a code not above 0.
    static std::optional<qint64> pushedCode(const WSData& packet);
    // An integer read that way (none when unreadable).
    static std::optional<qint64> _toInt(const Json& value);

    // Whether `packet` is an RF code report of `module`. A packet that names its module (the
    // header's "src", else params "mid") counts only when that is this module; one that names none
    // falls back to the address rule: a module without a local IP hears every report, otherwise
    // the source's host must be its IP. A source that does not parse as a URL never counts.
    static bool isFromModule(const WSData& packet, const ModuleVM& module);
    // Whether the packet came on the module's own verified local link: the only source a new
    // entry's code is taken from, so another module's keyfob is never enrolled.
    static bool isFromVerifiedLink(const WSData& packet, const QString& mid);

    // The module's verified local IP, or none.
    static std::optional<QString> verifiedIp(const QString& mid);

    // The "config.set" request that writes `entries` as the module's whole list: params exactly
    // "sss" and "reset" false.
    static Json listRequest(const QList<SSSensor>& entries);
    // Writes `entries` to the module. The local road while the module's link is connected; the
    // cloud road only when the cloud would still carry the list after removing raw codes. Without
    // a road that keeps the list, nothing is sent and "Connect to the module on the local network
    // to save these entries." is shown. On acceptance the reply's configuration is stored when it
    // is this module's, through the merge of the road it came on, the module list is rebuilt and
    // the refresh signal fires; true then. A refusal shows the module's message; false. A sample
    // module of the demo takes no road: the list is stored as given, and true.
    static Task<bool> saveList(ModuleVM module, QList<SSSensor> entries);

    // The module's entry list as stored (`stored`, its "sss") with the edit of the one entry
    // `original` names (by "rid" when it has one, else by code) put in: only the fields the edit
    // changed, so the entry's id and whatever the editor does not edit go back as the module holds
    // them, and so do the other entries, also those this app cannot read. None when the list holds no
    // such entry.
    static std::optional<Json> editedList(const Json& stored, const SSSensor& original, const SSSensor& edited);
    // The module's entry list as stored (`stored`, its "sss") with one add or delete put in: `added`
    // appended, or every entry that `removed` names (as editedList names one) taken out. Every other
    // entry, also those this app cannot read, goes back exactly as held. None when `stored` is not a
    // list, or when a delete names no entry in it.
    static std::optional<Json> changedList(const Json& stored, const std::optional<SSSensor>& added, const std::optional<SSSensor>& removed);
    // Writes an add (`added`) or a delete (`removed`) over the module's stored list, as saveList
    // writes a list; a module without a stored list gets `shown`, the list shown with the change in
    // it. A delete of an entry the stored list no longer holds sends nothing and shows "This entry has
    // changed on the module. Open the list again to edit it."; false then.
    static Task<bool> saveChange(ModuleVM module, QList<SSSensor> shown, std::optional<SSSensor> added, std::optional<SSSensor> removed);
    // Writes the edit of entry `original` as `edited` over the module's stored list, as saveList
    // writes a list. A module without a stored list gets `shown`, the list shown with the edit in it. When the
    // stored list no longer holds the entry, nothing is sent and "This entry has changed on the
    // module. Open the list again to edit it." is shown; false then.
    static Task<bool> saveEdit(ModuleVM module, QList<SSSensor> shown, SSSensor original, SSSensor edited);
};
