#pragma once

// The parts of the event history list: one event's row, and a day group (header with the day's
// label and count above a card of rows).

#include "services/event_history_pager.h"
#include "services/event_history_state.h"

#include <QWidget>

class QLabel;
class QVBoxLayout;

// The tone of a severity: (background, foreground) from the current theme.
std::pair<QColor, QColor> eventToneColors(_EventSeverity severity);

class EventRow : public QWidget {
    Q_OBJECT
public:
    EventRow(const _Event& event, Instant now, QWidget* parent = nullptr);
    QString sentence() const;
    QString summary() const;  // empty when the row has none
    QString timeLine() const;
    bool isCritical() const { return critical_; }

private:
    QLabel* sentence_;
    QLabel* summary_ = nullptr;
    QLabel* time_;
    bool critical_;
};

class EventDayGroupView : public QWidget {
    Q_OBJECT
public:
    // The day's header and card, with none of its rows yet: they come with addRows.
    EventDayGroupView(const EventDayGroup& group, Instant now, QWidget* parent = nullptr);
    QString label() const { return label_; }
    QList<EventRow*> rows() const { return rows_; }

    // Builds up to `most` more of the day's rows, in order; gives how many it built. A busy day can
    // hold thousands of events: the list takes them a batch at a time as it is scrolled.
    qsizetype addRows(qsizetype most);
    bool complete() const { return rows_.size() >= events_.size(); }

private:
    QString label_;
    QList<EventHistoryRecord> events_;
    Instant now_;
    QWidget* list_ = nullptr;
    QVBoxLayout* listRows_ = nullptr;
    QList<EventRow*> rows_;
};
