#pragma once

// The main() of an X desktop test: the private home first (HOME, XDG folders, the IPC name),
// then a plain application (the test itself draws nothing; the programs it starts do, on
// their own X server), then the QtTest run. Use ORV_XDESKTOP_TEST_MAIN(TestClass) in place of
// QTEST_MAIN.

#include <QCoreApplication>
#include <QtTest>

#include "privatehome.h"

#define ORV_XDESKTOP_TEST_MAIN(TestClass)                                                                              \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        PrivateHome home;                                                                                              \
        QCoreApplication app(argc, argv);                                                                              \
        TestClass tests;                                                                                               \
        return QTest::qExec(&tests, argc, argv);                                                                       \
    }
