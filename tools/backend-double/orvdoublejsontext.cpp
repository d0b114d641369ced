/*
 * Builds compact JSON by appending to byte arrays, with strings escaped by appendString() and
 * other values passed in as ready JSON text. Object gathers its members unsorted and puts them in
 * order only in write(), which both text() and textAround() go through. List instead writes into
 * its one buffer from the start: next() before each item, dropLast() to undo one, text() to close
 * it.
 */
#include "orvdoublejsontext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

// Appends to whatever out already holds. Characters that need no escape are copied through a raw
// pointer into room reserved in advance; for others out is cut to what was written, appended to,
// and grown again.
void OrvDoubleJsonText::appendString(QByteArray& out, const QString& s)
{
    static const char hex[] = "0123456789abcdef";
    const QChar* const begin = s.constData();
    const int size = s.size();
    // Room for the text as it stands: plain ASCII is written in place, the rest appended.
    int at = out.size();
    out.resize(at + size + 2);
    char* to = out.data() + at;
    *to++ = '"';
    for (int i = 0; i < size; ++i) {
        const ushort u = begin[i].unicode();
        if (u >= 0x20 && u < 0x80 && u != '"' && u != '\\') {
            *to++ = char(u);
            continue;
        }
        out.resize(int(to - out.data()));
        if (u >= 0x80) {
            // The rest as UTF-8, its ASCII escaped as before.
            int end = i;
            while (end < size && begin[end].unicode() >= 0x80)
                ++end;
            // The whole run is converted at once because a character outside the 16-bit range is
            // two units, both at or above 0x80, which must not be converted separately.
            out.append(QString(begin + i, end - i).toUtf8());
            i = end - 1;
        } else {
            switch (char(u)) {
            case '"': out.append("\\\"", 2); break;
            case '\\': out.append("\\\\", 2); break;
            case '\b': out.append("\\b", 2); break;
            case '\f': out.append("\\f", 2); break;
            case '\n': out.append("\\n", 2); break;
            case '\r': out.append("\\r", 2); break;
            case '\t': out.append("\\t", 2); break;
            default: {
                const char escaped[] = {'\\', 'u', '0', '0', hex[u >> 4], hex[u & 0xf]};
                out.append(escaped, int(sizeof(escaped)));
            }
            }
        }
        at = out.size();
        // Room for the characters left plus the closing quote. For a, newline, b in an empty out:
        // the quote and a take 2 bytes, the escape makes 4, and 4 + 1 + 1 = 6 is the final size.
        // The pointer is taken anew since resizing may move the data.
        out.resize(at + (size - i - 1) + 1);
        to = out.data() + at;
    }
    *to++ = '"';
    out.resize(int(to - out.data()));
}

QByteArray OrvDoubleJsonText::string(const QString& s)
{
    QByteArray out;
    out.reserve(s.size() + 2);
    appendString(out, s);
    return out;
}

QByteArray OrvDoubleJsonText::value(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Object: return QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
    case QJsonValue::Array: return QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact);
    case QJsonValue::String: return string(v.toString());
    default: {
        // Qt writes a lone value only inside a container: the text between its brackets.
        const QByteArray inArray = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
        return inArray.mid(1, inArray.size() - 2);
    }
    }
}

OrvDoubleJsonText::Object& OrvDoubleJsonText::Object::add(const QString& key, QByteArray raw)
{
    if (m_members.empty())
        m_members.reserve(8);
    // Duplicates are not looked for here; write() settles them.
    m_members.emplace_back(key, std::move(raw));
    return *this;
}

OrvDoubleJsonText::Object& OrvDoubleJsonText::Object::addString(const QString& key, const QString& value)
{
    return add(key, string(value));
}

OrvDoubleJsonText::Object& OrvDoubleJsonText::Object::addNumber(const QString& key, qint64 value)
{
    return add(key, QByteArray::number(value));
}

OrvDoubleJsonText::Object& OrvDoubleJsonText::Object::addBool(const QString& key, bool value)
{
    return add(key, value ? QByteArrayLiteral("true") : QByteArrayLiteral("false"));
}

QByteArray OrvDoubleJsonText::Object::text() const
{
    QByteArray out;
    write(out, nullptr, nullptr);
    return out;
}

// With members a:1 and c:2 and the key b, before becomes {"a":1,"b": and after becomes ,"c":2}.
// The work is done on a copy, so this object stays unchanged. As the key is added last, it also
// replaces an earlier member of the same name.
void OrvDoubleJsonText::Object::textAround(const QString& key, QByteArray& before, QByteArray& after) const
{
    before.clear();
    after.clear();
    Object holed = *this;
    holed.add(key, QByteArray());
    holed.write(before, &holed.m_members.back(), &after);
}

void OrvDoubleJsonText::Object::write(QByteArray& out, const std::pair<QString, QByteArray>* hole, QByteArray* after) const
{
    std::vector<const std::pair<QString, QByteArray>*> sorted;
    sorted.reserve(m_members.size());
    // Two braces, then two quotes, a colon and a comma per member. Escapes can make the text
    // longer, so this is a size to reserve, not a limit.
    int length = 2;
    for (const auto& m : m_members) {
        sorted.push_back(&m);
        length += m.first.size() + m.second.size() + 4;
    }
    // A key given twice keeps its last value, as QJsonObject::insert does.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    QByteArray* to = &out;
    to->reserve(length);
    to->append('{');
    bool first = true;
    for (size_t i = 0; i < sorted.size(); ++i) {
        // Equal keys stand next to each other in the order they were added, thanks to the stable
        // sort, so skipping all but the last of them keeps the newest value.
        if (i + 1 < sorted.size() && sorted[i + 1]->first == sorted[i]->first)
            continue;
        if (!first)
            to->append(',');
        first = false;
        appendString(*to, sorted[i]->first);
        to->append(':');
        // The hole is recognised by its address, not its key. From here on everything, the next
        // comma included, goes to after.
        if (sorted[i] == hole) {
            to = after;
            to->reserve(length - out.size());
        } else {
            to->append(sorted[i]->second);
        }
    }
    to->append('}');
}

// The items are inserted unchecked, so each must be complete JSON text already; no items give [].
QByteArray OrvDoubleJsonText::array(const std::vector<QByteArray>& raws)
{
    QByteArray out;
    int length = 2;
    for (const QByteArray& r : raws)
        length += r.size() + 1;
    out.reserve(length);
    out.append('[');
    for (size_t i = 0; i < raws.size(); ++i) {
        if (i > 0)
            out.append(',');
        out.append(raws[i]);
    }
    out.append(']');
    return out;
}

OrvDoubleJsonText::List::List(const QString& key, int room)
{
    // An object of one member: no order to keep.
    m_out.reserve(room);
    m_out.append('{');
    appendString(m_out, key);
    m_out.append(":[", 2);
}

QByteArray& OrvDoubleJsonText::List::next()
{
    // Noted before the comma is written, so that dropLast() removes the comma along with the item.
    m_lastAt = m_out.size();
    if (m_items++ > 0)
        m_out.append(',');
    return m_out;
}

void OrvDoubleJsonText::List::dropLast()
{
    // Only one item can be taken back, since the start of the one before it is not remembered.
    // Counting m_items down matters when the only item is dropped: the next one must then get no
    // comma.
    if (m_lastAt < 0)
        return;
    m_out.truncate(m_lastAt);
    m_lastAt = -1;
    --m_items;
}

QByteArray OrvDoubleJsonText::List::text()
{
    // Closed just once, so a repeated call returns the same text. Items must not be added
    // afterwards, as they would land behind the closing brackets.
    if (!m_closed) {
        m_closed = true;
        m_out.append("]}", 2);
    }
    return m_out;
}
