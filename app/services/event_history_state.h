#pragma once

// The state of a module's event history screen, without its widgets: one pager per filter (the All
// pager is the backbone: once it holds the whole history every filter is cut from it; until then a
// filter the user opens pages the cloud for its own types), the merged and de-duplicated event lists,
// the user, object and action selections, the day groups, the pill counts and the footer. The screen
// redraws on changed().

#include "services/event_history_pager.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

enum class EventFilter { all, security, schedule, activity, system };
inline constexpr std::array<EventFilter, 5> kEventFilters{EventFilter::all, EventFilter::security, EventFilter::schedule,
                                                          EventFilter::activity, EventFilter::system};

enum class _HistoryFooter { none, loading, failed, loadOlder, start };

// The paging state of one filter.
struct _FilterHistory {
    explicit _FilterHistory(EventHistoryPager::Fetch fetch) : pager(std::move(fetch)) {}
    EventHistoryPager pager;
    bool loading = false;       // a newest-page load runs
    bool newestFailed = false;  // the last newest-page load failed
    bool olderFailed = false;   // the last older-page load failed
    bool stale = false;         // the All history was reloaded after this filter's pages
};

// Events of one local calendar day, newest first.
struct EventDayGroup {
    QDate date;
    QString label;  // dtex::toWeekdayDayMonth
    QList<EventHistoryRecord> events;
};

class EventsVState : public QObject {
    Q_OBJECT
public:
    // One page of the module's events of `types` (none: every type) before the cursor (none: newest).
    using PageSource = std::function<Task<EventHistoryPage>(std::optional<QString> before, std::optional<QList<QString>> types)>;

    // Without a source the pages come from RPC_Remote_Service::v1_module_get_events_page.
    explicit EventsVState(QString mid, PageSource source = {}, QObject* parent = nullptr);

    const QString& mid() const { return mid_; }

    // Start and refresh: the newest All page, then the selected filter. Never fails.
    Task<> _init();
    // The filter's own newest page. Never fails.
    Task<> _loadFilterNewest(EventFilter filter);
    // The next older page of the selected history (its newest page when that failed). Never fails.
    Task<> _loadOlder();
    // Starts the filter's newest page when it needs one.
    void _ensureFilterLoaded(EventFilter filter);
    // A scroll update with `remaining` pixels of content below the visible part.
    void _onListScrolled(double remaining);
    void _onFilterChanged(EventFilter filter);
    // The filter sheet's Confirm.
    void setSelections(std::optional<QString> user, std::optional<QString> entity, std::optional<QString> action);

    void _applyPagerItems();
    void _calcFilter();

    bool loading() const { return loading_; }
    EventFilter selectedFilter() const { return selected_; }
    const std::optional<QString>& selectedUser() const { return user_; }
    const std::optional<QString>& selectedEntity() const { return entity_; }
    const std::optional<QString>& selectedAction() const { return action_; }
    bool hasSelection() const { return user_ || entity_ || action_; }

    const QList<EventHistoryRecord>& allEvents() const { return allEvents_; }
    QList<EventHistoryRecord> eventsOf(EventFilter filter) const { return byFilter_.value(filter); }
    const QList<EventHistoryRecord>& shownEvents() const { return shown_; }
    const QList<EventDayGroup>& dayGroups() const { return groups_; }
    // Raised whenever the shown events are worked out again.
    int listVersion() const { return listVersion_; }

    const QMap<QString, QString>& _actorOptionLabels() const { return actorLabels_; }
    const QStringList& _actorOptions() const { return actorOptions_; }
    const QStringList& _entityOptions() const { return entityOptions_; }
    const QStringList& _actionOptions() const { return actionOptions_; }

    int _countFor(EventFilter filter) const;
    bool _mayHaveOlder(EventFilter filter) const;
    _HistoryFooter _footer();
    bool _allComplete() const;
    // Made on first use.
    _FilterHistory& _history(EventFilter filter);
    const _FilterHistory* historyIfAny(EventFilter filter) const;
    _FilterHistory& _selectedHistory();

    static QList<QString> _wireTypes(EventFilter filter);
    static bool _matchesFilter(const _Event& event, EventFilter filter);
    // The values the sheet's entity and action options are made of.
    static QString entityValue(const _Event& event);
    static QString actionValue(const _Event& event);
    // The records whose event reads, in order, the first of each "eid". A refused record is left out
    // and logged once per "eid".
    QList<EventHistoryRecord> _parse(const QList<EventHistoryRecord>& records);
    static QList<EventHistoryRecord> _uniqueEvents(const QList<QList<EventHistoryRecord>>& lists);

    static constexpr double kNearEnd = 400;

signals:
    void changed();

private:
    void setLoading(bool loading);
    PageSource source_;
    QString mid_;
    std::map<EventFilter, std::unique_ptr<_FilterHistory>> histories_;
    QList<EventHistoryRecord> allEvents_;
    QHash<EventFilter, QList<EventHistoryRecord>> byFilter_;
    QList<EventHistoryRecord> shown_;
    QList<EventDayGroup> groups_;
    QMap<QString, QString> actorLabels_;
    QStringList actorOptions_, entityOptions_, actionOptions_;
    std::optional<QString> user_, entity_, action_;
    EventFilter selected_ = EventFilter::all;
    bool loading_ = true;
    int listVersion_ = 0;
    QSet<QString> refusedEids_;
};

// The record's event; only records whose event reads are in the state's lists.
inline const _Event& eventOf(const EventHistoryRecord& record) { return *record.event(); }
