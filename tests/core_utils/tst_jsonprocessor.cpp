#include <QtTest>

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
        QTest::newRow("bare number") << QByteArray("42");
        QTest::newRow("bare string") << QByteArray("\"text\"");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("truncated object") << QByteArray(R"({"a": [1, 2)");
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
        QCOMPARE(JsonProcessor::parseData(text).toMap(), map);
    }
};

QTEST_APPLESS_MAIN(TestJsonProcessor)
#include "tst_jsonprocessor.moc"
