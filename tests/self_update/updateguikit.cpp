#include "updateguikit.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "gui/orvwidgets/orvbuttonwidget.h"

void clickInNextModal(const char* buttonName)
{
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, buttonName] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto* button = modal->findChild<OrvButtonWidget*>(buttonName)) {
            poll->stop();
            poll->deleteLater();
            QTest::mouseClick(button, Qt::LeftButton);
        }
    });
    poll->start();
}
