#pragma once

#include "platform/task.h"
#include "views/locations/location_sheet_parts.h"

#include <QUrl>

#include <functional>

// The drawer's "Privacy" sheet: the privacy policy and the privacy choices, each opened through the
// given function.
class PrivacyOptionsSheet : public LocationSheetCard {
    Q_OBJECT
public:
    explicit PrivacyOptionsSheet(std::function<void(QUrl)> openLink, QWidget* parent = nullptr);

private:
    std::function<void(QUrl)> openLink_;
};
