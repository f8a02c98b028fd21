/*
 * Gives the address of each legal page, built on first request by setting the path on the
 * configured base URL, then kept and returned by reference from then on.
 */
#include "legal_urls.h"

namespace detail_legal_urls {

QUrl page(const char* path) {
    QUrl url(QStringLiteral(IVRA_WEB_BASE_URL));
    url.setPath(QString::fromLatin1(path));
    return url;
}

}  // namespace detail_legal_urls

const QUrl& LegalUrls::privacy() {
    static const QUrl url = detail_legal_urls::page("/privacy");
    return url;
}

const QUrl& LegalUrls::terms() {
    static const QUrl url = detail_legal_urls::page("/terms");
    return url;
}

const QUrl& LegalUrls::privacyChoices() {
    static const QUrl url = detail_legal_urls::page("/privacy-choices");
    return url;
}
