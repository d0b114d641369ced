// Cost of the texts delegates build on every paint: sizeToString and a plural token, each
// beside Qt's nearest call on the same values (QLocale::formattedDataSize, QString::arg).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <vector>

#include "gui/language/languagemanager.h"

namespace {

constexpr int kCalls = 1000000;

// Bytes, kilobytes, megabytes and gigabytes in equal shares, whole and fractional.
std::vector<quint64> sizeValues()
{
    std::vector<quint64> values;
    quint64 seed = 88172645463325252ULL;
    for (int i = 0; i < 4096; ++i) {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        const int unit = i % 4;
        values.push_back((seed % 1024) << (10 * unit) | (unit ? seed % 1024 : 0));
    }
    return values;
}

// Returns ns per call; the lengths are summed so no call is optimised away.
double timed(const std::function<int(int)>& body, qint64& sink)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kCalls; ++i)
        sink += body(i);
    return double(timer.nsecsElapsed()) / kCalls;
}

void report(const char* what, double ours, const char* peer, double theirs)
{
    std::printf("%-34s %8.1f ns/call   %-44s %8.1f ns/call   ratio %.2f\n", what, ours, peer, theirs, ours / theirs);
}

} // namespace

int main(int argc, char** argv)
{
    // The language manager stores its choice: keep it out of the user's settings.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);

    LanguageManager manager;
    manager.initialize();
    const std::vector<quint64> sizes = sizeValues();
    const QLocale system = QLocale::system();
    const QString pluralText = QStringLiteral("%L1 {/%L1/files|file/}");
    const QString argText = QStringLiteral("%L1 files");
    qint64 sink = 0;

    std::printf("%d calls each, system locale %s\n", kCalls, qPrintable(system.name()));
    const double ourSize = timed([&](int i) { return manager.sizeToString(sizes[i % sizes.size()], false).size(); }, sink);
    const double qtSize = timed(
        [&](int i) {
            return system.formattedDataSize(qint64(sizes[i % sizes.size()]), 2, QLocale::DataSizeTraditionalFormat).size();
        },
        sink);
    report("sizeToString", ourSize, "QLocale::formattedDataSize", qtSize);

    const double ourBytes = timed([&](int i) { return manager.sizeToString(quint64(i % 1024), false).size(); }, sink);
    const double qtBytes = timed(
        [&](int i) { return system.formattedDataSize(i % 1024, 2, QLocale::DataSizeTraditionalFormat).size(); }, sink);
    report("sizeToString (bytes only)", ourBytes, "QLocale::formattedDataSize (bytes only)", qtBytes);

    const double ourPlural = timed([&](int i) { return manager.parsePluralStr(pluralText, uint(i % 5000)).size(); }, sink);
    const double qtArg = timed([&](int i) { return argText.arg(i % 5000).size(); }, sink);
    report("parsePluralStr(\"%L1 {/%L1/files|file/}\")", ourPlural, "QString::arg(\"%L1 files\")", qtArg);

    std::printf("(checksum %lld)\n", static_cast<long long>(sink));
    return 0;
}
