// The writer the kill test kills: it opens the store in the folder it is given and writes numbered
// documents without end, saying "begin" before each turn and "ack <n>" once the store has acknowledged
// write n. A program of its own, without widgets or the test framework, so that the fifty starts of a
// kill test cost little on a loaded machine.
//
//   store_writer FOLDER FIRST run       one write a turn
//   store_writer FOLDER FIRST batched   seven writes started in each turn, sharing its transaction

#include "db/document_db.h"
#include "platform/json.h"
#include "platform/task.h"
#include "store_writes.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <vector>

namespace detail_store_writer {

using namespace detail_store_writes;

Task<> writeUntilKilled(QString folder, qint64 first, int perTurn) {
    const std::unique_ptr<DocumentDb> db = co_await DocumentDb::open(folder);
    for (qint64 n = first;; n += perTurn) {
        say("begin\n");
        std::vector<Task<bool>> turn;
        for (int i = 0; i < perTurn; ++i) turn.push_back(writeNumber(db.get(), n + i));
        for (Task<bool>& write : turn) co_await std::move(write);
    }
}

}  // namespace detail_store_writer

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    bool firstRead = false;
    const qint64 first = arguments.value(2).toLongLong(&firstRead);
    const QString mode = arguments.value(3);
    if (arguments.size() != 4 || !firstRead || (mode != QLatin1String("run") && mode != QLatin1String("batched"))) {
        std::fprintf(stderr, "usage: store_writer FOLDER FIRST run|batched\n");
        return 2;
    }
    QTimer::singleShot(0, [&] {
        detach(detail_store_writer::writeUntilKilled(arguments.at(1), first, mode == QLatin1String("run") ? 1 : 7),
               "store_writer");
    });
    return application.exec();
}
