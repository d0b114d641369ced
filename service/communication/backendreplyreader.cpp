#include "communication/backendreplyreader.h"

#include <QJsonDocument>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "backup/backuputils.h"
#include "communication/apperrorcodes.h"
#include "communication/orvhttpconstants.h"
#include "orvconstants.h"
#include "utils/jsonprocessor.h"

namespace {

// Through QVariant, which reads a number given as text (and text as a number) the same way the
// replies were always read.
QVariant field(const QJsonObject& entry, const QString& name)
{
    return entry.value(name).toVariant();
}

quint32 partSizeField(const QJsonObject& entry, const QString& name)
{
    // Cut to 32 bits, a size beyond them (or a negative one) became another, small or huge, and
    // the parts went out in sizes the back end never agreed to: such a size is no size.
    bool ok = false;
    const qlonglong size = field(entry, name).toLongLong(&ok);
    return ok && size > 0 && size <= qlonglong(std::numeric_limits<quint32>::max()) ? quint32(size) : 0;
}

QMap<QString, QVariant> joinedHeaders(const QVariantMap& headers)
{
    QMap<QString, QVariant> result;
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        QStringList values;
        for (const QVariant& v : it.value().toList())
            values.append(v.toString());
        if (!values.isEmpty())
            result.insert(it.key(), values.join(QLatin1Char(',')));
    }
    return result;
}

// The usual form of a batch reply read straight from its bytes: {"batch":[entry,...]}, an entry
// an object of its kind's members (see the entry readers below). Only text of printable ASCII
// without escapes is taken, which the JSON parse reads as the very same characters, and numbers
// as plain decimal integers, which every reading of the parse's number gives as they are; anything
// else (another member, a repeated key, part keys out of the parse's key order) is left to the
// parse.
class BatchScanner
{
public:
    using Address = BackendReplyReader::PartAddress;

    explicit BatchScanner(const QByteArray& body) : m_at(body.constData()), m_end(m_at + body.size()) {}

    template <typename Entry>
    bool read(QVector<Entry>& out)
    {
        static const QLatin1String names[] = {QLatin1String("batch")};
        bool seen[1] = {};
        const bool read = members(names, seen, [&](int) {
            return array([&] {
                Entry given;
                if (!entry(given))
                    return false;
                out.append(std::move(given));
                return true;
            });
        });
        skipSpace();
        return read && seen[0] && m_at == m_end;
    }

private:
    void skipSpace()
    {
        while (m_at != m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t'))
            ++m_at;
    }

    bool take(char c)
    {
        skipSpace();
        if (m_at == m_end || *m_at != c)
            return false;
        ++m_at;
        return true;
    }

    bool next(char c)
    {
        skipSpace();
        return m_at != m_end && *m_at == c;
    }

    bool text(QLatin1String& out)
    {
        if (!take('"'))
            return false;
        // The closing quote found by the C library and the bytes before it checked a word at a
        // time: the storage addresses are most of a reply's bytes, and a byte at a time through
        // every text was most of reading the reply.
        const char* const from = m_at;
        const auto* const quote = static_cast<const char*>(std::memchr(from, '"', size_t(m_end - from)));
        if (!quote || !printable(from, quote))
            return false;
        out = QLatin1String(from, int(quote - from));
        m_at = quote + 1;
        return true;
    }

    // Whether the bytes are all printable ASCII (0x20 to 0x7E) but for a backslash.
    static bool printable(const char* at, const char* const end)
    {
        constexpr quint64 ones = 0x0101010101010101ULL;
        constexpr quint64 highs = 0x8080808080808080ULL;
        constexpr quint64 backslashes = ones * quint64('\\');
        for (; end - at >= 8; at += 8) {
            quint64 word;
            std::memcpy(&word, at, sizeof word);
            // Some byte below 0x20; some above 0x7E (with the high bit, or 0x7F, which 1 lifts to
            // it); some a backslash (0 once the backslashes are taken out). Each test is exact on
            // whether there is such a byte, if not on which one it is.
            const quint64 below = (word - ones * 0x20) & ~word & highs;
            const quint64 above = ((word + ones) | word) & highs;
            const quint64 unslashed = word ^ backslashes;
            const quint64 backslash = (unslashed - ones) & ~unslashed & highs;
            if ((below | above | backslash) != 0)
                return false;
        }
        for (; at != end; ++at) {
            const uchar c = uchar(*at);
            if (c < 0x20 || c > 0x7E || c == '\\')
                return false;
        }
        return true;
    }

    bool text(QString& out)
    {
        QLatin1String given;
        if (!text(given))
            return false;
        out = given;
        return true;
    }

    // Plain decimal digits, no sign, fraction, exponent or leading zero: at most 15 of them, which
    // a double holds exactly.
    bool number(quint64& out)
    {
        skipSpace();
        if (m_at == m_end || *m_at < '0' || *m_at > '9')
            return false;
        out = quint64(*m_at++ - '0');
        if (out == 0)
            return true;
        for (int digits = 1; m_at != m_end && *m_at >= '0' && *m_at <= '9'; ++digits) {
            if (digits == 15)
                return false;
            out = out * 10 + quint64(*m_at++ - '0');
        }
        return true;
    }

    bool code(quint32& out)
    {
        quint64 given = 0;
        if (!number(given) || given > std::numeric_limits<quint32>::max())
            return false;
        out = quint32(given);
        return true;
    }

    // As partSizeField reads it: a size of 0 or past 32 bits is no size.
    bool partSize(quint32& out)
    {
        quint64 given = 0;
        if (!number(given))
            return false;
        out = given <= std::numeric_limits<quint32>::max() ? quint32(given) : 0;
        return true;
    }

    bool literal(bool& out)
    {
        skipSpace();
        const auto is = [this](QLatin1String word) {
            if (m_end - m_at < word.size() || std::memcmp(m_at, word.data(), size_t(word.size())) != 0)
                return false;
            m_at += word.size();
            return true;
        };
        if (is(QLatin1String("true")))
            out = true;
        else if (is(QLatin1String("false")))
            out = false;
        else
            return false;
        return true;
    }

    template <typename Member>
    bool object(Member member)
    {
        if (!take('{'))
            return false;
        if (take('}'))
            return true;
        do {
            QLatin1String key;
            if (!text(key) || !take(':') || !member(key))
                return false;
        } while (take(','));
        return take('}');
    }

    // An object of the given members only, each at most once; seen tells which were there.
    // read(index) reads the value of names[index].
    template <size_t N, typename Read>
    bool members(const QLatin1String (&names)[N], bool (&seen)[N], Read read)
    {
        return object([&](QLatin1String key) {
            for (size_t i = 0; i < N; ++i) {
                if (key != names[i])
                    continue;
                if (seen[i])
                    return false;
                seen[i] = true;
                return read(int(i));
            }
            return false;
        });
    }

    template <typename Element>
    bool array(Element element)
    {
        if (!take('['))
            return false;
        if (take(']'))
            return true;
        do {
            if (!element())
                return false;
        } while (take(','));
        return take(']');
    }

    // begin_upload: {"code":n} for a file the back end has, else also "job_id", "mode" and, for a
    // delta, "sign" (an address).
    bool entry(BackendReplyReader::BeginUploadEntry& out)
    {
        static const QLatin1String names[] = {QLatin1String("code"), QLatin1String("job_id"), QLatin1String("mode"),
                                              QLatin1String("sign")};
        bool seen[4] = {};
        QLatin1String mode;
        Address sign;
        const bool read = members(names, seen, [&](int member) {
            switch (member) {
            case 0: return code(out.code);
            case 1: return text(out.jobId);
            case 2: return text(mode);
            default: return address(sign);
            }
        });
        if (!read || !seen[0])
            return false;
        // The address is read only for a delta, as beginUploadEntry reads it.
        out.delta = mode == QLatin1String("delta");
        if (out.delta && seen[3]) {
            out.signReadable = sign.readable;
            out.signUrl = std::move(sign.url);
            out.signHeaders = std::move(sign.headers);
        }
        return true;
    }

    // negotiate_upload: "job_id" and "code", for an accepted job its flags and part sizes.
    bool entry(BackendReplyReader::UploadParams& out)
    {
        static const QLatin1String names[] = {QLatin1String("job_id"),       QLatin1String("code"),
                                              QLatin1String("ignore_delta"), QLatin1String("is_multipart"),
                                              QLatin1String("part_size"),    QLatin1String("sign_is_multipart"),
                                              QLatin1String("sign_part_size")};
        bool seen[7] = {};
        QLatin1String id;
        const bool read = members(names, seen, [&](int member) {
            switch (member) {
            case 0: return text(id);
            case 1: return code(out.code);
            case 2: return literal(out.ignoreDelta);
            case 3: return literal(out.isMultipart);
            case 4: return partSize(out.partSize);
            case 5: return literal(out.signIsMultipart);
            default: return partSize(out.signPartSize);
            }
        });
        return read && seen[0] && seen[1];
    }

    // upload_urls: "job_id", "urls" and "sign_urls".
    bool entry(BackendReplyReader::UploadUrlsEntry& out)
    {
        static const QLatin1String names[] = {QLatin1String("job_id"), QLatin1String("urls"),
                                              QLatin1String("sign_urls")};
        bool seen[3] = {};
        const bool read = members(names, seen, [&](int member) {
            switch (member) {
            case 0: return text(out.jobId);
            case 1: return addresses(out.urls);
            default: return addresses(out.signUrls);
            }
        });
        return read && seen[0];
    }

    // complete_upload: "job_id" and "code".
    bool entry(BackendReplyReader::CompleteEntry& out)
    {
        static const QLatin1String names[] = {QLatin1String("job_id"), QLatin1String("code")};
        bool seen[2] = {};
        QLatin1String id;
        const bool read = members(names, seen, [&](int member) { return member == 0 ? text(id) : code(out.code); });
        return read && seen[0] && seen[1];
    }

    // A part number as the parse's reading of the key gives it, no leading zero, in 32 bits.
    static bool partNumber(QLatin1String key, uint& part)
    {
        if (key.isEmpty() || key.size() > 10 || key.at(0) == QLatin1Char('0'))
            return false;
        quint64 value = 0;
        for (const char c : key) {
            if (c < '0' || c > '9')
                return false;
            value = value * 10 + quint64(c - '0');
        }
        if (value > std::numeric_limits<uint>::max())
            return false;
        part = uint(value);
        return true;
    }

    static bool ascending(QLatin1String before, QLatin1String after)
    {
        const int common = std::min(before.size(), after.size());
        const int order = std::memcmp(before.data(), after.data(), size_t(common));
        return order < 0 || (order == 0 && before.size() < after.size());
    }

    bool addresses(QVector<Address>& out)
    {
        QLatin1String last;
        return object([&](QLatin1String key) {
            // The parse lists the keys in their order: others would change the order of the parts.
            if (!out.isEmpty() && !ascending(last, key))
                return false;
            Address given;
            if (!partNumber(key, given.part))
                return false;
            given.key = key;
            if (!address(given))
                return false;
            out.append(std::move(given));
            last = key;
            return true;
        });
    }

    // Text, or {"uri":text,"headers":{...}} with its uri.
    bool address(Address& out)
    {
        if (next('"')) {
            out.readable = text(out.url);
            return out.readable;
        }
        static const QLatin1String names[] = {QLatin1String("uri"), QLatin1String("headers")};
        bool seen[2] = {};
        const bool read = members(names, seen, [&](int member) {
            return member == 0 ? text(out.url) : headerLists(out.headers);
        });
        out.readable = read && seen[0];
        return out.readable;
    }

    // Each name's texts joined with ",", a name without any left out.
    bool headerLists(QMap<QString, QVariant>& out)
    {
        QVarLengthArray<QLatin1String, 4> names;
        return object([&](QLatin1String name) {
            if (std::find(names.cbegin(), names.cend(), name) != names.cend())
                return false;
            names.append(name);
            QString joined;
            bool any = false;
            const bool read = array([&] {
                QLatin1String value;
                if (!text(value))
                    return false;
                if (any)
                    joined += QLatin1Char(',');
                joined += value;
                any = true;
                return true;
            });
            if (read && any)
                out.insert(QString(name), joined);
            return read;
        });
    }

    const char* m_at;
    const char* const m_end;
};

// The last body read on this thread, and the last one read on any thread, with what was read of
// it: a reply checked on the back-end thread is read by a state on the backup thread, and a
// second read of a batch's answer sat between them. One of each per kind of value.
template <typename Value>
class KeptRead
{
public:
    static Value of(const QByteArray& body, Value (*read)(const QByteArray&))
    {
        thread_local Kept kept;
        if (kept.valid && kept.body == body)
            return kept.value;
        // A large listing is not held on to for the rest of the thread's life.
        if (body.size() > BackendReplyReader::KEPT_BODY_BYTES)
            return read(body);
        // Never destroyed: a thread still reading at exit must not find it gone.
        static QMutex* const sharedLock = new QMutex;
        static Kept* const shared = new Kept;
        {
            QMutexLocker lock(sharedLock);
            if (shared->valid && shared->body == body) {
                kept = *shared;
                return kept.value;
            }
        }
        // Read outside the lock, so no thread waits for another's read.
        Kept made;
        made.value = read(body);
        // A copy of its own: the caller's bytes may be raw data that goes away.
        made.body = QByteArray(body.constData(), body.size());
        made.valid = true;
        kept = made;
        QMutexLocker lock(sharedLock);
        *shared = std::move(made);
        return kept.value;
    }

private:
    struct Kept
    {
        QByteArray body;
        Value value;
        bool valid = false;
    };
};

struct ParsedDocument
{
    QJsonDocument document;
    bool json = false;
};

ParsedDocument parseDocument(const QByteArray& body)
{
    QJsonParseError error;
    ParsedDocument parsed;
    parsed.document = QJsonDocument::fromJson(body, &error);
    parsed.json = error.error == QJsonParseError::NoError;
    return parsed;
}

template <typename Entry>
struct BatchRead
{
    QVector<Entry> entries;
    bool direct = false;
};

template <typename Entry>
BatchRead<Entry> readBatch(const QByteArray& body)
{
    BatchRead<Entry> read;
    read.direct = BackendReplyReader::batchEntriesDirect(body, read.entries);
    if (!read.direct)
        read.entries = BackendReplyReader::batchEntriesParsed<Entry>(body);
    return read;
}

// The parse's reading of one entry of each kind.
BackendReplyReader::BeginUploadEntry parsedEntry(const QJsonObject& entry, BackendReplyReader::BeginUploadEntry*)
{
    return BackendReplyReader::beginUploadEntry(entry);
}

BackendReplyReader::UploadParams parsedEntry(const QJsonObject& entry, BackendReplyReader::UploadParams*)
{
    return BackendReplyReader::uploadParams(entry);
}

BackendReplyReader::UploadUrlsEntry parsedEntry(const QJsonObject& entry, BackendReplyReader::UploadUrlsEntry*)
{
    return {BackendReplyReader::jobId(entry), BackendReplyReader::partAddresses(entry, false),
            BackendReplyReader::partAddresses(entry, true)};
}

BackendReplyReader::CompleteEntry parsedEntry(const QJsonObject& entry, BackendReplyReader::CompleteEntry*)
{
    return BackendReplyReader::completeEntry(entry);
}

} // namespace

BackendReplyReader::AuthToken BackendReplyReader::authToken(const QByteArray& body)
{
    const QVariantMap reply = JsonProcessor::parseData(body).toMap();
    return {reply.value(login::VALUE_JWT_TOKEN).toString(), reply.value(login::VALUE_TOKEN_TYPE).toString()};
}

QString BackendReplyReader::snapshotDate(const QByteArray& body)
{
    return JsonProcessor::parseData(body).toMap().value(orv_http::POST_SNAPSHOT_DATE).toString();
}

QJsonDocument BackendReplyReader::document(const QByteArray& body, bool* isJson)
{
    const ParsedDocument parsed = KeptRead<ParsedDocument>::of(body, parseDocument);
    if (isJson)
        *isJson = parsed.json;
    return parsed.document;
}

QJsonArray BackendReplyReader::batch(const QByteArray& body)
{
    // Read as JSON values, not converted to variant maps first: a negotiate reply for a whole
    // batch cost more to convert than the rest of its handling.
    return document(body).object().value(orv_http::POST_BATCH).toArray();
}

quint32 BackendReplyReader::code(const QJsonObject& entry)
{
    // Cut to 32 bits or rounded, a code past them (or a fraction of one) read as 0, and a failed
    // job as done: a number or a text that is no 32-bit code is no success.
    const QJsonValue value = entry.value(orv_http::POST_JOB_CODE);
    if (value.isDouble()) {
        const double number = value.toDouble();
        const bool whole =
            number >= 0 && number <= double(std::numeric_limits<quint32>::max()) && std::floor(number) == number;
        return whole ? quint32(number) : AppErrorCode::MalformedReply;
    }
    if (value.isString()) {
        bool ok = false;
        const uint number = value.toString().toUInt(&ok);
        return ok ? number : AppErrorCode::MalformedReply;
    }
    return value.toVariant().toUInt();
}

QString BackendReplyReader::jobId(const QJsonObject& entry)
{
    // Text as it is; only another form goes through the variant's reading of it.
    const QJsonValue value = entry.value(orv_http::POST_JOB_ID);
    return value.isString() ? value.toString() : value.toVariant().toString();
}

BackendReplyReader::BeginUploadEntry BackendReplyReader::beginUploadEntry(const QJsonObject& entry)
{
    BeginUploadEntry out;
    out.code = code(entry);
    out.jobId = jobId(entry);
    out.delta = field(entry, orv_http::POST_JOB_MODE).toString() == QLatin1String("delta");
    if (out.delta)
        out.signReadable = BackupUtils::processBackupJobUrls(field(entry, orv_http::POST_JOB_SIGNATURE), out.signUrl,
                                                             out.signHeaders);
    return out;
}

BackendReplyReader::UploadParams BackendReplyReader::uploadParams(const QJsonObject& entry)
{
    UploadParams out;
    out.code = code(entry);
    out.ignoreDelta = field(entry, orv_http::POST_JOB_IGN_DELTA).toBool();
    out.isMultipart = field(entry, orv_http::POST_JOB_IS_MULTI).toBool();
    out.signIsMultipart = field(entry, orv_http::POST_JOB_IS_SING_MULTI).toBool();
    out.partSize = partSizeField(entry, orv_http::POST_JOB_CHUNK_SIZE);
    out.signPartSize = partSizeField(entry, orv_http::POST_JOB_SIGN_CHUNK_SIZE);
    return out;
}

QVector<BackendReplyReader::PartAddress> BackendReplyReader::partAddresses(const QJsonObject& entry, bool sign)
{
    const QJsonObject given = entry.value(sign ? orv_http::POST_JOB_SIGN_URLS : orv_http::POST_JOB_URLS).toObject();
    // In one block: read for every upload pass, a list made a node per address.
    QVector<PartAddress> addresses;
    addresses.reserve(given.size());
    for (auto it = given.constBegin(); it != given.constEnd(); ++it) {
        PartAddress address;
        address.key = it.key();
        bool ok = false;
        address.part = address.key.toUInt(&ok);
        if (!ok)
            address.part = 0;
        const QJsonValue value = it.value();
        if (value.isString()) {
            // An address as text, as the variant reading takes it, without a variant made of it.
            address.url = value.toString();
            address.readable = true;
        } else {
            address.readable = BackupUtils::processBackupJobUrls(value.toVariant(), address.url, address.headers);
        }
        addresses.append(std::move(address));
    }
    return addresses;
}

BackendReplyReader::CompleteEntry BackendReplyReader::completeEntry(const QJsonObject& entry)
{
    return {code(entry)};
}

template <typename Entry>
bool BackendReplyReader::batchEntriesDirect(const QByteArray& body, QVector<Entry>& out)
{
    out.clear();
    if (BatchScanner(body).read(out))
        return true;
    out.clear();
    return false;
}

template <typename Entry>
QVector<Entry> BackendReplyReader::batchEntriesParsed(const QByteArray& body)
{
    const QJsonArray given = batch(body);
    QVector<Entry> entries;
    entries.reserve(given.size());
    for (const QJsonValue item : given)
        entries.append(parsedEntry(item.toObject(), static_cast<Entry*>(nullptr)));
    return entries;
}

template <typename Entry>
QVector<Entry> BackendReplyReader::batchEntries(const QByteArray& body, bool* direct)
{
    // One such reply per upload pass and two per batch, checked as it arrives and then read: a
    // JSON parse of it cost more than the rest of the pass's own work.
    BatchRead<Entry> read = KeptRead<BatchRead<Entry>>::of(body, readBatch<Entry>);
    if (direct)
        *direct = read.direct;
    return std::move(read.entries);
}

#define ORV_BATCH_ENTRY(Entry)                                                                                      \
    template bool BackendReplyReader::batchEntriesDirect(const QByteArray&, QVector<BackendReplyReader::Entry>&);   \
    template QVector<BackendReplyReader::Entry> BackendReplyReader::batchEntriesParsed(const QByteArray&);           \
    template QVector<BackendReplyReader::Entry> BackendReplyReader::batchEntries(const QByteArray&, bool*);
ORV_BATCH_ENTRY(BeginUploadEntry)
ORV_BATCH_ENTRY(UploadParams)
ORV_BATCH_ENTRY(UploadUrlsEntry)
ORV_BATCH_ENTRY(CompleteEntry)
#undef ORV_BATCH_ENTRY

BackendReplyReader::PartList BackendReplyReader::downloadParts(const QByteArray& body, QList<DownloadPart>& parts)
{
    parts.clear();
    // Only the fields read are turned into variants: one such reply comes per restored file.
    // Parsed here rather than taken from the arrival check's document: that one was made on the
    // back-end thread, and reading it from this one cost more than a parse of these few bytes.
    const QJsonArray given = QJsonDocument::fromJson(body).array();
    if (given.isEmpty())
        return PartList::Empty;
    parts.reserve(given.size());
    for (const QJsonValue& part : given) {
        DownloadPart out;
        if (part.isObject()) {
            const QJsonObject object = part.toObject();
            out.url = object.value(QStringLiteral("url")).toVariant().toString();
            const QJsonValue headers = object.value(QStringLiteral("headers"));
            if (!headers.isUndefined())
                out.headers = joinedHeaders(headers.toVariant().toMap());
        } else if (part.isString()) {
            out.url = part.toString();
        } else {
            parts.clear();
            return PartList::BadForm;
        }
        parts.append(out);
    }
    return PartList::Read;
}
