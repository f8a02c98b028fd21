#pragma once

// The modules paired on the LAN that wait to be claimed into the account: one card each with its
// progress or outcome, and a card of its own when the queue could not be saved or restored.

#include <QWidget>

class PendingEnrollmentService;

class PendingEnrollmentPanel : public QWidget {
    Q_OBJECT
public:
    explicit PendingEnrollmentPanel(PendingEnrollmentService& service, QWidget* parent = nullptr);

private:
    PendingEnrollmentService& service_;
};
