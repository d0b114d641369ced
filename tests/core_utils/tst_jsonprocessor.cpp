/*
 * Checks that JsonProcessor turns JSON text into variants and back. Parsing takes only an object
 * or an array at the top level and answers anything else with an invalid QVariant. Serializing has
 * to match, byte for byte, what QJsonDocument writes in compact form, so the expected text is
 * computed by Qt during the run and not stored here.
 */
#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "utils/jsonprocessor.h"

class TestJsonProcessor : public QObject
{
    Q_OBJECT
private slots:
    void parseObjectAndArray()
    {
        const QVariant object = JsonProcessor::parseData(R"({"Error":{"Code":7,"Message":"x"}})");
        QCOMPARE(object.userType(), int(QMetaType::QVariantMap));
        QCOMPARE(object.toMap().value("Error").toMap().value("Code").toInt(), 7);

        const QVariant array = JsonProcessor::parseData("[1, 2.5]");
        QCOMPARE(array.userType(), int(QMetaType::QVariantList));
        QCOMPARE(array.toList().size(), 2);
        QCOMPARE(array.toList().at(1).toDouble(), 2.5);
    }

    void parseRejects_data()
    {
        QTest::addColumn<QByteArray>("json");
        // Bare values are well-formed JSON by the current standard, but the parser must still turn
        // them down.
        QTest::newRow("bare number") << QByteArray("42");
        QTest::newRow("bare string") << QByteArray("\"text\"");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("truncated object") << QByteArray(R"({"a": [1, 2)");
        // A complete object is not enough: anything but white space after it makes the whole text
        // invalid.
        QTest::newRow("trailing garbage") << QByteArray(R"({"a":1} x)");
    }
    void parseRejects()
    {
        QFETCH(QByteArray, json);
        QVERIFY(!JsonProcessor::parseData(json).isValid());
    }

    void serializeIsCompactAndRoundTrips()
    {
        QVariantMap map;
        map.insert("name", "a b");
        map.insert("list", QVariantList{1, true});
        const QByteArray text = JsonProcessor::serializeData(map);
        QVERIFY(!text.contains('\n'));
        QVERIFY(!text.contains(": "));
        // The number 1 may come back as another numeric type; the maps still match because
        // QVariant compares numbers by value.
        QCOMPARE(JsonProcessor::parseData(text).toMap(), map);
    }

    // The text is Qt's own for every kind of value, whichever way it is written.
    void serializeGivesQtsBytes_data()
    {
        QTest::addColumn<QVariant>("value");
        // Holds the units 1 to 0xFFFF, which is 65535 of them. The surrogates come in rising
        // order, so 0xDBFF followed by 0xDC00 makes the one valid pair and the others stand alone.
        QString everyUnit;
        for (int u = 1; u < 0x10000; ++u)
            everyUnit += QChar(ushort(u));
        // The numbers include the limits of 32-bit types: int(0x80000000) is -2147483648, and
        // 4294967295 fits only when unsigned. A null string, an empty string and an empty name are
        // in there too.
        const QVariantMap nested{{"b", QVariantList{1, -1, 0u, 1000000u, 4294967295u, 2147483647, int(0x80000000)}},
                                 {"a", QVariantMap{{"x", QVariant()}, {"y", true}, {"z", false}}},
                                 {"Z", QString()},
                                 {"", QStringLiteral("")}};
        QTest::newRow("nested") << QVariant(nested);
        QTest::newRow("text to escape") << QVariant(QVariantList{QStringLiteral("a\"b\\c/d\x7f"), QStringLiteral("\t\n\r\b\f\x01\x1f")});
        QTest::newRow("non-ASCII text and names")
            << QVariant(QVariantMap{{QStringLiteral("n\u00e4me"), QStringLiteral("\u00fc \U0001F600 \u20ac")}});
        // One high surrogate ends its string and one low surrogate starts its string, so neither
        // has a partner.
        QTest::newRow("lone surrogates") << QVariant(QVariantList{QString(QChar(0xD800)), QString(QChar(0xDC00)) + "x"});
        QTest::newRow("every code unit") << QVariant(QVariantList{everyUnit});
        // These leave the int range or lose precision: 1 << 40 is 1099511627776, qulonglong(-1) is
        // 18446744073709551615, which a double cannot hold exactly, and float(0.1) widens to
        // slightly more than 0.1.
        QTest::newRow("other numbers") << QVariant(QVariantList{2.5, 1e21, 1000000.0, qlonglong(1) << 40,
                                                                qulonglong(-1), -0.0, float(0.1)});
        // A hash has no order to rely on, so its names must still come out in the order Qt writes
        // them.
        QTest::newRow("other types") << QVariant(QVariantList{QStringList{"p", "q"}, QVariantHash{{"k", 1}, {"j", 2}},
                                                              QDateTime::fromSecsSinceEpoch(0, Qt::UTC),
                                                              QByteArray("bytes"), QVariant::fromValue(nullptr)});
        // Name order depends on what is compared. U+1F600 is stored as 0xD83D 0xDE00, so by UTF-16
        // unit it sorts before U+E000 and U+FFFF, while by code point it sorts after both.
        QTest::newRow("names beyond the basic plane")
            << QVariant(QVariantMap{{QStringLiteral("\uffff"), 1}, {QStringLiteral("\U0001F600"), 2},
                                    {QStringLiteral("\ue000"), 3}, {QStringLiteral("a"), 4}, {QStringLiteral("\u00e9"), 5},
                                    {QStringLiteral("t\tq\"b\\\x7f"), 6}});
        // Inserting into a multi-map keeps both entries for "k", where a plain map would have
        // replaced the first.
        QMultiMap<QString, QVariant> twice;
        twice.insert(QStringLiteral("k"), 1);
        twice.insert(QStringLiteral("k"), QStringLiteral("second"));
        twice.insert(QStringLiteral("j"), 3);
        QTest::newRow("a name twice") << QVariant(QVariantMap(twice));
        QTest::newRow("a name twice, nested") << QVariant(QVariantList{QVariantMap(twice)});
        QTest::newRow("JSON values") << QVariant(QVariantMap{
            {"u", QVariant::fromValue(QJsonValue(QJsonValue::Undefined))}, {"n", QVariant::fromValue(QJsonValue())},
            {"o", QVariant::fromValue(QJsonObject{{"x", 1}})}, {"a", QVariant::fromValue(QJsonArray{1, "t"})},
            {"c", QVariant(QChar('q'))}, {"s", QVariant::fromValue(short(-3))}, {"l", QVariant::fromValue(-5L)}});
        QTest::newRow("empty containers") << QVariant(QVariantMap{{"m", QVariantMap()}, {"l", QVariantList()}});
        // A JSON document holds an object or an array, so for bare text, a number or no value Qt
        // writes nothing at all. A string list counts as an array.
        QTest::newRow("top-level text") << QVariant(QStringLiteral("text"));
        QTest::newRow("top-level number") << QVariant(5);
        QTest::newRow("top-level list of text") << QVariant(QStringList{"s"});
        QTest::newRow("no value") << QVariant();
    }
    void serializeGivesQtsBytes()
    {
        QFETCH(QVariant, value);
        // Also within a list and a map, where Qt converts values its own way.
        for (const QVariant& whole : {value, QVariant(QVariantList{value}), QVariant(QVariantMap{{"k", value}})})
            QCOMPARE(JsonProcessor::serializeData(whole), QJsonDocument::fromVariant(whole).toJson(QJsonDocument::Compact));
    }
};

QTEST_APPLESS_MAIN(TestJsonProcessor)
#include "tst_jsonprocessor.moc"
