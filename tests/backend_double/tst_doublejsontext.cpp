/*
 * Builds the same JSON twice, once with OrvDoubleJsonText and once with Qt's own classes or a
 * plainer call of the same writer, and demands identical bytes. Single strings come first, then
 * objects with sorted, repeated and nested members. The last two tests cover the shortcuts: an
 * entry split around one member's value, and a list written piece by piece. Their expected text is
 * made with Object and array(), so they rely on the tests before them.
 */
#include "orvdoublejsontext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// The double writes the answers of its busiest calls as text of its own; a client must read
// exactly what QJsonDocument would have written for the same members.
class TestDoubleJsonText : public QObject
{
    Q_OBJECT

private slots:
    void stringsAsQtWritesThem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QStringLiteral("http://127.0.0.1:4242/storage/0af3");
        // A null QString, which has to come out as a pair of quotes and not as null.
        QTest::newRow("empty") << QString();
        // Quote and backslash get a backslash before them; the slash stays as it is, as Qt leaves
        // it.
        QTest::newRow("quotes and backslashes") << QStringLiteral("a\"b\\c/d");
        QTest::newRow("named controls") << QStringLiteral("\b\f\n\r\t");
        // The length is given because the text holds control characters; the five are 0x01, 0x1f,
        // DEL, a blank and x. JSON requires escapes only below 0x20, so DEL is not among them.
        QTest::newRow("other controls and DEL") << QString::fromLatin1("\x01\x1f\x7f x", 5);
        // Made from a QChar, as a literal would be taken to end at the zero.
        QTest::newRow("a NUL") << QString(QChar(0));
        // Characters of two, three and four bytes in UTF-8. The last one is a surrogate pair in
        // the QString and has to be joined before it is encoded.
        QTest::newRow("non-ASCII between escapes") << QString::fromUtf8("\xc3\xa9\"\xe6\x97\xa5\n\xf0\x9f\x98\x80z");
        QTest::newRow("long plain runs around escapes")
            << QString(200, QLatin1Char('a')) + QStringLiteral("\n\"") + QString(150, QLatin1Char('b')) + QString::fromUtf8("\xc3\xa9")
                + QString(90, QLatin1Char('c')) + QChar(0x1f);
    }

    void stringsAsQtWritesThem()
    {
        QFETCH(QString, text);
        QJsonObject holder;
        holder.insert(QStringLiteral("k"), text);
        const QByteArray expected = QJsonDocument(holder).toJson(QJsonDocument::Compact);
        QCOMPARE(OrvDoubleJsonText::Object().addString(QStringLiteral("k"), text).text(), expected);
        // Cuts the value out of the object: the first five characters are {"k": and the last is
        // the closing brace. For the text a, {"k":"a"} has nine characters, and mid(5, 3) leaves
        // "a" with its quotes.
        QCOMPARE(OrvDoubleJsonText::value(text), expected.mid(5, expected.size() - 6));
    }

    // Members come in any order, keys sorted as Qt keeps them ("10" before "2"), a key given
    // twice keeps its last value, and values nest.
    void objectsAsQtWritesThem()
    {
        QJsonObject urls;
        urls.insert(QStringLiteral("2"), QStringLiteral("u2"));
        urls.insert(QStringLiteral("10"), QStringLiteral("u10"));
        urls.insert(QStringLiteral("1"), QStringLiteral("u1"));
        QJsonObject entry;
        entry.insert(QStringLiteral("urls"), urls);
        entry.insert(QStringLiteral("job_id"), QStringLiteral("first"));
        // Replaces the value given just before; the writer gets the same two calls in the same
        // order.
        entry.insert(QStringLiteral("job_id"), QStringLiteral("j\"1"));
        entry.insert(QStringLiteral("code"), 102106);
        entry.insert(QStringLiteral("ignore_delta"), false);
        entry.insert(QStringLiteral("is_multipart"), true);
        // 5368709120, more than 32 bits can hold, so a writer that narrows to int would show here.
        entry.insert(QStringLiteral("part_size"), qint64(5) * 1024 * 1024 * 1024);
        entry.insert(QString::fromUtf8("\xc3\xa9"), -1);
        // Given last but sorted first: capital letters come before small ones, and the non-ASCII
        // key goes to the end.
        entry.insert(QStringLiteral("Z"), QJsonArray{QStringLiteral("a"), 3, QJsonObject{}});
        const QByteArray expected = QJsonDocument(QJsonObject{{QStringLiteral("batch"), QJsonArray{entry, QJsonObject{}}}})
                                        .toJson(QJsonDocument::Compact);

        OrvDoubleJsonText::Object written;
        // add() takes JSON text that is ready and puts it in unchanged, whereas addString()
        // escapes what it gets. Passing a plain string to add() would leave it without quotes.
        written.add(QStringLiteral("urls"), OrvDoubleJsonText::Object()
                                                .addString(QStringLiteral("2"), QStringLiteral("u2"))
                                                .addString(QStringLiteral("10"), QStringLiteral("u10"))
                                                .addString(QStringLiteral("1"), QStringLiteral("u1"))
                                                .text());
        written.addString(QStringLiteral("job_id"), QStringLiteral("first"));
        written.addString(QStringLiteral("job_id"), QStringLiteral("j\"1"));
        written.addNumber(QStringLiteral("code"), 102106);
        written.addBool(QStringLiteral("ignore_delta"), false);
        written.addBool(QStringLiteral("is_multipart"), true);
        written.addNumber(QStringLiteral("part_size"), qint64(5) * 1024 * 1024 * 1024);
        written.addNumber(QString::fromUtf8("\xc3\xa9"), -1);
        written.add(QStringLiteral("Z"), OrvDoubleJsonText::value(QJsonArray{QStringLiteral("a"), 3, QJsonObject{}}));
        const QByteArray text = OrvDoubleJsonText::Object()
                                    .add(QStringLiteral("batch"), OrvDoubleJsonText::array({written.text(), OrvDoubleJsonText::Object().text()}))
                                    .text();
        QCOMPARE(text, expected);
        QCOMPARE(OrvDoubleJsonText::array({}), QByteArray("[]"));
    }

    // An entry written around one member's value is what text() writes with that member: first,
    // between others, last, replacing one given before, and alone.
    void textAroundAMember_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("hole");
        // In sorted order, so it is plain where each hole falls: job_id goes between ignore_delta
        // and part_size, a before them all and z after them.
        const QStringList shared = {QStringLiteral("code"), QStringLiteral("ignore_delta"), QStringLiteral("part_size"),
                                    QStringLiteral("sign_part_size")};
        QTest::newRow("between") << shared << QStringLiteral("job_id");
        QTest::newRow("first") << shared << QStringLiteral("a");
        QTest::newRow("last") << shared << QStringLiteral("z");
        // The hole is a key that shared already holds. Its number must appear neither before nor
        // after, or the entry would have the key twice.
        QTest::newRow("given before") << shared << QStringLiteral("part_size");
        // With no other members, no comma may be written on either side.
        QTest::newRow("alone") << QStringList() << QStringLiteral("job_id");
    }

    void textAroundAMember()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, hole);
        OrvDoubleJsonText::Object shared;
        for (int i = 0; i < keys.size(); ++i)
            shared.addNumber(keys.at(i), i);
        QByteArray before, after;
        // One split serves both values below: before ends where the value starts, and after goes
        // on behind it.
        shared.textAround(hole, before, after);
        for (const QString& value : {QStringLiteral("0a1b"), QStringLiteral("q\"uote")}) {
            // A copy, because addString() would otherwise leave the first value in shared for the
            // next round.
            OrvDoubleJsonText::Object whole = shared;
            // The value has to go through string(), which adds the quotes and the escapes; the
            // second value has a quote in it to prove that.
            QCOMPARE(before + OrvDoubleJsonText::string(value) + after, whole.addString(hole, value).text());
        }
    }

    // A list written item by item is what an object of an array of them writes; the last one
    // taken back leaves the list as if it never came.
    void listAsAnObjectOfAnArray_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<bool>("dropLast");
        QTest::newRow("none") << 0 << false;
        // Taking back from an empty list must do nothing, not eat into the opening text.
        QTest::newRow("none, one taken back") << 0 << true;
        QTest::newRow("one") << 1 << false;
        QTest::newRow("one taken back") << 1 << true;
        QTest::newRow("three") << 3 << false;
        QTest::newRow("three, the last taken back") << 3 << true;
    }

    void listAsAnObjectOfAnArray()
    {
        QFETCH(int, items);
        QFETCH(bool, dropLast);
        std::vector<QByteArray> raws;
        OrvDoubleJsonText::List list(QStringLiteral("batch"), 4);
        for (int i = 0; i < items; ++i) {
            raws.push_back(OrvDoubleJsonText::Object().addNumber(QStringLiteral("code"), i).addString(QStringLiteral("job_id"), QStringLiteral("j%1").arg(i)).text());
            // next() gives the place to write the item to and sees to the comma between items, so
            // the caller appends nothing but the item.
            list.next().append(raws.back());
        }
        if (dropLast) {
            list.dropLast();
            // pop_back() on an empty vector is undefined, and the row "none, one taken back" gets
            // here with nothing in it.
            if (!raws.empty())
                raws.pop_back();
        }
        const QByteArray expected = OrvDoubleJsonText::Object().add(QStringLiteral("batch"), OrvDoubleJsonText::array(raws)).text();
        QCOMPARE(list.text(), expected);
        QCOMPARE(list.text(), expected); // closed once
    }
};

QTEST_APPLESS_MAIN(TestDoubleJsonText)
#include "tst_doublejsontext.moc"
