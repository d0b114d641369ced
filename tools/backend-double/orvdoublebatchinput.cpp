/*
 * Turns the JSON text of a batch call into a list of entries, each with a job id, part numbers and
 * etags. A strict pass walks the bytes once and accepts just the plain shape it knows; at the
 * first thing it does not take, the text is read again from the start through QJsonDocument. The
 * strict pass may therefore refuse freely, but what it accepts has to mean the same as in the
 * second reading. Both fill the same entries, and the accessors give callers one view of them
 * whichever pass ran.
 */
#include "orvdoublebatchinput.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QLatin1String>
#include <QVariant>

#include <string>

#include "orvhttpconstants.h"

using namespace orv_http;

namespace {

// Integers of up to this many digits are exact as doubles, which QJsonDocument makes of them.
constexpr int kMaxDigits = 15;

// A cursor over the text; every read gives false for what it does not take, and the whole text
// then goes to QJsonDocument.
struct Cursor
{
    // Both point into the caller's bytes, which must outlive the cursor and each unescaped string
    // it returns.
    const char* at;
    const char* end;

    void blanks()
    {
        while (at < end && (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r'))
            ++at;
    }
    bool take(char c)
    {
        blanks();
        if (at == end || *at != c)
            return false;
        ++at;
        return true;
    }
    bool peek(char c)
    {
        blanks();
        return at < end && *at == c;
    }
    // Plain ASCII with the short escapes; a \u escape, a control or any other byte is not taken.
    // out: the text in place, or in scratch when it held an escape.
    bool string(QLatin1String& out, std::string& scratch)
    {
        // An escaped result lives in scratch, so it holds only until scratch is used for another
        // string with an escape.
        if (!take('"'))
            return false;
        const char* run = at;
        bool escaped = false;
        while (at < end) {
            const char c = *at;
            if (c == '"') {
                if (escaped) {
                    scratch.append(run, size_t(at - run));
                    out = QLatin1String(scratch.data(), int(scratch.size()));
                } else {
                    out = QLatin1String(run, int(at - run));
                }
                ++at;
                return true;
            }
            // Bytes from 0x80 up are refused because a Latin-1 view would show one UTF-8 character
            // as several.
            if (uchar(c) < 0x20 || uchar(c) >= 0x80)
                return false;
            if (c != '\\') {
                ++at;
                continue;
            }
            if (!escaped)
                scratch.clear();
            escaped = true;
            // Runs between escapes are copied whole: for a\/b this appends a, the switch adds /,
            // and the closing quote appends b, giving a/b.
            scratch.append(run, size_t(at - run));
            if (++at == end)
                return false;
            switch (*at) {
            case '"': scratch += '"'; break;
            case '\\': scratch += '\\'; break;
            case '/': scratch += '/'; break;
            case 'b': scratch += '\b'; break;
            case 'f': scratch += '\f'; break;
            case 'n': scratch += '\n'; break;
            case 'r': scratch += '\r'; break;
            case 't': scratch += '\t'; break;
            default: return false;
            }
            run = ++at;
        }
        return false;
    }
    // A non-negative integer without a fraction, an exponent or a leading zero.
    bool integer(qint64& out)
    {
        blanks();
        const char* from = at;
        out = 0;
        // The bound lets one digit more than kMaxDigits through, so a number that is too long
        // shows in the count below while out is still far from overflowing.
        while (at < end && *at >= '0' && *at <= '9' && at - from <= kMaxDigits)
            out = out * 10 + (*at++ - '0');
        const int digits = int(at - from);
        // 0 passes, 07 does not; a minus sign leaves no digits and is refused as well.
        if (digits == 0 || digits > kMaxDigits || (digits > 1 && *from == '0'))
            return false;
        return at == end || (*at != '.' && *at != 'e' && *at != 'E');
    }
};

bool readNumbers(Cursor& c, OrvDoubleBatchInput::Numbers& out)
{
    // present doubles as the mark of a repeated key, which sends the whole text to the general
    // reading.
    if (out.present || !c.take('['))
        return false;
    out.present = true;
    out.isArray = true;
    // An empty array counts as present with no values, unlike an absent key. A trailing comma, as
    // in [1,], fails because integer() then finds no digit.
    if (c.take(']'))
        return true;
    do {
        OrvDoubleBatchInput::Number n;
        n.isNumber = true;
        if (!c.integer(n.value))
            return false;
        out.values.push_back(n);
    } while (c.take(','));
    return c.take(']');
}

bool readEtags(Cursor& c, bool& seen, OrvDoubleBatchInput::Etags& out)
{
    if (seen || !c.take('{'))
        return false;
    seen = true;
    if (c.take('}'))
        return true;
    QLatin1String key, value;
    std::string scratch;
    do {
        if (!c.string(key, scratch))
            return false;
        for (const auto& member : out.strings) {
            if (member.first == key)
                return false; // a repeated key: as QJsonDocument keeps it
        }
        // Copied before the value is read: key may be a view of scratch, which an escape in the
        // value would overwrite.
        QString k = key;
        if (!c.take(':') || !c.string(value, scratch))
            return false;
        out.strings.emplace_back(std::move(k), QString(value));
    } while (c.take(','));
    // Here each member is a string, so the two counts agree; in the general reading size can be
    // larger.
    out.size = int(out.strings.size());
    return c.take('}');
}

bool readEntry(Cursor& c, OrvDoubleBatchInput::Entry& entry)
{
    if (!c.take('{'))
        return false;
    if (c.take('}'))
        return true;
    bool jobId = false, etags = false, signEtags = false;
    QLatin1String name, value;
    std::string scratch;
    do {
        if (!c.string(name, scratch) || !c.take(':'))
            return false;
        // Stays false for a name not listed below, so an entry with an unknown member is left to
        // the general reading, which ignores that member.
        bool good = false;
        if (name == POST_JOB_ID) {
            good = !jobId && c.string(value, scratch);
            jobId = true;
            entry.jobId = value;
        } else if (name == POST_JOB_CHUNK_NUMS) {
            good = readNumbers(c, entry.parts);
        } else if (name == POST_JOB_SIGN_CHUNK_NUMS) {
            good = readNumbers(c, entry.signParts);
        } else if (name == POST_JOB_CHUNK_ETAGS) {
            good = readEtags(c, etags, entry.etags);
        } else if (name == POST_JOB_SIGN_CHUNK_ETAGS) {
            good = readEtags(c, signEtags, entry.signEtags);
        }
        if (!good)
            return false;
    } while (c.take(','));
    return c.take('}');
}

} // namespace

QString OrvDoubleBatchInput::Number::text() const
{
    // shown is null just for numbers from the strict pass; the general one makes it non-null, so
    // its own text wins even when empty.
    return shown.isNull() ? QVariant(double(value)).toString() : shown;
}

bool OrvDoubleBatchInput::Etags::value(quint32 part, QString& out) const
{
    // The key written in place: asked once per part of every completed file.
    char digits[10];
    // Digits are filled in from the end: part 207 writes 7, 0, 2 and the key starts at the 2. The
    // loop body runs once for part 0, and ten places hold the largest quint32.
    int at = int(sizeof(digits));
    do {
        digits[--at] = char('0' + part % 10);
        part /= 10;
    } while (part > 0);
    const QLatin1String key(digits + at, int(sizeof(digits)) - at);
    for (const auto& member : strings) {
        if (member.first == key) {
            out = member.second;
            return true;
        }
    }
    return false;
}

QJsonObject OrvDoubleBatchInput::Etags::object() const
{
    QJsonObject out;
    for (const auto& member : strings)
        out.insert(member.first, member.second);
    // The members that are no string are told apart only by their count.
    for (int i = 0; out.size() < size; ++i) {
        // With size 3 and one string member, two null members are added. A made-up name that a
        // real member already has is skipped, so no string is overwritten and the loop moves on to
        // the next i.
        const QString key = QStringLiteral("not a string %1").arg(i);
        if (!out.contains(key))
            out.insert(key, QJsonValue());
    }
    return out;
}

bool OrvDoubleBatchInput::read(const QByteArray& json)
{
    m_general = false;
    if (readLean(json))
        return true;
    m_general = true;
    return readGeneral(json);
}

bool OrvDoubleBatchInput::readLean(const QByteArray& json)
{
    m_entries.clear();
    Cursor c{json.constData(), json.constData() + json.size()};
    QLatin1String key;
    std::string scratch;
    // The batch must be the first and sole member; another one before or after it makes this pass
    // fail.
    if (!c.take('{') || !c.string(key, scratch) || key != POST_BATCH || !c.take(':') || !c.take('['))
        return false;
    m_entries.reserve(5); // an upload pass asks for five parts at most
    if (!c.peek(']')) {
        do {
            // Appended before it is read, so a failure leaves a half-filled entry behind;
            // readGeneral() clears the list before using it.
            m_entries.emplace_back();
            if (!readEntry(c, m_entries.back()))
                return false;
        } while (c.take(','));
    }
    if (!c.take(']') || !c.take('}'))
        return false;
    c.blanks();
    // Anything but blanks after the closing brace is refused.
    return c.at == c.end;
}

OrvDoubleBatchInput::Numbers OrvDoubleBatchInput::numbers(const QJsonObject& entry, const QString& key)
{
    Numbers out;
    const QJsonValue given = entry.value(key);
    // A null or a string under the key is present but no array, and its toArray() is empty, so no
    // values follow.
    out.present = !given.isUndefined();
    out.isArray = given.isArray();
    for (const QJsonValue& value : given.toArray()) {
        Number n;
        // isNumber has to be asked before value is trusted: the string "7" also converts to 7.
        n.isNumber = value.isDouble();
        n.value = value.toVariant().toLongLong();
        n.shown = value.toVariant().toString();
        if (n.shown.isNull())
            n.shown = QLatin1String(""); // shown as it is, not as a number
        out.values.push_back(n);
    }
    return out;
}

OrvDoubleBatchInput::Etags OrvDoubleBatchInput::etags(const QJsonObject& entry, const QString& key)
{
    Etags out;
    const QJsonObject given = entry.value(key).toObject();
    // Counts members of every kind, while strings takes the string ones; object() fills in the
    // difference.
    out.size = given.size();
    for (auto it = given.begin(); it != given.end(); ++it) {
        if (it.value().isString())
            out.strings.emplace_back(it.key(), it.value().toString());
    }
    return out;
}

bool OrvDoubleBatchInput::readGeneral(const QByteArray& json)
{
    m_entries.clear();
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isObject() || !doc.object().value(POST_BATCH).isArray())
        return false;
    const QJsonArray requests = doc.object().value(POST_BATCH).toArray();
    m_entries.reserve(size_t(requests.size()));
    for (const QJsonValue& value : requests) {
        // An element that is no object becomes an empty one and still gets its entry, so entries
        // keep the positions of the requests.
        const QJsonObject request = value.toObject();
        Entry entry;
        entry.jobId = request.value(POST_JOB_ID).toString();
        entry.parts = numbers(request, POST_JOB_CHUNK_NUMS);
        entry.signParts = numbers(request, POST_JOB_SIGN_CHUNK_NUMS);
        entry.etags = etags(request, POST_JOB_CHUNK_ETAGS);
        entry.signEtags = etags(request, POST_JOB_SIGN_CHUNK_ETAGS);
        m_entries.push_back(std::move(entry));
    }
    return true;
}
