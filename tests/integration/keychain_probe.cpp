// keychain_probe SERVICE KEY VALUE: writes one entry through QtKeychain, with the job set up exactly as
// the secure-storage plugin sets up its own, and prints "written" or "error <code>: <text>". The tests
// start it with a session bus of their choosing, which the keyring library reads once per process.

#include "runner/plugins/secure_storage_plugin.h"

#include <QCoreApplication>

#include <qt6keychain/keychain.h>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: keychain_probe SERVICE KEY VALUE\n");
        return 2;
    }
    QKeychain::WritePasswordJob job(QString::fromUtf8(argv[1]));
    SecureStoragePlugin::prepareJob(job, QString::fromUtf8(argv[2]));
    job.setAutoDelete(false);
    job.setTextData(QString::fromUtf8(argv[3]));
    QObject::connect(&job, &QKeychain::Job::finished, &application, &QCoreApplication::quit);
    job.start();
    application.exec();
    if (job.error() == QKeychain::NoError)
        std::printf("written\n");
    else
        std::printf("error %d: %s\n", int(job.error()), qUtf8Printable(job.errorString()));
    return 0;
}
