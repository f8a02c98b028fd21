#pragma once

// "Contact support": the way into support. It invites the user to ask for help, counts the active
// requests and those waiting for the user, and lists the requests (the first page of 50). It loads
// on opening, on refresh, on "Retry" and whenever it is uncovered again; a failed load shows only
// while there is nothing to list.

#include "platform/task.h"
#include "services/support_records.h"
#include "views/support/support_page_components.h"
#include "wids/in_place_setters.h"

#include <QToolButton>

#include <QPointer>
#include <QWidget>

#include <exception>
#include <optional>

class CScaffold;
class PullToRefresh;
class QVBoxLayout;

class SupportHubV : public QWidget {
    Q_OBJECT
public:
    explicit SupportHubV(QWidget* parent = nullptr);

    Task<> _load();
    // Opens a support screen by name; the hub reloads once it is uncovered again.

    bool isLoading() const { return loading_; }
    bool hasLoadError() const { return bool(error_); }
    const std::optional<SupportConfiguration>& configuration() const { return configuration_; }
    const SupportTicketList& tickets() const { return list_; }
    qint64 activeCount() const;
    qint64 waitingCount() const;

    CScaffold* scaffold() const { return scaffold_; }
    PullToRefresh* pull() const { return pull_; }
    QWidget* actionCard() const { return action_; }
    SupportMetric* activeMetric() const { return active_; }
    SupportMetric* waitingMetric() const { return waiting_; }
    QToolButton* refreshButton() const { return refresh_; }
    // The "Support is unavailable" or "No requests yet" panel, null while neither shows.
    QWidget* emptyPanel() const { return empty_; }
    QWidget* spinner() const { return spinner_; }
    QList<QWidget*> ticketCards() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    QWidget* buildEmpty(const QString& icon, std::function<QString()> title, std::function<QString()> text, bool retry);

    bool loading_ = true;
    std::exception_ptr error_;
    std::optional<SupportConfiguration> configuration_;
    SupportTicketList list_;

    CScaffold* scaffold_;
    QVBoxLayout* content_;
    PullToRefresh* pull_;
    QPointer<QWidget> action_;
    QPointer<SupportMetric> active_;
    QPointer<SupportMetric> waiting_;
    QPointer<QToolButton> refresh_;
    QPointer<QWidget> empty_;
    QPointer<QWidget> spinner_;
    QList<QPointer<QWidget>> cards_;
    // The texts of the rows drawn, set again on a language switch.
    InPlaceSetters texts_;
};
