/*
 * Writes the benchmark files to disk with one running counter across all folders, so a file's size
 * depends on creation order alone, and prints the time taken.
 */
#pragma once

// The benchmarks' generated tree: 200 folders with 99 subfolders each (20 000 folders) and
// 10 files in every folder (200 000 files), the n-th file written with fileSize(n) bytes.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <functional>

namespace bench_tree {

constexpr int kTopFolders = 200;
constexpr int kSubFolders = 99;
constexpr int kFilesPerFolder = 10;

inline void generate(const QString& root, const std::function<int(int)>& fileSize)
{
    QElapsedTimer t;
    t.start();
    int n = 0;
    for (int top = 0; top < kTopFolders; ++top) {
        const QString topPath = QStringLiteral("%1/t%2").arg(root).arg(top);
        QDir().mkpath(topPath);
        // Pass -1 is the top folder itself, so each top folder yields 100 folders and 1000 files.
        for (int sub = -1; sub < kSubFolders; ++sub) {
            const QString folder = sub < 0 ? topPath : QStringLiteral("%1/s%2").arg(topPath).arg(sub);
            if (sub >= 0)
                QDir().mkdir(folder);
            for (int i = 0; i < kFilesPerFolder; ++i) {
                QFile f(QStringLiteral("%1/f%2.dat").arg(folder).arg(i));
                // The counter moves on only when a file opens, so the printed total counts opened
                // files.
                if (f.open(QIODevice::WriteOnly))
                    f.write(QByteArray(fileSize(n++), 'x'));
            }
        }
    }
    std::printf("generated %d folders, %d files in %.1f s\n", kTopFolders * (kSubFolders + 1), n,
                t.elapsed() / 1000.0);
}

} // namespace bench_tree
