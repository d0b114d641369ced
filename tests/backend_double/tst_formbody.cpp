/*
 * Feeds raw request bodies to OrvFormBody and compares what comes out with the exact pairs, items
 * or refusal text expected. parse() comes first in each test; its pairs are then read by name,
 * split into items by batch(), or handed to OrvDoubleRequestCheck::problem(). Rows with expected
 * results cover escapes, repeated keys and batch keys, while two loops move a fault or a cut
 * escape through bodies of many lengths. Refusal texts are compared word for word, so a change of
 * wording or of a reported offset fails here.
 */
#include "orvformbody.h"

#include "orvdoublerequestcheck.h"

#include <QtTest>

#include <httplib.h>

using Pairs = QVector<QPair<QString, QString>>;
// The alias stands in for a type whose comma the macro would take as the end of its argument.
Q_DECLARE_METATYPE(Pairs)

// The double reads every REST form with OrvFormBody: pairs as the body gives them, every escape
// decoded, and the same refusal (with the same reason) for a body the real back end refuses.
class TestFormBody : public QObject
{
    Q_OBJECT

private slots:
    void readsAsSent_data()
    {
        QTest::addColumn<QByteArray>("body");
        // Empty for a refused body, and compared all the same: a refusal must leave no half-read
        // pairs behind.
        QTest::addColumn<Pairs>("pairs");
        QTest::addColumn<QString>("error"); // empty: accepted

        QString longRun(300, QLatin1Char('a'));
        // An empty body is a form without pairs, not a form with one empty pair; the empty pairs
        // in "a=1&&b=2" and "a=1&" are refused further down.
        QTest::newRow("empty") << QByteArray() << Pairs{} << QString();
        QTest::newRow("plain pairs") << QByteArray("a=1&b=&c_d.e~f-g=x") << Pairs{{"a", "1"}, {"b", ""}, {"c_d.e~f-g", "x"}} << QString();
        // The body is split before it is decoded: %26 and %3D become '&' and '=' inside the value
        // without ending it. Hex digits in lower case (%7b) are as good as those in upper case.
        QTest::newRow("escaped key and value")
            << QByteArray("batch%5B0%5D%5Bjob_id%5D=%3Ahome%3A%2Fa%20b%26c%3D&x=%7b%22k%22%7d")
            << Pairs{{"batch[0][job_id]", ":home:/a b&c="}, {"x", "{\"k\"}"}} << QString();
        // The length 3 given to fromLatin1() keeps the text after the NUL, where it would
        // otherwise stop. The four-byte character lies outside the basic plane and takes two
        // QChars.
        QTest::newRow("non-ASCII and a NUL")
            << QByteArray("n=%C3%A9%E6%97%A5%F0%9F%98%80&z=a%00b")
            << Pairs{{"n", QString::fromUtf8("\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80")}, {"z", QString::fromLatin1("a\0b", 3)}} << QString();
        QTest::newRow("long value") << QByteArray("v=") + longRun.toLatin1() << Pairs{{"v", longRun}} << QString();
        // Offsets count bytes of the body as sent, from 0: in "a=b+c" the '+' is byte 3.
        QTest::newRow("plus for a space") << QByteArray("a=b+c") << Pairs{} << QStringLiteral("'+' in form body at offset 3 (a space must travel as %20)");
        QTest::newRow("raw bracket") << QByteArray("a[0]=1") << Pairs{} << QStringLiteral("unencoded character 0x5b in form body at offset 1");
        // A broken escape is reported at its percent sign, not at the digit that is missing or
        // wrong.
        QTest::newRow("broken escape") << QByteArray("a=%4") << Pairs{} << QStringLiteral("broken percent escape at offset 2");
        QTest::newRow("escape of no hex") << QByteArray("a=%zz&b=1") << Pairs{} << QStringLiteral("broken percent escape at offset 2");
        QTest::newRow("pair without '='") << QByteArray("a=1&b") << Pairs{} << QStringLiteral("form pair without key or '=': \"b\"");
        QTest::newRow("empty key") << QByteArray("=1") << Pairs{} << QStringLiteral("form pair without key or '=': \"=1\"");
        QTest::newRow("empty pair") << QByteArray("a=1&&b=2") << Pairs{} << QStringLiteral("form pair without key or '=': \"\"");
        QTest::newRow("trailing '&'") << QByteArray("a=1&") << Pairs{} << QStringLiteral("form pair without key or '=': \"\"");
        // The search for '=' has to stop at the '&', or "a&b" would pass as a key with value 1.
        QTest::newRow("'=' only in the next pair") << QByteArray("a&b=1") << Pairs{} << QStringLiteral("form pair without key or '=': \"a\"");
        // 0xFF occurs nowhere in UTF-8. The message quotes the pair still escaped, since it has no
        // valid decoded text to show.
        QTest::newRow("value not UTF-8") << QByteArray("a=%FF%FEx") << Pairs{} << QStringLiteral("form pair is not UTF-8 once decoded: \"a=%FF%FEx\"");
        // 0xC3 opens a two-byte sequence that the end of the key cuts short.
        QTest::newRow("key not UTF-8") << QByteArray("%C3=1") << Pairs{} << QStringLiteral("form pair is not UTF-8 once decoded: \"%C3=1\"");
        QTest::newRow("key sent twice") << QByteArray("a=1&b=2&a=3") << Pairs{} << QStringLiteral("form key sent twice: a");
        // Keys are compared once decoded: %61 is 'a'.
        QTest::newRow("escaped and plain key the same") << QByteArray("a=1&%61=2") << Pairs{} << QStringLiteral("form key sent twice: a");
        // The earliest second sending names the key, whichever key came first.
        QTest::newRow("two keys twice") << QByteArray("b=1&a=1&a=2&b=2") << Pairs{} << QStringLiteral("form key sent twice: a");

        // Past the size of a walked form the keys are indexed: the same answers.
        QByteArray large;
        Pairs largePairs;
        for (int i = 0; i < 40; ++i) {
            large += (i ? "&" : "") + QByteArray("k") + QByteArray::number(i) + "=%C3%A9" + QByteArray::number(i);
            largePairs.append({QStringLiteral("k%1").arg(i), QString::fromUtf8("\xc3\xa9") + QString::number(i)});
        }
        QTest::newRow("large form") << large << largePairs << QString();
        // k3 stands before k7 in the body, but k7 is the first to come a second time, so it is the
        // one named.
        QTest::newRow("large form, key sent twice") << large + "&k7=x&k3=y" << Pairs{} << QStringLiteral("form key sent twice: k7");
        // The repeated key sits at position 0, which an index must not mistake for "not there".
        QTest::newRow("large form, first key again at the end") << large + "&k0=x" << Pairs{} << QStringLiteral("form key sent twice: k0");

        // Batch keys are decoded once and shared by the forms read after: the same pairs and the
        // same refusals the second time round.
        QByteArray batch;
        Pairs batchPairs;
        for (int i = 0; i < 20; ++i) {
            // For i = 3 this adds batch%5B3%5D%5Bf%5D=3, which decodes to batch[3][f] with the
            // value 3.
            batch += (i ? "&" : "") + QByteArray("batch%5B") + QByteArray::number(i) + "%5D%5Bf%5D=" + QByteArray::number(i);
            batchPairs.append({QStringLiteral("batch[%1][f]").arg(i), QString::number(i)});
        }
        QTest::newRow("batch form") << batch << batchPairs << QString();
        // Each row gets a form object of its own, so anything remembered from the row before lives
        // outside it. The order of these rows matters for that reason; run alone, a row does not
        // meet what the others left.
        QTest::newRow("batch form again") << batch << batchPairs << QString();
        QTest::newRow("batch form again, a key sent twice") << batch + "&batch%5B3%5D%5Bf%5D=y" << Pairs{} << QStringLiteral("form key sent twice: batch[3][f]");
        // The bytes differ from those of the key sent earlier (%5b against %5B), but both decode
        // to batch[3][f], so this is still a repeat.
        QTest::newRow("batch key escaped two ways") << batch + "&batch%5b3%5d%5bf%5d=y" << Pairs{} << QStringLiteral("form key sent twice: batch[3][f]");
        QTest::newRow("batch key with a bad value") << batch + "&batch%5B20%5D%5Bf%5D=%FF" << Pairs{}
                                                   << QStringLiteral("form pair is not UTF-8 once decoded: \"batch%5B20%5D%5Bf%5D=%FF\"");
        // Keys near the batch shape but not in it are read as any other key, in a batch form
        // or after one of its keys.
        QTest::newRow("batch keys, then another key")
            << batch + "&size=3" << batchPairs + Pairs{{"size", "3"}} << QString();
        // The other key in between must not make the reader forget the batch keys that came before
        // it.
        QTest::newRow("batch keys, then the same key again after another")
            << batch + "&size=3&batch%5B0%5D%5Bf%5D=x" << Pairs{} << QStringLiteral("form key sent twice: batch[0][f]");
        // parse() compares keys as text, so 0 and 00 differ here; batch() reads them as numbers
        // and takes both for item 0.
        QTest::newRow("leading zero and a lone zero are two keys")
            << QByteArray("batch%5B0%5D%5Bf%5D=1&batch%5B00%5D%5Bf%5D=2") << Pairs{{"batch[0][f]", "1"}, {"batch[00][f]", "2"}} << QString();
        // The second position is the start of the first, so a match on the leading digits alone
        // would confuse the two.
        QTest::newRow("a long position") << QByteArray("batch%5B123456%5D%5Bf%5D=1&batch%5B1234%5D%5Bf%5D=2")
                                         << Pairs{{"batch[123456][f]", "1"}, {"batch[1234][f]", "2"}} << QString();
        QTest::newRow("no field") << QByteArray("batch%5B1%5D%5B%5D=1") << Pairs{{"batch[1][]", "1"}} << QString();
        QTest::newRow("a third bracket") << QByteArray("batch%5B1%5D%5Bf%5D%5B2%5D=1&batch%5B1%5D%5Bf%5D=2")
                                         << Pairs{{"batch[1][f][2]", "1"}, {"batch[1][f]", "2"}} << QString();
        // %66 is 'f', so a key whose field name is itself escaped must be recognised as the plain
        // one.
        QTest::newRow("escaped field letter") << QByteArray("batch%5B1%5D%5B%66%5D=1&batch%5B1%5D%5Bf%5D=2") << Pairs{}
                                              << QStringLiteral("form key sent twice: batch[1][f]");
        QByteArray manyFields;
        Pairs manyFieldPairs;
        // One item with 40 different fields, where the forms above have many items with a single
        // field.
        for (int i = 0; i < 40; ++i) {
            manyFields += (i ? "&" : "") + QByteArray("batch%5B0%5D%5Bfield") + QByteArray::number(i) + "%5D=" + QByteArray::number(i);
            manyFieldPairs.append({QStringLiteral("batch[0][field%1]").arg(i), QString::number(i)});
        }
        // The fields of the items in other orders than the form before, and names that share a
        // known field's start.
        QTest::newRow("item fields in one order")
            << QByteArray("batch%5B0%5D%5Bf%5D=1&batch%5B0%5D%5Bg%5D=2&batch%5B1%5D%5Bf%5D=3&batch%5B1%5D%5Bg%5D=4")
            << Pairs{{"batch[0][f]", "1"}, {"batch[0][g]", "2"}, {"batch[1][f]", "3"}, {"batch[1][g]", "4"}} << QString();
        // Item 0 sends g before f and item 1 sends f before g, so a guess that fields follow the
        // previous order goes wrong; the second g of item 1 must still be caught.
        QTest::newRow("item fields in the other order")
            << QByteArray("batch%5B0%5D%5Bg%5D=1&batch%5B0%5D%5Bf%5D=2&batch%5B1%5D%5Bf%5D=3&batch%5B1%5D%5Bg%5D=4&batch%5B1%5D%5Bg%5D=5")
            << Pairs{} << QStringLiteral("form key sent twice: batch[1][g]");
        // ff and g_ are new names although they begin with f and g; the last f is the real repeat.
        QTest::newRow("names longer and shorter than a known one")
            << QByteArray("batch%5B0%5D%5Bf%5D=1&batch%5B0%5D%5Bff%5D=2&batch%5B0%5D%5Bg%5D=3&batch%5B0%5D%5Bg_%5D=4&batch%5B0%5D%5Bf%5D=5")
            << Pairs{} << QStringLiteral("form key sent twice: batch[0][f]");
        QTest::newRow("a known name then a bad byte")
            << QByteArray("batch%5B0%5D%5Bf%5D=1&batch%5B0%5D%5BfG%5D=2&batch%5B0%5D%5Bf%2D%5D=3&batch%5B0%5D%5Bg%5D=4")
            << Pairs{{"batch[0][f]", "1"}, {"batch[0][fG]", "2"}, {"batch[0][f-]", "3"}, {"batch[0][g]", "4"}} << QString();
        QTest::newRow("more fields than are kept") << manyFields << manyFieldPairs << QString();
        // field39 is the last of the 40 names, and its repeat has to be found like that of an
        // early one.
        QTest::newRow("more fields than are kept, the last twice")
            << manyFields + "&batch%5B0%5D%5Bfield39%5D=x" << Pairs{} << QStringLiteral("form key sent twice: batch[0][field39]");
    }

    void readsAsSent()
    {
        QFETCH(QByteArray, body);
        QFETCH(Pairs, pairs);
        QFETCH(QString, error);
        OrvFormBody form;
        QString why;
        // why starts out empty and is compared after an accepted body too, so parse() must not
        // leave a text there when it succeeds.
        QCOMPARE(form.parse(body, why), error.isEmpty());
        QCOMPARE(why, error);
        QCOMPARE(form.pairs(), pairs);
        // Goes over the expected pairs, so it does nothing for a refused body.
        for (const auto& pair : pairs) {
            QVERIFY(form.has(pair.first));
            QCOMPARE(form.value(pair.first), pair.second);
        }
        QVERIFY(!form.has(QStringLiteral("absent")));
        // A missing key reads as an empty value, just like "b=" does; has() is what tells them
        // apart.
        QCOMPARE(form.value(QStringLiteral("absent")), QString());
    }

    // A batch form split into its items: fields in body order, positions 0..n-1 or a refusal.
    void batchItems_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("items"); // each item as "field=value,field=value"
        QTest::addColumn<QString>("error");

        QTest::newRow("two items") << QByteArray("batch%5B0%5D%5Ba%5D=1&batch%5B0%5D%5Bb%5D=2&batch%5B1%5D%5Ba%5D=3")
                                   << QStringList{"a=1,b=2", "a=3"} << QString();
        // Items come back by position, whatever their order in the body, while the fields within
        // an item keep the body's order: item 0 is b, then a.
        QTest::newRow("positions out of order") << QByteArray("batch%5B1%5D%5Ba%5D=3&batch%5B0%5D%5Bb%5D=2&batch%5B0%5D%5Ba%5D=1")
                                                << QStringList{"b=2,a=1", "a=3"} << QString();
        // From one item to the next a value is the same, a beginning of the former ("1" after
        // "12"), empty, or equal only once decoded (%31 is "1"). Each must be read afresh and not
        // taken over from its neighbour.
        QTest::newRow("values repeated, shortened, emptied and escaped")
            << QByteArray("batch%5B0%5D%5Ba%5D=12&batch%5B0%5D%5Bb%5D=12&batch%5B1%5D%5Ba%5D=12&batch%5B1%5D%5Bb%5D=1"
                          "&batch%5B2%5D%5Ba%5D=&batch%5B2%5D%5Bb%5D=%31&batch%5B3%5D%5Ba%5D=&batch%5B3%5D%5Bb%5D=1")
            << QStringList{"a=12,b=12", "a=12,b=1", "a=,b=1", "a=,b=1"} << QString();
        QTest::newRow("items interleaved") << QByteArray("batch%5B0%5D%5Ba%5D=1&batch%5B1%5D%5Ba%5D=2&batch%5B0%5D%5Bb%5D=3")
                                           << QStringList{"a=1,b=3", "a=2"} << QString();
        QTest::newRow("items interleaved with a gap") << QByteArray("batch%5B0%5D%5Ba%5D=1&batch%5B2%5D%5Ba%5D=2&batch%5B0%5D%5Bb%5D=3")
                                                      << QStringList{} << QStringLiteral("batch positions are not 0..n-1 (missing 1)");
        // parse() lets both keys through, as their texts differ. batch() then puts them in the
        // same item, where the later value replaces the earlier in its place: a is 1, then 2, and
        // b follows.
        QTest::newRow("a leading zero names the same item") << QByteArray("batch%5B0%5D%5Ba%5D=1&batch%5B00%5D%5Ba%5D=2&batch%5B00%5D%5Bb%5D=3")
                                                            << QStringList{"a=2,b=3"} << QString();
        QTest::newRow("empty form") << QByteArray() << QStringList{} << QString();
        QTest::newRow("a gap") << QByteArray("batch%5B0%5D%5Ba%5D=1&batch%5B2%5D%5Ba%5D=2") << QStringList{}
                               << QStringLiteral("batch positions are not 0..n-1 (missing 1)");
        // Two pairs can fill positions 0 and 1 at most, so 7 cannot be right; the message names
        // the lowest position missing, not the one that is too high.
        QTest::newRow("a position past the pairs") << QByteArray("batch%5B0%5D%5Ba%5D=1&batch%5B7%5D%5Ba%5D=2") << QStringList{}
                                                   << QStringLiteral("batch positions are not 0..n-1 (missing 1)");
        QTest::newRow("no item 0") << QByteArray("batch%5B1%5D%5Ba%5D=1") << QStringList{}
                                   << QStringLiteral("batch positions are not 0..n-1 (missing 0)");
        // The positions 0 and 5 leave a gap as well, but the foreign key is the fault reported.
        QTest::newRow("a key of another form") << QByteArray("batch%5B0%5D%5Ba%5D=1&size=3&batch%5B5%5D%5Ba%5D=2") << QStringList{}
                                               << QStringLiteral("unexpected form key size");
        // parse() accepts capitals in a field name, as the row with fG shows; the refusal comes
        // from batch().
        QTest::newRow("a field with a capital") << QByteArray("batch%5B0%5D%5BA%5D=1") << QStringList{}
                                                << QStringLiteral("unexpected form key batch[0][A]");
    }

    void batchItems()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, items);
        QFETCH(QString, error);
        OrvFormBody form;
        QString why;
        // The bodies of this table are all well-formed, so a refusal expected by a row has to come
        // from batch() below.
        QVERIFY(form.parse(body, why));
        const QVector<OrvFormBody::Item> read = form.batch(why);
        QCOMPARE(why, error);
        QStringList shown;
        for (const OrvFormBody::Item& item : read) {
            QStringList fields;
            // Reads each field by index and again by name; both ways must agree.
            for (int at = 0; at < item.size(); ++at) {
                fields.append(item.fieldAt(at) + QLatin1Char('=') + item.valueAt(at));
                QVERIFY(item.contains(item.fieldAt(at)));
                QCOMPARE(item.value(item.fieldAt(at)), item.valueAt(at));
            }
            QVERIFY(!item.contains(QStringLiteral("absent")));
            QCOMPARE(item.value(QStringLiteral("absent")), QString());
            shown.append(fields.join(QLatin1Char(',')));
        }
        // A refused form must give no items, not those read before the fault.
        QCOMPARE(shown, items);
    }

    // A fault is named at its offset wherever it falls in the body, in a block of bytes read at
    // once or in the last few.
    void faultAtEveryOffset_data()
    {
        QTest::addColumn<QByteArray>("fault");
        QTest::addColumn<QString>("error"); // %1: the offset
        // arg() fills the lowest-numbered marker, here %1, and one call leaves the %20 in the text
        // as it stands.
        QTest::newRow("plus") << QByteArray("+") << QStringLiteral("'+' in form body at offset %1 (a space must travel as %20)");
        QTest::newRow("raw bracket") << QByteArray("[") << QStringLiteral("unencoded character 0x5b in form body at offset %1");
        QTest::newRow("byte past ASCII") << QByteArray("\xe9") << QStringLiteral("unencoded character 0xe9 in form body at offset %1");
        // Built from a count because a literal holding just a NUL would give an empty array.
        QTest::newRow("NUL") << QByteArray(1, '\0') << QStringLiteral("unencoded character 0x00 in form body at offset %1");
        QTest::newRow("escape without hex") << QByteArray("%g1") << QStringLiteral("broken percent escape at offset %1");
        QTest::newRow("escape with one hex") << QByteArray("%4-") << QStringLiteral("broken percent escape at offset %1");
        // The first percent sign is followed by another and not by a hex digit, so the fault is
        // there, although %41 alone would be a good escape.
        QTest::newRow("escape of an escape") << QByteArray("%%41") << QStringLiteral("broken percent escape at offset %1");
    }

    void faultAtEveryOffset()
    {
        QFETCH(QByteArray, fault);
        QFETCH(QString, error);
        // 68 bytes that hold the characters allowed unescaped and escapes in both cases, with a
        // plain run of 40 in the middle.
        const QByteArray good = "k=aZ09-._~%41%7e&l=" + QByteArray(40, 'b') + "&m=%2f%2F";
        // Runs up to and including the size, so the last round appends the fault after the final
        // byte.
        for (int at = 0; at <= good.size(); ++at) {
            const QByteArray body = good.left(at) + fault + good.mid(at);
            OrvFormBody form;
            QString why;
            // A fault inside an escape is that escape's.
            int shown = at;
            // The first escape, %41, starts at byte 10. A fault put in at 11 or 12 splits it, so
            // byte 10 is reported; one put in at 13 follows the whole escape and keeps its own
            // offset.
            if (at > 0 && good.at(at - 1) == '%')
                shown = at - 1;
            else if (at > 1 && good.at(at - 2) == '%')
                shown = at - 2;
            QVERIFY2(!form.parse(body, why), body.constData());
            QCOMPARE(why, shown == at ? error.arg(at) : QStringLiteral("broken percent escape at offset %1").arg(shown));
        }
        OrvFormBody form;
        QString why;
        // The body without a fault must be accepted, otherwise the refusals above would prove
        // nothing.
        QVERIFY(form.parse(good, why));
        QCOMPARE(form.value(QStringLiteral("m")), QStringLiteral("//"));
    }

    // An escape cut short by the end of the body, whatever the body's length (the last bytes are
    // read one by one, the others in blocks).
    void escapeAtTheEnd()
    {
        for (int length = 0; length < 70; ++length) {
            const QByteArray head = "k=" + QByteArray(length, 'a');
            for (const QByteArray& tail : {QByteArray("%"), QByteArray("%4"), QByteArray("%41")}) {
                OrvFormBody form;
                QString why;
                const bool whole = tail.size() == 3;
                QVERIFY2(form.parse(head + tail, why) == whole, (head + tail).constData());
                // head ends where the tail begins, so its size is the offset of the percent sign:
                // 2 for a run of length 0, 71 for 69.
                QCOMPARE(why, whole ? QString() : QStringLiteral("broken percent escape at offset %1").arg(head.size()));
                if (whole)
                    QCOMPARE(form.value(QStringLiteral("k")), QString::fromLatin1(head.mid(2) + 'A'));
            }
        }
    }

    // Item names are checked in a batch form as in any other, whichever way its keys were read.
    void namesChecked_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("problem");
        // Ends with item 1 holding just its md5, so that a row can append a field to that item
        // without repeating a key.
        const QByteArray items = "batch%5B0%5D%5Bmd5%5D=a&batch%5B0%5D%5Babs_file_name%5D=%3Ahome%3A%2Fa&batch%5B1%5D%5Bmd5%5D=b";
        QTest::newRow("good batch") << items << QString();
        QTest::newRow("dot-dot in a batch name") << items + "&batch%5B1%5D%5Babs_file_name%5D=%2Fa%2F..%2Fb"
                                                 << QStringLiteral("batch[1][abs_file_name] has a \"..\" segment: /a/../b");
        QTest::newRow("empty part of a directory") << items + "&batch%5B1%5D%5Bdirectory%5D=a%2F%2Fb"
                                                   << QStringLiteral("batch[1][directory] has an empty path part: a//b");
        // The value is 'a' and a NUL once decoded; the message shows the NUL as %00, where other
        // messages show the decoded characters.
        QTest::newRow("NUL in a parent folder") << items + "&batch%5B1%5D%5Bparent_directory%5D=a%00"
                                                << QStringLiteral("batch[1][parent_directory] holds a NUL: a%00");
        QTest::newRow("abs_item_name") << items + "&batch%5B1%5D%5Babs_item_name%5D=.."
                                       << QStringLiteral("batch[1][abs_item_name] has a \"..\" segment: ..");
        // The field name has to match as a whole: with extra text at its end or, in the next row,
        // at its start, ".." passes.
        QTest::newRow("a field that only starts like a name") << items + "&batch%5B1%5D%5Babs_file_name_x%5D=.." << QString();
        QTest::newRow("a field that only ends like a name") << items + "&batch%5B1%5D%5Bxdirectory%5D=.." << QString();
        // The key is quoted as it was sent, with its leading zero, not rebuilt from the number 1.
        QTest::newRow("leading zero, bad name") << items + "&batch%5B01%5D%5Babs_file_name%5D=.."
                                                << QStringLiteral("batch[01][abs_file_name] has a \"..\" segment: ..");
        QByteArray many;
        // Adds items 2 to 31. Their md5 is "..", which must pass because md5 is not a field that
        // holds a name.
        for (int i = 0; i < 30; ++i)
            many += QByteArray("&batch%5B") + QByteArray::number(i + 2) + "%5D%5Bmd5%5D=..&batch%5B" + QByteArray::number(i + 2)
                + "%5D%5Babs_file_name%5D=%3Ahome%3A%2F" + QByteArray::number(i);
        QTest::newRow("good names in many items") << items + many << QString();
        // Positions 32 to 39 are left out, and still the bad name is what gets reported: this
        // check does not ask for positions without gaps.
        QTest::newRow("a bad name after many items") << items + many + "&batch%5B40%5D%5Babs_file_name%5D=a%2F%2F"
                                                     << QStringLiteral("batch[40][abs_file_name] has an empty path part: a//");
        QTest::newRow("plain key, bad name") << QByteArray("abs_file_name=a%2F..") << QStringLiteral("abs_file_name has a \"..\" segment: a/..");
        QTest::newRow("other brackets, bad name") << QByteArray("x%5Babs_file_name%5D=..")
                                                  << QStringLiteral("x[abs_file_name] has a \"..\" segment: ..");
    }

    void namesChecked()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, problem);
        OrvFormBody form;
        QString why;
        QVERIFY2(form.parse(body, why), qPrintable(why));
        // A request without headers, so that a problem found can come from the form alone.
        const httplib::Request request;
        QCOMPARE(OrvDoubleRequestCheck::problem(request, form), problem);
    }

    // A form read again forgets the first one, small or large.
    void readAgain()
    {
        QByteArray large;
        for (int i = 0; i < 20; ++i)
            large += (i ? "&" : "") + QByteArray("k") + QByteArray::number(i) + "=1";
        // One object is used for all the reads below; the other tests take a new one for each
        // body.
        OrvFormBody form;
        QString why;
        QVERIFY(form.parse(large, why));
        QVERIFY(form.has(QStringLiteral("k19")));
        QVERIFY(form.parse("k19=2", why));
        QCOMPARE(form.value(QStringLiteral("k19")), QStringLiteral("2"));
        QVERIFY(!form.has(QStringLiteral("k0")));
        QVERIFY(form.parse(large, why));
        // k19 comes twice, so this read is refused. k0 must then be gone, both from the good read
        // before and from the part of this body that precedes the fault.
        QVERIFY(!form.parse(large + "&k19=3", why));
        QVERIFY(!form.has(QStringLiteral("k0")));
    }
};

// Runs without an application object, so the tests here cannot count on an event loop. The moc
// include after it is needed because the Q_OBJECT class is declared in a source file.
QTEST_APPLESS_MAIN(TestFormBody)
#include "tst_formbody.moc"
