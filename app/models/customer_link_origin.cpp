/*
 * Parses the built-in origin once, strictly; later calls return copies.
 */
#include "models/customer_link_origin.h"

QUrl customerLinkOrigin() {
    static const QUrl origin(QStringLiteral(IVRA_CUSTOMER_LINK_ORIGIN), QUrl::StrictMode);
    return origin;
}
