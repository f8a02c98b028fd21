#pragma once

// A journal's folder inside the test's own folder, a FakeClock for the record times, and small file
// helpers to plant records of any age and name.

#include "fake_clock.h"
#include "platform/json.h"
#include "run_task.h"
#include "logged.h"
#include "test_world.h"
#include "utils/log_a.h"
#include "print_qstring.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <chrono>

namespace journal_world {

using namespace std::chrono_literals;

class JournalWorld : public testing::Test {
protected:
    QString folder() const { return folder_; }

    // Plants a file of `bytes` under `name` in the journal folder.
    void plant(const QString& name, const QByteArray& bytes = QByteArrayLiteral("{}")) {
        QDir().mkpath(folder_);
        QFile file(folder_ + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void plant(const QString& name, const Json& record) { plant(name, printJson(record)); }

    // The names in the journal folder, sorted.
    QStringList names() const { return QDir(folder_).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    QStringList namesEndingWith(const QString& suffix) const {
        QStringList matching;
        for (const QString& name : names())
            if (name.endsWith(suffix)) matching.append(name);
        return matching;
    }
    QByteArray contents(const QString& name) const {
        QFile file(folder_ + QLatin1Char('/') + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The record time of `ago` before now, in microseconds, as a file name starts with it.
    QString timeAgo(std::chrono::microseconds ago) const {
        return QString::number((clock_.now() - ago).micros());
    }

    FakeClock clock_{Instant::fromSecs(1767225600)};  // 2026-01-01T00:00:00Z
    ScopedClock scopedClock_{clock_};
    QString folder_ = testFolder() + QStringLiteral("/journal-v1");
};

}  // namespace journal_world
