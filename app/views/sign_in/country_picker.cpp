/*
 * Builds the country choice for the phone input: each country known to the phone-number library
 * becomes one option with its name, dial code and a round code badge, and the ISO code of the
 * chosen one is returned.
 */
#include "views/sign_in/country_picker.h"

#include "dialogs/d_picker.h"
#include "services/phone_numbers.h"
#include "theme/app_theme.h"

#include <QCoreApplication>
#include <QLabel>

namespace detail_country_picker {

// The country's code in the option's leading circle.
QWidget* codeBadge(const QString& isoCode) {
    auto* label = new QLabel(isoCode);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPixelSize(TextStyles::bodySmall);
    font.setWeight(QFont::Bold);
    label->setFont(font);
    return label;
}

}  // namespace detail_country_picker

Task<std::optional<QString>> pickCountry(QWidget* context, QString selectedIso) {
    Q_UNUSED(context);  // the picker opens over the root navigator's window
    QList<PickerOption<QString>> options;
    for (const PhoneCountry& country : PhoneNumbers::countries()) {
        PickerOption<QString> option;
        option.value = country.isoCode;
        option.label = country.name;
        option.subtitle = country.dialCode;
        const QString iso = country.isoCode;
        // Captures its own copy of the code, because the badge is built when the picker calls
        // this, after the loop variable is gone.
        option.leading = [iso] { return detail_country_picker::codeBadge(iso); };
        // With no match for selectedIso nothing is prepended and the library's order stands.
        if (country.isoCode == selectedIso) options.prepend(std::move(option));  // the current one first
        else options.append(std::move(option));
    }
    co_return co_await dPicker(std::move(options), QCoreApplication::translate("CountryPicker", "Select your country"), true);
}
