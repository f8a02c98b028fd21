#pragma once

// Where the resident memory of this process is, read from /proc/self/smaps and the C library's heap
// figures: the heap (the main heap, the other threads' arenas, blocks big enough to be mapped on their
// own), thread stacks, the window's picture when the display shares it (a System V segment), and the
// pages of shared libraries and other files, split into the pages copied for this process (the
// libraries' data, relocations) and the file's own pages (code and read-only data, shared with every
// process that maps them).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>

namespace bench {

struct MemorySplit {
    double rss = 0;
    double mainHeap = 0;      // the main arena ([heap]), resident
    double arenas = 0;        // other threads' arenas, resident
    int arenaCount = 0;
    double stacks = 0;        // thread stacks, resident (the main thread's included)
    int threads = 0;
    double otherAnon = 0;     // other anonymous pages: blocks the C library maps alone (pictures, big lists)
    double sharedPicture = 0; // System V / shared-memory segments: the window's picture shared with the display
    double qtCopied = 0;      // pages of Qt's libraries copied for this process
    double qtShared = 0;      // their pages shared with the files
    double libsCopied = 0;    // the same for every other library and the program
    double libsShared = 0;
    double fonts = 0;         // font files and the font configuration's caches
    double otherFiles = 0;    // every other mapped file (locale archive, ICU data...)
    // The C library's figures (all arenas): obtained from the system, in use, free inside, mapped alone.
    double heapSystem = 0, heapInUse = 0, heapFree = 0, heapMapped = 0;
    QMap<QString, double> copiedByFile;  // pages copied for this process per library or file, for the listing
};

namespace detail_memory_split {

inline double kib(const QByteArray& line) { return line.split(':').value(1).trimmed().split(' ').value(0).toDouble(); }

struct Mapping {
    quint64 start = 0, end = 0;
    QByteArray perms, name;
    // KiB. A file's own copies are its anonymous pages (relocated data, written globals): its dirty
    // pages can also be the page cache's, not yet written back (a program just linked).
    double rss = 0, copied = 0;
    bool anonymous() const { return name.isEmpty() || name.startsWith('['); }
};

inline QList<Mapping> mappings() {
    QList<Mapping> all;
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly)) return all;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        if (line.isEmpty()) continue;
        const int dash = line.indexOf('-');
        const int space = line.indexOf(' ');
        if (dash > 0 && space > dash && !line.left(dash).contains(':')) {
            Mapping m;
            bool ok = false;
            m.start = line.left(dash).toULongLong(&ok, 16);
            if (!ok) continue;
            m.end = line.mid(dash + 1, space - dash - 1).toULongLong(nullptr, 16);
            const QList<QByteArray> fields = line.simplified().split(' ');
            m.perms = fields.value(1);
            if (fields.size() > 5) m.name = fields.mid(5).join(' ');
            all.append(m);
        } else if (!all.isEmpty() && line.startsWith("Rss:")) {
            all.last().rss = kib(line);
        } else if (!all.isEmpty() && line.startsWith("Anonymous:")) {
            all.last().copied = kib(line);
        }
    }
    return all;
}

}  // namespace detail_memory_split

inline MemorySplit memorySplit() {
    using detail_memory_split::Mapping;
    MemorySplit split;
    const QList<Mapping> all = detail_memory_split::mappings();
    constexpr quint64 kArenaAlign = quint64(64) << 20;  // a thread arena's heaps start on 64 MiB
    for (qsizetype i = 0; i < all.size(); ++i) {
        const Mapping& m = all[i];
        const double rss = m.rss / 1024.0;
        split.rss += rss;
        if (!m.anonymous() && m.copied > 0)
            split.copiedByFile[QString::fromLatin1(m.name.mid(m.name.lastIndexOf('/') + 1))] += m.copied / 1024.0;
        if (m.name == "[heap]") {
            split.mainHeap += rss;
        } else if (m.name == "[stack]") {
            split.stacks += rss;
        } else if (m.anonymous()) {
            const bool guarded = i > 0 && all[i - 1].end == m.start && all[i - 1].perms.startsWith("---") &&
                                 all[i - 1].end - all[i - 1].start <= 64 * 1024;
            if (m.perms.startsWith("rw") && m.start % kArenaAlign == 0) {
                split.arenas += rss;
                ++split.arenaCount;
            } else if (m.perms.startsWith("rw") && guarded && m.end - m.start <= (quint64(16) << 20)) {
                split.stacks += rss;
            } else {
                split.otherAnon += rss;
            }
        } else if (m.name.startsWith("/SYSV") || m.name.startsWith("/dev/shm") || m.name.contains("memfd:")) {
            split.sharedPicture += rss;
        } else if (m.name.contains("libQt6")) {
            split.qtCopied += m.copied / 1024.0;
            split.qtShared += (m.rss - m.copied) / 1024.0;
        } else if (m.name.contains(".so") || m.perms.contains('x') || m.name.endsWith("idle_probe") || m.name.contains("bench_")) {
            split.libsCopied += m.copied / 1024.0;
            split.libsShared += (m.rss - m.copied) / 1024.0;
        } else if (m.name.endsWith(".ttf") || m.name.endsWith(".otf") || m.name.contains("fontconfig")) {
            split.fonts += rss;
        } else {
            split.otherFiles += rss;
        }
    }
    split.threads = int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
#if defined(__GLIBC__)
#if __GLIBC_PREREQ(2, 33)
    const struct mallinfo2 info = mallinfo2();
    split.heapSystem = double(info.arena) / (1024.0 * 1024.0);
    split.heapInUse = double(info.uordblks) / (1024.0 * 1024.0);
    split.heapFree = double(info.fordblks) / (1024.0 * 1024.0);
    split.heapMapped = double(info.hblkhd) / (1024.0 * 1024.0);
#endif
#endif
    return split;
}

// One line: the split in MiB.
inline QString describe(const MemorySplit& s) {
    return QString::asprintf(
        "rss %.1f = main heap %.1f + %d arenas %.1f + %d threads' stacks %.1f + other anon %.1f + shared picture %.1f"
        " + Qt libs copied %.1f shared %.1f + other libs copied %.1f shared %.1f + fonts %.1f + other files %.1f;"
        " malloc: in use %.1f, free inside %.1f, mapped alone %.1f",
        s.rss, s.mainHeap, s.arenaCount, s.arenas, s.threads, s.stacks, s.otherAnon, s.sharedPicture, s.qtCopied, s.qtShared,
        s.libsCopied, s.libsShared, s.fonts, s.otherFiles, s.heapInUse, s.heapFree, s.heapMapped);
}

// The files with the most pages copied for this process, largest first.
inline QString largestCopied(const MemorySplit& s, int count) {
    QList<std::pair<double, QString>> files;
    for (auto at = s.copiedByFile.begin(); at != s.copiedByFile.end(); ++at) files.append({at.value(), at.key()});
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QStringList parts;
    for (const auto& [mib, file] : files.mid(0, count)) parts << QString::asprintf("%s %.2f", qPrintable(file), mib);
    return parts.join(QStringLiteral(", "));
}

}  // namespace bench
