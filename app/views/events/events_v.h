#pragma once

// The event history of one module: filter pills (All, Security, Program, Activity, System) with
// their counts, the events newest first in day groups, a footer that loads older pages (also when
// the list is scrolled near its end, by wheel, keys or scroll bar), a filter sheet by user, entity
// and action, and refresh by F5, the app bar's button or a pull. The paging and merging live in
// EventsVState; this page draws it.

#include "services/event_history_state.h"

#include <QPointer>
#include <QPushButton>
#include <QWidget>

class CScaffold;
class EventDayGroupView;
class PullToRefresh;
class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// A filter pill: its text and, in a badge, its count.
class EventFilterPill : public QPushButton {
    Q_OBJECT
public:
    explicit EventFilterPill(QWidget* parent = nullptr);
    void setTexts(const QString& label, const QString& count, bool selected);
    QString label() const;
    QString count() const;

private:
    QLabel* label_;
    class CountBadge* count_;
};

class EventsV : public QWidget {
    Q_OBJECT
public:
    // Starts the first load at once. Without a source the pages come from the cloud.
    explicit EventsV(QString mid, EventsVState::PageSource source = {}, QWidget* parent = nullptr);

    const QString& mid() const { return state_->mid(); }
    EventsVState* state() const { return state_; }
    CScaffold* scaffold() const { return scaffold_; }
    PullToRefresh* pull() const { return pull_; }
    QToolButton* filterButton() const { return filterButton_; }
    bool filterIconFilled() const { return filterFilled_; }
    EventFilterPill* pill(EventFilter filter) const;
    QScrollArea* list() const { return list_; }
    // The footer row as drawn ("" when there is none) and its button (null when it has none).
    _HistoryFooter shownFooter() const { return shownFooter_; }
    QPushButton* footerButton() const { return footerButton_; }
    // The day groups built so far (only those near the visible part are built).
    QList<EventDayGroupView*> groups() const;
    // The "No data" view, null while events are shown.
    QWidget* emptyView() const { return empty_; }

    static QString _filterLabel(EventFilter filter);
    QString _countLabel(EventFilter filter) const;
    static _EventStyle _styleFor(MQTTEventType type) { return eventStyleFor(type); }
    Task<> _showAdvancedFilters();

protected:
    void changeEvent(QEvent* event) override;

private:
    void redraw();
    void buildGroups();
    // Every day of the list is placed with all its rows.
    bool allBuilt() const;
    // Puts the footer of the state's footer state after the last built group.
    void placeFooter();
    void onScrolled();
    QWidget* buildFooter(_HistoryFooter footer);
    QWidget* buildEmpty();

    EventsVState* state_;
    CScaffold* scaffold_;
    PullToRefresh* pull_;
    QToolButton* filterButton_;
    bool filterFilled_ = false;
    QList<EventFilterPill*> pills_;
    QScrollArea* list_;
    QWidget* content_;
    QVBoxLayout* rows_;
    QList<QPointer<EventDayGroupView>> groups_;
    qsizetype builtRows_ = 0;
    qsizetype rowTarget_ = 0;
    QPointer<QWidget> footer_;
    QPointer<QPushButton> footerButton_;
    QPointer<QWidget> empty_;
    _HistoryFooter shownFooter_ = _HistoryFooter::none;
    int drawnVersion_ = -1;
    bool restoring_ = false;  // putting the scroll position back after a rebuild  // the state's list version the rows were built from
};
