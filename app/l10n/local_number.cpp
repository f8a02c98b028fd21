#include "l10n/local_number.h"

#include "l10n/app_localizations.h"

#include <QLocale>

#include <limits>

namespace detail_local_number {

QLocale appLocale() {
    QLocale locale(l10n().localeName());
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

}  // namespace detail_local_number

QString localNumber(qint64 number) { return detail_local_number::appLocale().toString(number); }

QString localOneBased(qint64 index) {
    const QLocale locale = detail_local_number::appLocale();
    if (index < std::numeric_limits<qint64>::max()) return locale.toString(index + 1);
    return locale.toString(static_cast<qulonglong>(index) + 1);
}
