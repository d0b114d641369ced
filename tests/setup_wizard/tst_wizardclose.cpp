#include <QtTest>

#include "gui/orvdeskcore.h"
#include "gui/wizards/wizardinitial.h"
#include "guitestapp.h"
#include "wizardstubs.h"

// The core's close runs for real here: nothing is installed in it that the teardown would free.
class TestWizardClose : public QObject
{
    Q_OBJECT
private slots:
    void closingOnASetupPageQuits();
};

void TestWizardClose::closingOnASetupPageQuits()
{
    WizardInitial wizard;
    wizard.setView(new StubView({121, 122, 123, 124, 125}));
    wizard.showPage(125);
    QVERIFY(wizard.close());
    QVERIFY(!OrvDeskCore::instance()->isClosing());

    wizard.showPage(123);
    QVERIFY(wizard.close());
    QVERIFY(!wizard.isVisible());
    QVERIFY(OrvDeskCore::instance()->isClosing());
}

ORV_GUI_TEST_MAIN(TestWizardClose)
#include "tst_wizardclose.moc"
