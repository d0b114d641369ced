#pragma once

#include <QObject>

class QLocalServer;

// Where the widgets are, for the X desktop tests: a local socket (its path in
// ORV_XTEST_PROBE) that answers each connection with one JSON line listing every visible
// widget: its path of object and class names, text, state, the X window it is drawn in and
// its rectangle in that window. Only the test build of orvdesktop has it; it reads nothing
// from the socket but the request line and changes nothing in the program.
class WidgetProbe : public QObject
{
    Q_OBJECT
public:
    // Listens when the variable is set; false when it is set but the socket cannot be opened.
    static bool install();

private:
    explicit WidgetProbe(QObject* parent);
    void onConnection();

    QLocalServer* m_server = nullptr;
};
