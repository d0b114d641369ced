/*
 * Pins down how OrvVersionManager parses and compares dotted versions and when it reports an
 * update. The tests also cover its warnings, so the wording of those messages is part of what is
 * checked.
 */
#include <QtTest>

#include "version/orvversionmanager.h"

class TestVersionManager : public QObject
{
    Q_OBJECT
    static inline int s_messages = 0;
    // Static, since a Qt message handler is a plain function pointer.
    static void countMessages(QtMsgType, const QMessageLogContext&, const QString&) { ++s_messages; }
private slots:
    void compare_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("expected");
        QTest::newRow("same") << "1.0.1.31" << "1.0.1.31" << 0;
        QTest::newRow("newer minor segment") << "1.0.2" << "1.0.1.31" << 1;
        // The result is the difference of the first unequal segments, here 29 - 31 = -2, so
        // callers should test its sign.
        QTest::newRow("older build") << "1.0.1.29" << "1.0.1.31" << -2;
        QTest::newRow("trailing zero is newer") << "1.0" << "1.0.0" << -1;
        QTest::newRow("ill-formed stops") << "1.2.x.4" << "1.2" << 0;
        QTest::newRow("empty is older") << "" << "1" << -1;
        QTest::newRow("empty parts dropped") << "1..2" << "1.2" << 0;
        // The true difference, 4294967294, does not fit an int and is clamped.
        QTest::newRow("no overflow") << "2147483647" << "-2147483647" << INT_MAX;
    }
    void compare()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, expected);
        QCOMPARE(OrvVersionManager::compare(a, b), expected);
    }

    void warnings()
    {
        // Must come before the call; the test also fails if the announced message never arrives.
        QTest::ignoreMessage(QtWarningMsg, "Ill-formed version 1.2.x.4");
        QCOMPARE(OrvVersionManager::fromString("1.2.x.4"), (QVector<int>{1, 2}));
        QTest::ignoreMessage(QtWarningMsg, "Trying to convert empty string to QVector<SegType>");
        QVERIFY(OrvVersionManager::fromString(QString()).isEmpty());
    }

    void hasAppUpdate()
    {
        QCOMPARE(OrvVersionManager::s_appVersion, QStringLiteral("1.0.1.31"));
        QVERIFY(OrvVersionManager::hasAppUpdate("1.0.1.32"));
        QVERIFY(!OrvVersionManager::hasAppUpdate("1.0.1.31"));
        QVERIFY(!OrvVersionManager::hasAppUpdate("1.0.0.99"));
        // Rejected before any comparison, so no empty-string warning either.
        s_messages = 0;
        // The old handler is put back before the first check, since a failing QVERIFY returns at
        // once and would leave the counter installed.
        const QtMessageHandler previous = qInstallMessageHandler(countMessages);
        const bool update = OrvVersionManager::hasAppUpdate(QString());
        qInstallMessageHandler(previous);
        QVERIFY(!update);
        QCOMPARE(s_messages, 0);
    }
};

QTEST_APPLESS_MAIN(TestVersionManager)
#include "tst_versionmanager.moc"
