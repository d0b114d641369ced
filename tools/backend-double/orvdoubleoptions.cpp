/*
 * Turns the command line into the fields of OrvDoubleOptions and rejects values or combinations
 * that cannot work. parse() walks the arguments once, storing each value as soon as its own check
 * passes, and leaves checks across several options to the end, where checkS3() runs. The first
 * problem ends parsing with false and a reason in error; fields set up to then keep their new
 * values, so the struct is only meaningful after true.
 */
#include "orvdoubleoptions.h"

#include <QRegularExpression>

namespace {

// Both limits are allowed values. out is left untouched on failure, so an option's field keeps its
// earlier value when the text is no number or out of range.
bool toInt(const QString& text, int minValue, int maxValue, int& out)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < minValue || v > maxValue)
        return false;
    out = v;
    return true;
}

} // namespace

QString OrvDoubleOptions::usage()
{
    // Either form, --name value or --name=value, is accepted for every option that takes a value,
    // whichever of them is shown here.
    return QStringLiteral(
        "usage: orvbackend-double --data-dir DIR [--port N] [--storage-port N] [--bind 127.0.0.1]\n"
        "       [--user EMAIL:PASSWORD]...\n"
        "       [--part-size BYTES] [--sign-part-size BYTES] [--url-form string|object|mixed]\n"
        "       [--fail-parts=PCT] [--truncate-parts=PCT] [--slow-ms=N] [--slow-path=REGEX]\n"
        "       [--token-ttl=SEC] [--jwt-ttl=SEC] [--fail-token-logins=N] [--open-snapshot]\n"
        "       [--wrong-count=PATH] [--seed=N] [--fail-download=REGEX] [--auto-confirm]\n"
        "       [--s3-env FILE [--s3-expired=N]] [--hold-assembly]\n"
        "  --token-ttl=SEC        sessions (\"Accesstoken\") end SEC seconds after their login\n"
        "  --jwt-ttl=SEC          sign-in tokens (\"jwt\") are refused SEC seconds after they were made\n"
        "  --fail-download=REGEX  every storage download of a version of a file whose backed-up path\n"
        "                         matches REGEX answers 500\n"
        "  --auto-confirm         every sign-up is confirmed at once\n"
        "  --s3-env FILE          storage on the S3 gateway FILE describes (S3_ENDPOINT, S3_ACCESS_KEY,\n"
        "                         S3_SECRET_KEY, S3_BUCKET, S3_REGION) in place of the double's own host\n"
        "  --s3-expired=N         the first N part addresses handed out have expired already\n"
        "  --slow-ms=N            answers (of --slow-path only, if given) wait N ms, or until\n"
        "                         GET /_double/release_slow ends the slowing\n"
        "  --hold-assembly        complete_upload's assembly of the stored parts waits, without\n"
        "                         holding the double, until GET /_double/release_assembly\n");
}

// Judges by the values, not by which flags were typed: --storage-port 0 equals the default and
// passes together with --s3-env.
bool OrvDoubleOptions::checkS3(QString& error) const
{
    if (s3Env.isEmpty()) {
        if (s3ExpiredAddresses == 0)
            return true;
        error = QStringLiteral("--s3-expired needs --s3-env");
        return false;
    }
    // What only the double's own storage host does has no meaning on the gateway.
    const QStringList ownHostOnly = {
        storagePort != 0 ? QStringLiteral("--storage-port") : QString(),
        urlForm != UrlForm::String ? QStringLiteral("--url-form") : QString(),
        failPartsPct > 0 ? QStringLiteral("--fail-parts") : QString(),
        truncatePartsPct > 0 ? QStringLiteral("--truncate-parts") : QString(),
        !failDownloadRegex.isEmpty() ? QStringLiteral("--fail-download") : QString(),
    };
    // Empty entries stand for options left at their default. The first one that is set gets
    // reported, in the order of the list.
    for (const QString& flag : ownHostOnly) {
        if (!flag.isEmpty()) {
            error = QStringLiteral("%1 applies to the double's own storage host, not with --s3-env").arg(flag);
            return false;
        }
    }
    // S3 refuses a multipart upload whose parts but the last are smaller.
    if (partSize < MIN_S3_PART_SIZE || signPartSize < MIN_S3_PART_SIZE) {
        error = QStringLiteral("with --s3-env, --part-size and --sign-part-size must be at least %1 bytes").arg(MIN_S3_PART_SIZE);
        return false;
    }
    return true;
}

bool OrvDoubleOptions::parse(const QStringList& args, QString& error)
{
    // Starts at 1 because the first argument is the program's own name.
    for (int i = 1; i < args.size(); ++i) {
        QString name = args.at(i);
        QString value;
        bool hasValue = false;
        // Split at the first equals sign only, so a value may contain more of them: --user=a@b:p=q
        // gives the name --user and the value a@b:p=q.
        const int eq = name.indexOf(QLatin1Char('='));
        if (name.startsWith(QLatin1String("--")) && eq > 0) {
            value = name.mid(eq + 1);
            name = name.left(eq);
            hasValue = true;
        }
        // A missing value is only reported once the name is known: an unknown last flag is
        // reported as unknown.
        bool missing = false;
        // Takes the following argument whatever it looks like, and moves i past it. In --port
        // --seed the text --seed becomes the port's value and is then refused as no number.
        auto next = [&]() {
            if (!hasValue && i + 1 >= args.size())
                missing = true;
            else if (!hasValue)
                value = args.at(++i);
        };
        // Returns false so that a branch can report and leave in one statement. A missing value
        // leaves value empty, which fails most checks, and missing then selects the fitting
        // message.
        auto bad = [&]() {
            error = missing ? name + QStringLiteral(" needs a value")
                            : QStringLiteral("bad value for %1: %2").arg(name, value);
            return false;
        };

        // Options without a value are handled before next() is called, which would otherwise
        // swallow the argument after them.
        if (name == QLatin1String("--open-snapshot")) {
            openSnapshot = true;
            continue;
        }
        if (name == QLatin1String("--hold-assembly")) {
            holdAssembly = true;
            continue;
        }
        if (name == QLatin1String("--auto-confirm")) {
            autoConfirm = true;
            continue;
        }
        if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
            // Not a failure message but a marker: the caller can tell a request for help from a
            // real error by this exact text.
            error = QStringLiteral("help");
            return false;
        }
        next();
        int n = 0;
        if (name == QLatin1String("--bind")) {
            // Never reachable from outside the machine.
            if (value != QLatin1String("127.0.0.1")) {
                // An absent value differs from the address as well, but should be reported as
                // missing rather than as a wrong address.
                if (missing)
                    return bad();
                error = QStringLiteral("--bind accepts only 127.0.0.1 (got %1)").arg(value);
                return false;
            }
            bind = value;
        } else if (name == QLatin1String("--port") || name == QLatin1String("--storage-port")) {
            // The range includes 0, which leaves the choice of port to the system. The result goes
            // straight into the field of whichever option was named.
            if (!toInt(value, 0, 65535, name == QLatin1String("--port") ? port : storagePort))
                return bad();
        } else if (name == QLatin1String("--data-dir")) {
            dataDir = value;
        } else if (name == QLatin1String("--user")) {
            const int colon = value.indexOf(QLatin1Char(':'));
            if (colon <= 0 || colon == value.size() - 1)
                return bad();
            users.append({value.left(colon), value.mid(colon + 1)});
        } else if (name == QLatin1String("--part-size") || name == QLatin1String("--sign-part-size")) {
            // Read through the int n because the fields are unsigned; with 1 to 1073741824
            // allowed, the conversion loses nothing.
            if (!toInt(value, 1, 1 << 30, n))
                return bad();
            (name == QLatin1String("--part-size") ? partSize : signPartSize) = quint32(n);
        } else if (name == QLatin1String("--url-form")) {
            if (value == QLatin1String("string"))
                urlForm = UrlForm::String;
            else if (value == QLatin1String("object"))
                urlForm = UrlForm::Object;
            else if (value == QLatin1String("mixed"))
                urlForm = UrlForm::Mixed;
            else
                return bad();
        } else if (name == QLatin1String("--fail-parts")) {
            if (!toInt(value, 0, 100, failPartsPct))
                return bad();
        } else if (name == QLatin1String("--truncate-parts")) {
            if (!toInt(value, 0, 100, truncatePartsPct))
                return bad();
        } else if (name == QLatin1String("--slow-ms")) {
            if (!toInt(value, 0, 600000, slowMs))
                return bad();
        } else if (name == QLatin1String("--slow-path")) {
            // Compiled here only to refuse a broken pattern at the start; the text itself is what
            // is kept.
            if (!QRegularExpression(value).isValid())
                return bad();
            slowPathRegex = value;
        } else if (name == QLatin1String("--fail-download")) {
            // An empty pattern is refused because it would match every path, while an empty field
            // stands for the option not being given.
            if (value.isEmpty() || !QRegularExpression(value).isValid())
                return bad();
            failDownloadRegex = value;
        } else if (name == QLatin1String("--token-ttl")) {
            // The smallest value is 1, since 0 in the field means that sessions never expire; that
            // is had by leaving the option out.
            if (!toInt(value, 1, 1 << 30, tokenTtlSec))
                return bad();
        } else if (name == QLatin1String("--jwt-ttl")) {
            if (!toInt(value, 1, 1 << 30, jwtTtlSec))
                return bad();
        } else if (name == QLatin1String("--fail-token-logins")) {
            if (!toInt(value, 0, 1 << 30, failTokenLogins))
                return bad();
        } else if (name == QLatin1String("--wrong-count")) {
            // Each use adds one more path, so the option may be repeated, as --user may.
            if (!value.startsWith(QLatin1Char('/')))
                return bad();
            wrongCountPaths.append(value);
        } else if (name == QLatin1String("--s3-env")) {
            if (value.isEmpty())
                return bad();
            s3Env = value;
        } else if (name == QLatin1String("--s3-expired")) {
            if (!toInt(value, 0, 1 << 30, s3ExpiredAddresses))
                return bad();
        } else if (name == QLatin1String("--seed")) {
            bool ok = false;
            // Read as unsigned rather than through toInt(), so that the full 32-bit range can be
            // given; a negative number is refused.
            seed = value.toUInt(&ok);
            if (!ok)
                return bad();
        } else {
            error = QStringLiteral("unknown option %1").arg(name);
            return false;
        }
        // Catches the options whose branch accepts an empty text, such as --data-dir as the last
        // argument.
        if (missing)
            return bad();
    }
    // An empty value, as in --data-dir=, counts as not given.
    if (dataDir.isEmpty()) {
        error = QStringLiteral("--data-dir is required");
        return false;
    }
    // Has to wait until all arguments are read, because --s3-env may come after the options it
    // conflicts with.
    return checkS3(error);
}
