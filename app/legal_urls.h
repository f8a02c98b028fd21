#pragma once

#include <QUrl>

// The addresses of the legal pages on the maker's web host (a deployment setting).
class LegalUrls {
public:
    static const QUrl& privacy();
    static const QUrl& terms();
    static const QUrl& privacyChoices();
};
