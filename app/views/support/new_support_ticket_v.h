#pragma once

// The form that creates a support request: type of help, an optional related device, subject,
// description and the consent to share diagnostics. The first submission builds the diagnostic
// payload once; every retry from this screen sends that same payload with the same key, so the
// fields turn read-only after a failed attempt. On success the form gives way to the conversation.

#include "platform/json.h"
#include "views/route_args.h"
#include "platform/task.h"
#include "services/support_records.h"
#include "views/support/support_page_components.h"
#include "wids/app_button.h"
#include "wids/in_place_setters.h"

#include <nlohmann/json.hpp>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>

#include <optional>

class CScaffold;
class QVBoxLayout;

// What the form is opened with, by name (SupportRoutes::kNewSupportTicketV): the support hub gives
// the configuration alone; the level sensor's installation check adds its module, the category key
// "device", its subject and its installation report.
struct NewSupportTicketArgs {
    std::optional<SupportConfiguration> configuration;  // none: the form reads it from the cloud
    std::optional<QString> initialMid;
    std::optional<QString> initialCategoryKey;
    std::optional<QString> initialSubject;
    std::optional<Json> levelInstallReport;

    RouteArgs toRoute() const;
    // What toRoute wrote; the module's id stands in RouteArgs::module when the opener gave only that.
    static NewSupportTicketArgs fromRoute(const RouteArgs& args);
    bool operator==(const NewSupportTicketArgs&) const = default;
};

class NewSupportTicketV : public QWidget {
    Q_OBJECT
public:
    // Without a configuration the screen reads it from the cloud first (no categories when that fails).
    NewSupportTicketV(std::optional<SupportConfiguration> configuration, std::optional<QString> initialMid = std::nullopt,
                      std::optional<QString> initialCategoryKey = std::nullopt, std::optional<QString> initialSubject = std::nullopt,
                      std::optional<Json> levelInstallReport = std::nullopt, QWidget* parent = nullptr);
    explicit NewSupportTicketV(NewSupportTicketArgs args, QWidget* parent = nullptr);

    Task<> _loadDevices();
    Task<> _submit();

    const QString& idempotencyKey() const { return idempotencyKey_; }
    const std::optional<Json>& cachedPayload() const { return payload_; }
    const std::optional<QString>& selectedCategory() const { return category_; }
    const std::optional<QString>& selectedModule() const { return mid_; }
    const QList<SupportDeviceOption>& deviceOptions() const { return options_; }
    bool isBusy() const { return busy_; }

    CScaffold* scaffold() const { return scaffold_; }
    QComboBox* categoryList() const { return categories_; }  // null without categories
    QComboBox* deviceList() const { return devices_; }
    QLineEdit* subjectField() const { return subject_; }
    QPlainTextEdit* descriptionField() const { return description_; }
    QLabel* subjectError() const { return subjectError_; }
    QLabel* descriptionError() const { return descriptionError_; }
    QLabel* retryNote() const { return retryNote_; }
    SupportDiagnosticsConsentTile* consentTile() const { return consentTile_; }
    AppButton* createButton() const { return create_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    Task<> loadConfiguration();
    void applyConfiguration(const SupportConfiguration& configuration);
    void rebuild();
    void retranslate();
    void fillDevices();
    void refreshState();
    bool validate();

    std::optional<SupportConfiguration> configuration_;
    std::optional<QString> initialMid_;
    std::optional<QString> initialCategoryKey_;
    std::optional<Json> levelInstallReport_;
    QList<SupportDeviceOption> options_;
    std::optional<QString> category_;
    std::optional<QString> mid_;
    QString idempotencyKey_;
    std::optional<Json> payload_;
    QString subjectText_;
    QString descriptionText_;
    bool consentGiven_ = false;
    bool busy_ = false;

    CScaffold* scaffold_;
    QVBoxLayout* form_;
    QPointer<QComboBox> categories_;
    QPointer<QComboBox> devices_;
    QPointer<QLineEdit> subject_;
    QPointer<QPlainTextEdit> description_;
    QPointer<QLabel> subjectError_;
    QPointer<QLabel> descriptionError_;
    QPointer<QLabel> retryNote_;
    QPointer<SupportDiagnosticsConsentTile> consentTile_;
    QPointer<AppButton> create_;
    QPointer<QWidget> emoji_;
    InPlaceSetters texts_;  // the form's texts, set again in a new language
};
