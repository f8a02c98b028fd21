#pragma once

// The line under the sign-in form: "By continuing, you agree to our Terms · Privacy Policy", the two
// links opened with the given link opener (the failure notice on). Centred, wrapping when narrow.

#include "platform/task.h"

#include <QUrl>
#include <QWidget>

#include <functional>

class QLabel;

class LoginLegalLinks : public QWidget {
    Q_OBJECT
public:
    using LinkOpener = std::function<Task<bool>(QUrl url, bool showError)>;

    explicit LoginLegalLinks(LinkOpener opener, QWidget* parent = nullptr);

    static inline const QString kTermsKey = QStringLiteral("login-terms-link");
    static inline const QString kPrivacyKey = QStringLiteral("login-privacy-link");

    // Opens the link with this key, as a tap on it does.
    void openLink(const QString& key);
    QLabel* label() const { return label_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    LinkOpener opener_;
    QLabel* label_;
};
