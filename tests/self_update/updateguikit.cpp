/*
 * Answers dialogs that block the test in exec(): a 20 ms timer, started before the dialog opens,
 * fires inside its event loop, acts on the first match and deletes itself.
 */
#include "updateguikit.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include "gui/orvwidgets/orvbuttonwidget.h"

void clickInNextModal(const char* buttonName)
{
    auto* poll = new QTimer;
    poll->setInterval(20);
    // Just the pointer is captured, so the name must outlive the wait, as a literal does.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, buttonName] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto* button = modal->findChild<OrvButtonWidget*>(buttonName)) {
            // Stopped before the click, which may open another modal.
            poll->stop();
            poll->deleteLater();
            QTest::mouseClick(button, Qt::LeftButton);
        }
    });
    poll->start();
}

void answerNextErrorBox(int result)
{
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, result] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !box->inherits("DlgGeneralError"))
            return;
        poll->stop();
        poll->deleteLater();
        box->done(result);
    });
    poll->start();
}
