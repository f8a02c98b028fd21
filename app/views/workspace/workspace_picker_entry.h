#pragma once

// How the device pickers name a module: one entry per module with a label that tells modules apart
// even when they have no name of their own, the search over the entries, and the device avatar with
// its reachability dot.

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

// One module as a picker lists it.
struct WorkspacePickerEntry {
    QString mid;
    QString label;
    QString typeLabel;
    bool reachable = false;
    bool operator==(const WorkspacePickerEntry&) const = default;
};

// What workspaceLabelled starts from: a module id, its user name (may be absent), whether it is
// reachable, and its type label.
struct WorkspacePickerSource {
    QString mid;
    std::optional<QString> name;
    bool reachable = false;
    QString typeLabel;
};

// One entry per record, in the same order. Label: the trimmed name when it is not empty and is not
// the module id again (compared in lower case without "ivra-"), else the type label; when two or more
// records fall back to the same type label, each of them gets it followed by " ·" and the last 4
// characters of its module id (the whole id when it is that short).
QList<WorkspacePickerEntry> workspaceLabelled(const QList<WorkspacePickerSource>& records);

// True for a blank query; else when the trimmed, lower-cased query occurs in the lower-cased label,
// module id or type label.
bool workspaceEntryMatches(const WorkspacePickerEntry& entry, const QString& query);

// A square with soft corners holding a device-board symbol, with a dot at its lower end corner: the
// primary colour when the module is reachable, the outline colour when not. Highlighted: tinted
// with the primary container colour.
class WorkspaceDeviceAvatar : public QWidget {
    Q_OBJECT
public:
    WorkspaceDeviceAvatar(bool reachable, int size, bool highlighted, QWidget* parent = nullptr);
    bool reachable() const { return reachable_; }
    QSize sizeHint() const override { return {size_, size_}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool reachable_;
    int size_;
    bool highlighted_;
};
