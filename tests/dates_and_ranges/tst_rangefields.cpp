/*
 * Checks the size and date fields of a range and the box that pairs a lower and an upper field. A
 * size field shows a whole number with a unit but keeps the exact value it was given, until an
 * edit makes it read the shown number and unit back. A date field shows a day and cannot be
 * edited. The box keeps one of its two fields active and puts reversed bounds in order when asked
 * for its text.
 */
#include <QComboBox>
#include <QDateTime>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "gui/language/languagemanager.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvrangefield/orvrangebox.h"
#include "gui/orvwidgets/orvrangefield/orvrangefield.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "orvconstants.h"
#include "testtranslator.h"

using namespace gui_test;

namespace {

// The 64-bit type is needed before the shift: 2^40 does not fit in a 32-bit int.
const quint64 KB = quint64(1) << 10;
const quint64 MB = quint64(1) << 20;
const quint64 TB = quint64(1) << 40;

// The expected list entry, with its leading space. Unit 0 is translated at the time of the call,
// the others are symbols taken by index.
QString unitText(int unit)
{
    return QLatin1Char(' ')
           + (unit == 0 ? QCoreApplication::translate("OrvRangeField", "Byte(s)")
                        : digital_size_units::UNITS_SYMBOLS.value(unit));
}

// Looked up on every call, because init() and cleanup() replace the look objects between tests.
const LanguageManager* language()
{
    return OrvDeskCore::instance()->getLanguageManager();
}

// Sent directly, so the test needs no shown or active window.
void focusIn(QWidget* widget)
{
    QFocusEvent event(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class TestRangeFields : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_look.installStandardLookWithSkin(); }
    void cleanup() { m_look.clear(); }

    void sizeDisplay_data();
    void sizeDisplay();
    void validatorRefuses_data();
    void validatorRefuses();
    void typedNumberReadsBackPerUnit_data();
    void typedNumberReadsBackPerUnit();
    void textThatIsNoNumberReadsZero();
    void setValueEmitsNothing();
    void dateFieldsAreReadOnly();
    void activationIsExclusive();
    void displayTextSwapsReversedBounds();
    void unitKeptAcrossLanguageChange();

private:
    GuiTestLook m_look;
};

void TestRangeFields::sizeDisplay_data()
{
    QTest::addColumn<quint64>("bytes");
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("unit");
    QTest::newRow("0") << quint64(0) << "0" << 0;
    QTest::newRow("1023") << quint64(1023) << "1023" << 0;
    QTest::newRow("1024") << KB << "1" << 1;
    // 1536 bytes are 1.5 KB. The fraction is cut off, not rounded up to 2.
    QTest::newRow("1536 truncated") << quint64(1536) << "1" << 1;
    // One byte below 1 MB stays in KB as 1023, so the unit changes exactly at the power of two.
    QTest::newRow("1048575") << MB - 1 << "1023" << 1;
    QTest::newRow("2^20") << MB << "1" << 2;
    QTest::newRow("2^40") << TB << "1" << 4;
}

void TestRangeFields::sizeDisplay()
{
    QFETCH(quint64, bytes);
    QFETCH(QString, number);
    QFETCH(int, unit);
    OrvRangeField field;
    field.setType(OrvRangeField::Size);
    QCOMPARE(field.unitList()->count(), 5);
    field.setValue(bytes);
    QCOMPARE(field.lineEdit()->text(), number);
    QCOMPARE(field.unitList()->currentIndex(), unit);
    QCOMPARE(field.unitList()->currentText(), unitText(unit));
    // The value is the original byte count, even where the shown number has lost its fraction.
    QCOMPARE(field.value(), bytes);
    QCOMPARE(field.displayText(), language()->sizeToString(bytes, true));
}

void TestRangeFields::validatorRefuses_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("five digits") << "10000" << "1000";
    QTest::newRow("minus sign") << "-1" << "1";
    QTest::newRow("letter") << "12a" << "12";
}

void TestRangeFields::validatorRefuses()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    OrvRangeField field;
    field.setType(OrvRangeField::Size);
    // Characters are typed one by one, so a refused key is dropped and the others remain: the
    // fifth digit of 10000 never gets in.
    QTest::keyClicks(field.lineEdit(), typed);
    QCOMPARE(field.lineEdit()->text(), shown);
}

// Qt Test calls data functions before init(), so look objects cannot be used here. unitText()
// needs none.
void TestRangeFields::typedNumberReadsBackPerUnit_data()
{
    QTest::addColumn<int>("unit");
    for (int unit = 0; unit <= 4; ++unit)
        QTest::newRow(qPrintable(unitText(unit).trimmed())) << unit;
}

void TestRangeFields::typedNumberReadsBackPerUnit()
{
    QFETCH(int, unit);
    OrvRangeField field;
    field.setType(OrvRangeField::Size);
    field.unitList()->setCurrentIndex(unit);
    QTest::keyClicks(field.lineEdit(), QStringLiteral("9999"));
    QTest::keyClick(field.lineEdit(), Qt::Key_Return);
    // Each unit is 2^10 times the one before, so unit 2 gives 9999 shifted by 20 bits. The largest
    // case, a shift of 40, still fits in 64 bits.
    QCOMPARE(field.value(), quint64(9999) << (10 * unit));
}

void TestRangeFields::textThatIsNoNumberReadsZero()
{
    OrvRangeField field;
    field.setType(OrvRangeField::Size);
    field.setValue(5 * KB);
    field.lineEdit()->clear();
    // With the text gone, the change of unit must lead to 0 and not to the old 5 KB.
    field.unitList()->setCurrentIndex(2);
    QCOMPARE(field.value(), quint64(0));
}

void TestRangeFields::setValueEmitsNothing()
{
    OrvRangeField field;
    field.setType(OrvRangeField::Size);
    QSignalSpy units(field.unitList(), QOverload<int>::of(&QComboBox::currentIndexChanged));
    QSignalSpy edits(field.lineEdit(), &QLineEdit::textChanged);
    QSignalSpy activated(&field, &OrvRangeField::fieldActivated);
    // This moves the unit from bytes to KB and fills the text, so both inner widgets would
    // normally signal a change.
    field.setValue(1536);
    QCOMPARE(units.count() + edits.count() + activated.count(), 0);
    // Read back from "1 KB" it would be 1024.
    QCOMPARE(field.value(), quint64(1536));
}

void TestRangeFields::dateFieldsAreReadOnly()
{
    OrvRangeField field;
    // Set to Size first, so that the switch to Date has an existing unit list to remove.
    field.setType(OrvRangeField::Size);
    field.setType(OrvRangeField::Date);
    QVERIFY(!field.unitList());
    const QDate day(2021, 3, 3);
    const quint64 seconds = quint64(QDateTime(day, QTime(12, 0), Qt::LocalTime).toSecsSinceEpoch());
    field.setValue(seconds);
    const QString shown = language()->dateToString(day);
    QCOMPARE(field.lineEdit()->text(), shown);
    QVERIFY(field.lineEdit()->isReadOnly());
    QTest::keyClicks(field.lineEdit(), QStringLiteral("123"));
    QTest::keyClick(field.lineEdit(), Qt::Key_Return);
    QCOMPARE(field.lineEdit()->text(), shown);
    // Return must not read the date text back: that would lose the time of day, noon here.
    QCOMPARE(field.value(), seconds);
    QCOMPARE(field.displayText(), shown);
}

void TestRangeFields::activationIsExclusive()
{
    OrvRangeBox box;
    box.setType(OrvRangeField::Size);
    QSignalSpy minActivated(box.m_minField, &OrvRangeField::fieldActivated);
    QSignalSpy maxActivated(box.m_maxField, &OrvRangeField::fieldActivated);

    box.m_minField->setActive(true);
    QVERIFY(box.m_minField->isActive() && !box.m_maxField->isActive());
    // Activation by focus must have the same effect as setActive(): the other field is switched
    // off.
    focusIn(box.m_maxField->lineEdit());
    QVERIFY(box.m_maxField->isActive() && !box.m_minField->isActive());
    box.m_minField->setActive(true);
    QVERIFY(box.m_minField->isActive() && !box.m_maxField->isActive());
    // The lower field was activated twice and the upper once. Being deactivated sends no signal.
    QCOMPARE(minActivated.count(), 2);
    QCOMPARE(maxActivated.count(), 1);
}

void TestRangeFields::displayTextSwapsReversedBounds()
{
    OrvRangeBox box;
    box.setType(OrvRangeField::Size);
    box.m_minField->setValue(5 * MB);
    box.m_maxField->setValue(KB);
    const QString expected = QStringLiteral("(%1 - %2)")
                                 .arg(language()->sizeToString(KB, true), language()->sizeToString(5 * MB, true));
    // Asking for the text also swaps the values in the fields, so this call has to come before the
    // checks below.
    QCOMPARE(box.getDisplayText(), expected);
    QCOMPARE(box.m_minField->value(), KB);
    QCOMPARE(box.m_minField->lineEdit()->text(), QStringLiteral("1"));
    QCOMPARE(box.m_minField->unitList()->currentIndex(), 1);
    QCOMPARE(box.m_maxField->value(), 5 * MB);
    QCOMPARE(box.m_maxField->lineEdit()->text(), QStringLiteral("5"));
    QCOMPARE(box.m_maxField->unitList()->currentIndex(), 2);
}

void TestRangeFields::unitKeptAcrossLanguageChange()
{
    OrvRangeField field;
    field.setType(OrvRangeField::Size);
    field.setValue(KB);
    TestTranslator catalogue;
    catalogue.add("OrvRangeField", "Byte(s)", QStringLiteral("Octet(s)"));
    QVERIFY(QCoreApplication::installTranslator(&catalogue));
    // The list is updated through events after the translator is installed, hence the polling.
    QTRY_COMPARE(field.unitList()->itemText(0), QStringLiteral(" Octet(s)"));
    // If refilling the list reset the unit to bytes, the "1" would read back as 1 instead of 1024.
    QCOMPARE(field.unitList()->currentIndex(), 1);
    QCOMPARE(field.lineEdit()->text(), QStringLiteral("1"));
    // The next edit reads the number in the unit it is shown in.
    QTest::keyClick(field.lineEdit(), Qt::Key_Return);
    QCOMPARE(field.value(), KB);
    // Taken out so that the tests that follow see the untranslated unit name again.
    QCoreApplication::removeTranslator(&catalogue);
}

ORV_GUI_TEST_MAIN(TestRangeFields)
#include "tst_rangefields.moc"
