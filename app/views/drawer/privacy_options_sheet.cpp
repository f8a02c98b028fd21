/*
 * Fills a sheet card with a title and two link rows that share the one openLink function given at
 * construction. A tap or key press runs the row's own callback, which passes an address from
 * LegalUrls to that function, so the caller decides how a link is opened. Nothing here closes the
 * sheet after a link is chosen.
 */
#include "views/drawer/privacy_options_sheet.h"

#include "legal_urls.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "wids/key_activation.h"
#include "wids/plain_label.h"
#include "wids/tap_release.h"
#include "wids/value_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace detail_privacy_options_sheet {

// A row knows neither its address nor the sheet, only the function to run. That function is called
// without a test, so it must not be empty.
class LinkRow : public QWidget {
public:
    LinkRow(const QString& icon, const QString& title, std::function<void()> onTap) : onTap_(std::move(onTap)) {
        const ColorScheme& s = AppTheme::current();
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(8, 10, 8, 10);
        row->setSpacing(14);
        auto* glyph = new QLabel;
        glyph->setPixmap(AppIcons::pixmap(icon, s[ColorRole::primary], 22, devicePixelRatioF()));
        row->addWidget(glyph);
        QLabel* text = plainLabel(title, TextStyles::bodyMedium + 1, QFont::Medium, ColorRole::onSurface, false);
        alignToStart(text);
        // The stretch on the text pushes the open_in_new icon to the far end.
        row->addWidget(text, 1);
        auto* open = new QLabel;
        open->setPixmap(AppIcons::pixmap(QStringLiteral("open_in_new"), s[ColorRole::onSurfaceVariant], 18, devicePixelRatioF()));
        row->addWidget(open);
        setCursor(Qt::PointingHandCursor);
        // Key presses and taps end in the same onTap_, so both open the same link.
        enableKeyActivation(this, [this] { onTap_(); }, 12);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (isTapRelease(*this, *event)) onTap_();
    }

private:
    std::function<void()> onTap_;
};

}  // namespace detail_privacy_options_sheet

// openLink must hold a function, as the rows call it untested. They go through the member
// openLink_, since the parameter has been moved from by the time the body runs.
PrivacyOptionsSheet::PrivacyOptionsSheet(std::function<void(QUrl)> openLink, QWidget* parent)
    : LocationSheetCard(parent), openLink_(std::move(openLink)) {
    using detail_privacy_options_sheet::LinkRow;
    setObjectName(QStringLiteral("privacyOptionsSheet"));
    QLabel* title = plainLabel(tr("Privacy"), TextStyles::titleMedium + 1, QFont::Bold, ColorRole::onSurface);
    alignToStart(title);
    column()->addWidget(title);
    // The address is asked for at the tap, not when the sheet is built.
    auto* policy = new LinkRow(QStringLiteral("policy"), tr("Privacy Policy"), [this] { openLink_(LegalUrls::privacy()); });
    policy->setObjectName(QStringLiteral("privacy-policy-option"));
    auto* choices = new LinkRow(QStringLiteral("privacy_tip"), tr("Privacy Choices"), [this] { openLink_(LegalUrls::privacyChoices()); });
    choices->setObjectName(QStringLiteral("privacy-choices-option"));
    column()->addWidget(policy);
    column()->addWidget(choices);
    column()->addSpacing(8);
}
