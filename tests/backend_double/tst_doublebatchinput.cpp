/*
 * Feeds JSON bodies to OrvDoubleBatchInput and checks what comes out. The main table goes through
 * two instances, one by read(), which picks its reader itself, and one by readGeneral(); both must
 * give the same verdict and equal entries, and wasGeneral() tells which way read() went. The
 * remaining tests pin down single fields and the lookup of ETags by part number. Each test builds
 * its own instances, so none depends on another having run.
 */
#include "orvdoublebatchinput.h"

#include <QtTest>

// The "input" of upload_urls and complete_upload is read by the double's own reader for the
// shapes the service sends; whatever it reads must be what QJsonDocument reads, and anything it
// does not take goes to QJsonDocument.
class TestDoubleBatchInput : public QObject
{
    Q_OBJECT

private slots:
    void readsAsQJsonDocument_data()
    {
        QTest::addColumn<QByteArray>("json");
        // False stands for two outcomes, a body that QJsonDocument reads and one that it refuses
        // too; the test tells them apart by comparing the verdicts.
        QTest::addColumn<bool>("lean"); // taken by the double's own reader

        // The QByteArray ends at the first zero byte of the literal, so a NUL character can only
        // be given as a JSON escape, as in "unicode escape".
        const auto row = [](const char* name, const char* json, bool lean) { QTest::newRow(name) << QByteArray(json) << lean; };
        // What the service sends.
        row("upload pass", "{\"batch\":[{\"job_id\":\"0a1b\",\"part_numbers\":[1],\"sign_part_numbers\":[1]},{\"job_id\":\"ff\",\"part_numbers\":[1,2,10]}]}", true);
        // After C++ has taken its backslashes, the first ETag reads "\"d41d8cd9\"" in the JSON:
        // the quotes are part of the value.
        row("completion", "{\"batch\":[{\"job_id\":\"0a1b\",\"part_etags\":{\"1\":\"\\\"d41d8cd9\\\"\"},\"sign_part_etags\":{\"1\":\"\\\"9e10\\\"\",\"2\":\"x\"}}]}", true);
        row("empty batch", "{\"batch\":[]}", true);
        row("empty entry and members", "{\"batch\":[{},{\"job_id\":\"\",\"part_numbers\":[],\"part_etags\":{}}]}", true);
        row("blanks everywhere", " \t\r\n{ \"batch\" : [ { \"job_id\" : \"a\" , \"part_numbers\" : [ 1 , 2 ] } ] } \n", true);
        row("short escapes", "{\"batch\":[{\"job_id\":\"a\\\"b\\\\c\\/d\\b\\f\\n\\r\\t\"}]}", true);
        // Fifteen digits always stay below 2^53, so such a number is the same whether held as an
        // integer or as a double.
        row("15 digits", "{\"batch\":[{\"job_id\":\"a\",\"part_numbers\":[0,999999999999999]}]}", true);
        // Left to QJsonDocument, and read as it reads them.
        row("unicode escape", "{\"batch\":[{\"job_id\":\"a\\u00e9\\u0000b\"}]}", false);
        row("surrogate pair", "{\"batch\":[{\"job_id\":\"\\ud83d\\ude00\",\"part_etags\":{\"1\":\"\\ud83d\\ude00\"}}]}", false);
        row("lone surrogate", "{\"batch\":[{\"job_id\":\"\\ud83d\"}]}", false);
        row("UTF-8 text", "{\"batch\":[{\"job_id\":\"caf\xc3\xa9\"}]}", false);
        // It is the count of digits that decides. This value would still fit below 2^53, but other
        // numbers of 16 digits would not.
        row("16 digits", "{\"batch\":[{\"job_id\":\"a\",\"part_numbers\":[1234567890123456]}]}", false);
        // Twenty digits, more than a qint64 can hold.
        row("past 2^63", "{\"batch\":[{\"job_id\":\"a\",\"part_numbers\":[99999999999999999999]}]}", false);
        row("negative", "{\"batch\":[{\"job_id\":\"a\",\"part_numbers\":[-1,-0]}]}", false);
        row("fraction", "{\"batch\":[{\"job_id\":\"a\",\"part_numbers\":[1.5,2.0,0.4]}]}", false);
        // One number in another form is enough to hand over the whole body, the plain 100000
        // included.
        row("exponent", "{\"batch\":[{\"job_id\":\"a\",\"part_numbers\":[1e0,1E2,100000]}]}", false);
        row("leading zero", "{\"batch\":[{\"job_id\":\"a\",\"part_numbers\":[01]}]}", false);
        row("numbers of other kinds", "{\"batch\":[{\"job_id\":\"a\",\"part_numbers\":[\"1\",true,null,[1],{}]}]}", false);
        row("numbers not in an array", "{\"batch\":[{\"job_id\":\"a\",\"part_numbers\":1,\"sign_part_numbers\":null}]}", false);
        // A key repeated with an object or array for its value is left out: QJsonDocument leaks it.
        row("repeated job_id", "{\"batch\":[{\"job_id\":\"a\",\"job_id\":\"b\"}]}", false);
        row("repeated etag", "{\"batch\":[{\"job_id\":\"a\",\"part_etags\":{\"1\":\"x\",\"1\":\"y\"}}]}", false);
        row("etags of other kinds", "{\"batch\":[{\"job_id\":\"a\",\"part_etags\":{\"1\":1,\"2\":\"y\",\"3\":null},\"sign_part_etags\":[1]}]}", false);
        row("job_id no string", "{\"batch\":[{\"job_id\":12}]}", false);
        row("entries no object", "{\"batch\":[1,\"a\",null,[]]}", false);
        row("unknown member", "{\"batch\":[{\"job_id\":\"a\",\"extra\":{\"deep\":[1,{\"x\":[]}]}}]}", false);
        row("nested batch", "{\"batch\":[{\"job_id\":\"a\",\"part_etags\":{\"1\":{\"2\":\"3\"}}}]}", false);
        row("other top member", "{\"other\":1,\"batch\":[{\"job_id\":\"a\"}]}", false);
        // Not {"batch":[...]}: refused by both.
        row("batch no array", "{\"batch\":{\"job_id\":\"a\"}}", false);
        row("array on top", "[{\"batch\":[]}]", false);
        row("empty", "", false);
        // From here on the text is broken JSON. lean is false because read() passes on what it
        // can't take, and the refusal is then the general reader's.
        row("cut short", "{\"batch\":[{\"job_id\":\"a\",\"part_numbers\":[1", false);
        row("trailing comma", "{\"batch\":[{\"job_id\":\"a\"},]}", false);
        row("unquoted key", "{batch:[]}", false);
        row("text after", "{\"batch\":[]}x", false);
        // C++ turns this \t into a real tab, so the string holds a raw control character; in
        // "short escapes" the backslash itself reaches the JSON.
        row("control in string", "{\"batch\":[{\"job_id\":\"a\tb\"}]}", false);
        row("bad escape", "{\"batch\":[{\"job_id\":\"a\\x\"}]}", false);
    }

    void readsAsQJsonDocument()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, lean);
        // Two instances, so that the entries of one reading can't stand in for those of the other.
        OrvDoubleBatchInput read, general;
        const bool readOk = read.read(json);
        QCOMPARE(readOk, general.readGeneral(json));
        // Holds for refused bodies as well: they too must have ended in the general reader.
        QCOMPARE(!read.wasGeneral(), lean);
        // Has to come before the loop, which indexes both lists by the size of the first. Refused
        // bodies are compared too and must leave equally many entries.
        QCOMPARE(read.entries().size(), general.entries().size());
        for (size_t i = 0; i < read.entries().size(); ++i)
            QVERIFY2(read.entries()[i] == general.entries()[i], qPrintable(QStringLiteral("entry %1 differs").arg(i)));
    }

    // What the handlers are given, spelt out for the service's two shapes.
    void readsTheServicesShapes()
    {
        OrvDoubleBatchInput in;
        QVERIFY(in.read("{\"batch\":[{\"job_id\":\"0a\",\"part_numbers\":[2,10]},{\"job_id\":\"b\\\"c\",\"sign_part_etags\":{\"1\":\"\\\"e\\\"\"}}]}"));
        QCOMPARE(int(in.entries().size()), 2);
        const OrvDoubleBatchInput::Entry& first = in.entries()[0];
        QCOMPARE(first.jobId, QStringLiteral("0a"));
        // present tells a member that was not sent from one sent as an empty array.
        QVERIFY(first.parts.present && first.parts.isArray && !first.signParts.present);
        QCOMPARE(int(first.parts.values.size()), 2);
        QCOMPARE(first.parts.values[1].value, qint64(10));
        QCOMPARE(first.parts.values[1].text(), QStringLiteral("10"));
        const OrvDoubleBatchInput::Entry& second = in.entries()[1];
        QCOMPARE(second.jobId, QStringLiteral("b\"c"));
        QString etag;
        // value() reports by its result whether the part has an ETag and puts the string into
        // etag.
        QVERIFY(second.signEtags.value(1, etag));
        QCOMPARE(etag, QStringLiteral("\"e\""));
        QVERIFY(!second.signEtags.value(2, etag));
        QCOMPARE(second.signEtags.size, 1);
        // An ETag member that was not sent counts as empty.
        QCOMPARE(second.etags.size, 0);
    }

    // The S3 gateway's completion reads the ETags as an object: the same size and strings.
    // A part's ETag is the string under its number as QString::number writes it, nothing else.
    void etagOfAPart_data()
    {
        QTest::addColumn<QByteArray>("etags");
        QTest::addColumn<uint>("part");
        QTest::addColumn<QString>("found"); // null: none
        const QByteArray etags = "{\"1\":\"a\",\"10\":\"b\",\"02\":\"c\",\"3\":3,\"4294967295\":\"d\"}";
        QTest::newRow("one digit") << etags << 1u << QStringLiteral("a");
        QTest::newRow("two digits") << etags << 10u << QStringLiteral("b");
        // Part 2 is looked up as "2"; the "02" in the object is not taken for it.
        QTest::newRow("a leading zero is another key") << etags << 2u << QString();
        QTest::newRow("no string") << etags << 3u << QString();
        QTest::newRow("absent") << etags << 100u << QString();
        // 2^32 - 1, the largest 32-bit part number and, with ten digits, the longest key to be
        // compared.
        QTest::newRow("the largest") << etags << 4294967295u << QStringLiteral("d");
        QTest::newRow("zero") << QByteArray("{\"0\":\"z\"}") << 0u << QStringLiteral("z");
    }

    void etagOfAPart()
    {
        QFETCH(QByteArray, etags);
        QFETCH(uint, part);
        QFETCH(QString, found);
        OrvDoubleBatchInput in;
        QVERIFY(in.read("{\"batch\":[{\"job_id\":\"j\",\"part_etags\":" + etags + "}]}"));
        QString etag;
        // Tests for null and not for empty, because a null QString is the table's mark for no
        // ETag.
        QCOMPARE(in.entries()[0].etags.value(part, etag), !found.isNull());
        if (!found.isNull())
            QCOMPARE(etag, found);
    }

    void etagsAsTheGatewayReadsThem()
    {
        OrvDoubleBatchInput in;
        QVERIFY(in.read("{\"batch\":[{\"job_id\":\"a\",\"part_etags\":{\"1\":\"x\",\"not a string 0\":\"y\",\"3\":7,\"4\":null}}]}"));
        const QJsonObject object = in.entries()[0].etags.object();
        // All four members count, including the key that is no number and the values that are no
        // strings, although value() finds no ETag in the latter.
        QCOMPARE(object.size(), 4);
        QCOMPARE(object.value(QStringLiteral("1")).toString(), QStringLiteral("x"));
        QCOMPARE(object.value(QStringLiteral("not a string 0")).toString(), QStringLiteral("y"));
        QVERIFY(!object.value(QStringLiteral("3")).isString());
    }
};

QTEST_APPLESS_MAIN(TestDoubleBatchInput)
#include "tst_doublebatchinput.moc"
