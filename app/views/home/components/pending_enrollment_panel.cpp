// PLACEHOLDER body until the panel lands: the header's contract is what the home places.

#include "views/home/components/pending_enrollment_panel.h"

#include "services/pending_enrollment_service.h"

PendingEnrollmentPanel::PendingEnrollmentPanel(PendingEnrollmentService& service, QWidget* parent)
    : QWidget(parent), service_(service) {}
