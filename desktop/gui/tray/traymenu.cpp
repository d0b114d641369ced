#include "gui/tray/traymenu.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

#include "gui/orvdeskcore.h"
#include "gui/wizards/traypopupposition.h"

TrayMenu::TrayMenu(QWidget* parent) : QMenu(parent)
{
    m_exitAction = addAction(QString());
    connect(m_exitAction, &QAction::triggered, OrvDeskCore::instance(), &OrvDeskCore::closeApp);
    retranslate();
}

void TrayMenu::popupAt(const QPoint& pos)
{
    adjustSize();
    QScreen* screen = QGuiApplication::primaryScreen();
    const int edge = screen ? getTaskbarEdge(screen->geometry(), screen->availableGeometry()) : TaskbarEdge::Bottom;
    QPoint topLeft = pos;
    switch (edge) {
    case TaskbarEdge::Top:
        topLeft.setX(pos.x() - width());
        break;
    case TaskbarEdge::Right:
        topLeft = QPoint(pos.x() - width(), pos.y() - height());
        break;
    default: // bottom and left bars
        topLeft.setY(pos.y() - height());
        break;
    }
    move(topLeft);
    show();
}

void TrayMenu::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QMenu::changeEvent(event);
}

void TrayMenu::retranslate()
{
    m_exitAction->setText(tr("Exit Orvane Backup"));
}
