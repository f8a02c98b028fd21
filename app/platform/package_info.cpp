/*
 * Reports the app's names and the version strings compiled in through macros, without ever
 * waiting.
 */
#include "platform/package_info.h"

Task<PackageInfo> PackageInfo::fromPlatform() {
    co_return PackageInfo{QStringLiteral("IVRA"), QStringLiteral("ivra"), QStringLiteral(IVRA_VERSION),
                          QStringLiteral(IVRA_BUILD_NUMBER)};
}

Task<PackageInfo> canonicalizePackageInfo(PackageInfo info) { co_return info; }
