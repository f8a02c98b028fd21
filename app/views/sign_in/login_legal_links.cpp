/*
 * Shows the legal line as one rich-text label whose two links carry keys instead of addresses. A
 * click or key press on a link reaches openLink(), which turns the key into a URL and hands it to
 * the opener. Colours and translated words are baked into the label's HTML, so refresh() rebuilds
 * the text at construction, on a theme change and on a language change.
 */
#include "views/sign_in/login_legal_links.h"

#include "legal_urls.h"
#include "theme/app_theme.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

LoginLegalLinks::LoginLegalLinks(LinkOpener opener, QWidget* parent)
    : QWidget(parent), opener_(std::move(opener)), label_(new QLabel) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    label_->setObjectName(QStringLiteral("loginLegalLinks"));
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignCenter);
    // Our own texts with two links; nothing from outside is shown here.
    label_->setTextFormat(Qt::RichText);
    label_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    layout->addWidget(label_);
    connect(label_, &QLabel::linkActivated, this, &LoginLegalLinks::openLink);
    connect(&AppTheme::notifier(), &AppTheme::changed, this, &LoginLegalLinks::refresh);
    refresh();
}

void LoginLegalLinks::openLink(const QString& key) {
    // A key that matches neither link gives an empty URL, and the call then ends without reaching
    // the opener.
    const QUrl url = key == kTermsKey ? LegalUrls::terms() : key == kPrivacyKey ? LegalUrls::privacy() : QUrl();
    if (url.isEmpty() || !opener_) return;
    detach(opener_(url, true), "LoginLegalLinks::openLink");
}

void LoginLegalLinks::refresh() {
    const ColorScheme& s = AppTheme::current();
    const QString muted = s[ColorRole::onSurfaceVariant].name();
    const QString link = QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration:underline;\">%3</a>");
    const QString primary = s[ColorRole::primary].name();
    // The last arg() call fills %3 to %6 in one pass, so a percent sign followed by a digit in a
    // translation is not taken for a placeholder.
    label_->setText(QStringLiteral("<span style=\"color:%1; font-size:%2px;\">%3%4%5%6</span>")
                        .arg(muted)
                        .arg(TextStyles::bodySmall)
                        .arg(tr("By continuing, you agree to our ").toHtmlEscaped(),
                             link.arg(kTermsKey, primary, tr("Terms").toHtmlEscaped()),
                             QStringLiteral(" · "),
                             link.arg(kPrivacyKey, primary, tr("Privacy Policy").toHtmlEscaped())));
}

void LoginLegalLinks::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) refresh();
    QWidget::changeEvent(event);
}
