/*
 * Drives the camera upload prompt through its widgets and checks its first state, the codes exec()
 * gives back and the events it tracks. Each test builds its own DlgAutoImport on the look that
 * init() sets up and cleanup() clears. Tests that run the dialog modally hand their clicks to
 * whenModal() before exec(), which blocks until a button ends it. The tracking tests install a
 * manager and attach a recorder before the dialog is made.
 */
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "dialogdriver.h"
#include "gui/dialogs/autoimport/dlgautoimport.h"
#include "gui/orvwidgets/orvbutton.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "tracking/trackingmanager.h"
#include "trackingrecorder.h"

using namespace gui_test;

class TestDlgAutoImport : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_look.installStandardLook(); }
    void cleanup() { m_look.clear(); }

    void defaults();
    void results_data();
    void results();
    void togglesAreTrackedInOrder();
    void neverLeavesTheDialogOpen();

private:
    GuiTestLook m_look;
};

void TestDlgAutoImport::defaults()
{
    DlgAutoImport dialog;
    QCOMPARE(dialog.titleText(), QStringLiteral("Orvane Camera Upload"));
    QCOMPARE(dialog.trackingName(), QStringLiteral("DlgAutoImport"));
    QVERIFY(namedChild<QCheckBox>(dialog, "m_chbImportPhotos")->isChecked());
    QVERIFY(namedChild<QCheckBox>(dialog, "m_chbImportVideos")->isChecked());
    QCOMPARE(namedChild<QWidget>(dialog, "DlgAutoImportContentClass")->size(), QSize(560, 420));
    auto* picture = namedChild<QLabel>(dialog, "m_lblHeaderPicture");
    QCOMPARE(picture->size(), QSize(480, 200));
    QVERIFY(!picture->pixmap(Qt::ReturnByValue).isNull());
    auto* start = namedChild<OrvButton>(dialog, "m_btnStartImport");
    QCOMPARE(start->text(), QStringLiteral("Start Import"));
    QCOMPARE(start->property("class").toString(), QStringLiteral("accented_btn"));
    QCOMPARE(start->iconPosition(), int(OrvButton::IconLeft));
    QVERIFY(!start->normalIcon().isNull());
    QVERIFY(!namedChild<OrvButton>(dialog, "m_btnCancel")->normalIcon().isNull());
    QCOMPARE(namedChild<OrvButton>(dialog, "m_btnNever")->text(), QStringLiteral("Never for this device"));
}

void TestDlgAutoImport::results_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("uncheckBoth");
    QTest::addColumn<int>("result");
    // The column is declared as int, so the enumerators are cast to store exactly that type.
    QTest::newRow("Start Import") << "m_btnStartImport" << false << int(QDialog::Accepted);
    // Starting with nothing checked is still an accepted answer; the dialog does not block it.
    QTest::newRow("Start Import, nothing checked") << "m_btnStartImport" << true << int(QDialog::Accepted);
    QTest::newRow("Cancel") << "m_btnCancel" << false << int(QDialog::Rejected);
    QTest::newRow("close button") << "m_btnClose" << false << int(QDialog::Rejected);
}

void TestDlgAutoImport::results()
{
    QFETCH(QString, how);
    QFETCH(bool, uncheckBoth);
    QFETCH(int, result);
    DlgAutoImport dialog;
    whenModal(&dialog, [&] {
        // Both boxes start checked, so one click each clears them; this is confirmed before the
        // start button ends the dialog.
        if (uncheckBoth) {
            QTest::mouseClick(namedChild<QCheckBox>(dialog, "m_chbImportPhotos"), Qt::LeftButton);
            QTest::mouseClick(namedChild<QCheckBox>(dialog, "m_chbImportVideos"), Qt::LeftButton);
            QVERIFY(!namedChild<QCheckBox>(dialog, "m_chbImportPhotos")->isChecked());
            QVERIFY(!namedChild<QCheckBox>(dialog, "m_chbImportVideos")->isChecked());
        }
        // The byte array made by toLatin1() lives until this statement ends, so its pointer stays
        // valid during the search.
        QTest::mouseClick(namedChild<QPushButton>(dialog, how.toLatin1().constData()), Qt::LeftButton);
    });
    QCOMPARE(dialog.exec(), result);
}

void TestDlgAutoImport::togglesAreTrackedInOrder()
{
    TrackingRecorder recorder(m_look.install(new TrackingManager));
    DlgAutoImport dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* photos = namedChild<QCheckBox>(dialog, "m_chbImportPhotos");
    auto* videos = namedChild<QCheckBox>(dialog, "m_chbImportVideos");
    QTest::mouseClick(photos, Qt::LeftButton);
    QTest::mouseClick(photos, Qt::LeftButton);
    QTest::mouseClick(videos, Qt::LeftButton);
    QStringList actions;
    for (const TrackedEvent& event : recorder.events()) {
        // Events of other categories would upset the exact comparison below.
        if (event.category != QLatin1String("DlgAutoImportContent"))
            continue;
        QCOMPARE(event.level, 5);
        QVERIFY(event.label.isEmpty());
        actions << event.action;
    }
    // The photos box goes from checked to unchecked and back, the videos box is cleared once:
    // three clicks, three events, each naming the state after the click.
    QCOMPARE(actions, QStringList({QStringLiteral("Import photos unchecked"), QStringLiteral("Import photos checked"),
                                   QStringLiteral("Import videos unchecked")}));
}

// A click on m_btnNever is tracked but does not end the dialog; Cancel has to do that, hence the
// Rejected result.
void TestDlgAutoImport::neverLeavesTheDialogOpen()
{
    TrackingRecorder recorder(m_look.install(new TrackingManager));
    DlgAutoImport dialog;
    bool stillOpen = false;
    whenModal(&dialog, [&] {
        auto* never = namedChild<QPushButton>(dialog, "m_btnNever");
        QTest::mouseClick(never, Qt::LeftButton);
        QTest::mouseClick(never, Qt::LeftButton);
        // Taken while exec() is still running; once it has returned the dialog is hidden in any
        // case.
        stillOpen = dialog.isVisible();
        QTest::mouseClick(namedChild<QPushButton>(dialog, "m_btnCancel"), Qt::LeftButton);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(stillOpen);
    QCOMPARE(recorder.find(QStringLiteral("DlgAutoImportContent"), QStringLiteral("Never button clicked")).size(), 2);
}

ORV_GUI_TEST_MAIN(TestDlgAutoImport)
#include "tst_dlgautoimport.moc"
