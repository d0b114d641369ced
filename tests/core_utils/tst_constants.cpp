/*
 * Pins the values of shared constants that other code indexes by number or joins to paths, so a
 * shifted table entry or a lost slash shows up here. Each slot stands alone and needs no
 * application object.
 */
#include <QtTest>

#include "orvconstants.h"

class TestConstants : public QObject
{
    Q_OBJECT
private slots:
    void unitSymbols()
    {
        // The symbols run from 1 to 4; a key on either side of that, such as 0 or 5, gives an
        // empty string.
        QCOMPARE(digital_size_units::UNITS_SYMBOLS.value(0), QString());
        QCOMPARE(digital_size_units::UNITS_SYMBOLS.value(1), QStringLiteral("KB"));
        QCOMPARE(digital_size_units::UNITS_SYMBOLS.value(4), QStringLiteral("TB"));
        QCOMPARE(digital_size_units::UNITS_SYMBOLS.value(5), QString());
    }

    void logFoldersAppendToAPath()
    {
        // The constants are appended to a base folder without a separator, so the leading slash
        // has to be part of them.
        QVERIFY(ORVDESKTOP_LOGS_LOCATION_PATH.startsWith(QLatin1Char('/')));
        QVERIFY(ORVSERVICE_LOGS_LOCATION_PATH.startsWith(QLatin1Char('/')));
        QCOMPARE(QStringLiteral("/data") + ORVSERVICE_LOGS_LOCATION_PATH,
                 QStringLiteral("/data/Orvane Backup/logs/orvservice"));
    }

    void ipcErrorTables()
    {
        // With 18 entries the last index is 17, and that one is the catch-all text.
        QCOMPARE(ipc::SERVER_ERRORS.size(), 18);
        QCOMPARE(ipc::SERVER_ERRORS.at(14), QStringLiteral("Socket address not availalbe"));
        QCOMPARE(ipc::SERVER_ERRORS.at(17), QStringLiteral("Unknown error"));
        QCOMPARE(ipc::CLIENT_ERRORS.size(), 14);
        QCOMPARE(ipc::CLIENT_ERRORS.at(1), QStringLiteral("Protocol error"));
        QCOMPARE(ipc::CLIENT_ERRORS.at(13), QStringLiteral("Unknown error"));
    }
};

QTEST_APPLESS_MAIN(TestConstants)
#include "tst_constants.moc"
