#pragma once

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QRect>
#include <QString>

// One widget of the desktop program as its probe listed it, placed on the root window: the
// probe gives the X window it is drawn in and its rectangle in there, the window's place
// comes from the X server.
struct XWidget {
    // Object name and class of each widget from the outermost owner down to this one.
    QList<QPair<QString, QString>> path;
    QString text;
    bool enabled = false;
    bool checked = false;
    // Of a widget faded by an opacity effect, from 0 (not seen) to 1; 1 for every other.
    double opacity = 1.0;
    // Windows only: it is the application's active window.
    bool active = false;
    // Windows only: the geometry the program gives the window (X has the one in rect).
    QRect programGeometry;
    quint64 window = 0;
    // In the window, then on the root window once placed.
    QRect rect;
    // An item view's rows from the first: where each shows (a null rectangle for a row out of
    // view), its text and, in a folder tree, its check box.
    struct Row {
        QRect rect;
        QString text;
        QRect check;
    };
    QList<Row> rows;
    // The first row with that text; -1 when none.
    int rowWithText(const QString& rowText) const;

    bool isValid() const { return window != 0; }
    QPoint center() const { return rect.center(); }
    QString className() const { return path.isEmpty() ? QString() : path.last().second; }
    QString name() const { return path.isEmpty() ? QString() : path.last().first; }
    // "a/b/c" written with object names and class names of the path.
    QString pathText() const;

    // A pattern is a list of steps split by '/': each step is an object name or a class name
    // that the path holds in that order, with anything between; the last step may end with
    // "=text" for the widget's own text ("m_wSubNavBar/OrvNavBtn=General"); "*" is any widget.
    // The path's last widget must match the last step.
    bool matches(const QString& pattern) const;

    static XWidget fromProbe(const QJsonObject& entry);
    // Rectangles moved from the window onto the root window.
    void placeAt(const QPoint& windowOrigin);
};
