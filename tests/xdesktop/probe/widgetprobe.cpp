#include "widgetprobe.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>
#include <QWindow>

#include "gui/filebrowser/browsefoldersdelegate.h"
#include "gui/models/fileitemrole.h"
#include "records/comboboxitem.h"
#include "gui/orvwidgets/combobox/orvcombobox.h"

namespace {

constexpr int kMaxItems = 100;

QJsonArray rectArray(const QRect& r)
{
    return QJsonArray{r.x(), r.y(), r.width(), r.height()};
}

QString textOf(const QWidget* widget)
{
    if (const auto* combo = qobject_cast<const OrvComboBox*>(widget))
        return combo->currentText();
    if (widget->isWindow() && !widget->windowTitle().isEmpty())
        return widget->windowTitle();
    const QVariant text = widget->property("text");
    return text.type() == QVariant::String ? text.toString() : QString();
}

QString rowText(const QModelIndex& index)
{
    for (int role : {int(Qt::DisplayRole), int(FileItemRole::NameRole), int(ComboBoxItem::TextRole)}) {
        const QString text = index.data(role).toString();
        if (!text.isEmpty())
            return text;
    }
    return QString();
}

// The rows of a list or tree (top level) that show in its viewport, in window coordinates:
// each its rectangle, its text and, in a folder tree, its check box.
QJsonArray visibleRows(const QAbstractItemView* view)
{
    QJsonArray rows;
    const QAbstractItemModel* model = view->model();
    if (!model)
        return rows;
    const QWidget* viewport = view->viewport();
    const auto* folders = qobject_cast<const BrowseFoldersDelegate*>(view->itemDelegate());
    const int count = qMin(model->rowCount(view->rootIndex()), kMaxItems);
    for (int row = 0; row < count; ++row) {
        const QModelIndex index = model->index(row, 0, view->rootIndex());
        const QRect item = view->visualRect(index);
        const QRect shown = item & viewport->rect();
        QJsonObject entry{{QStringLiteral("text"), rowText(index)}};
        if (!shown.isEmpty()) {
            entry.insert(QStringLiteral("rect"),
                         rectArray(QRect(viewport->mapTo(view->window(), shown.topLeft()), shown.size())));
            if (folders) {
                const QRect box = folders->checkBoxRect(item);
                entry.insert(QStringLiteral("check"),
                             rectArray(QRect(viewport->mapTo(view->window(), box.topLeft()), box.size())));
            }
        }
        rows.append(entry);
    }
    return rows;
}

// The X window that shows now: Qt may make a window anew (a tool-tip window is, when shown), and
// the widget's own id then still names the first one.
WId windowId(QWidget* window)
{
    return window->windowHandle() ? window->windowHandle()->winId() : window->effectiveWinId();
}

void addWidget(QWidget* widget, QJsonArray path, QJsonArray& out)
{
    path.append(QJsonArray{widget->objectName(), QString::fromLatin1(widget->metaObject()->className())});
    QWidget* window = widget->window();
    QJsonObject entry{
        {QStringLiteral("path"), path},
        {QStringLiteral("text"), textOf(widget)},
        {QStringLiteral("enabled"), widget->isEnabled()},
        {QStringLiteral("win"), QString::number(quint64(windowId(window)))},
        {QStringLiteral("rect"), rectArray(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()))}};
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        entry.insert(QStringLiteral("checked"), button->isChecked());
    // A widget faded by an opacity effect: how much of it a person sees now.
    if (const auto* fade = qobject_cast<const QGraphicsOpacityEffect*>(widget->graphicsEffect()))
        entry.insert(QStringLiteral("opacity"), fade->isEnabled() ? fade->opacity() : 1.0);
    if (widget->isWindow()) {
        entry.insert(QStringLiteral("active"), widget->isActiveWindow());
        // Where the program believes the window is, beside where X has it.
        entry.insert(QStringLiteral("geometry"), rectArray(widget->geometry()));
    }
    if (const auto* view = qobject_cast<const QAbstractItemView*>(widget))
        entry.insert(QStringLiteral("rows"), visibleRows(view));
    out.append(entry);
    for (QObject* child : widget->children()) {
        auto* childWidget = qobject_cast<QWidget*>(child);
        // Windows owned by a widget (its pop-ups) are listed from the top.
        if (childWidget && !childWidget->isWindow() && childWidget->isVisible())
            addWidget(childWidget, path, out);
    }
}

// The chain of owners of a window (a pop-up's button, a dialog's parent window), outermost first.
QJsonArray ownersOf(QWidget* window)
{
    QList<QWidget*> owners;
    for (QWidget* w = window->parentWidget(); w; w = w->parentWidget())
        owners.prepend(w);
    QJsonArray path;
    for (QWidget* w : owners)
        path.append(QJsonArray{w->objectName(), QString::fromLatin1(w->metaObject()->className())});
    return path;
}

} // namespace

WidgetProbe::WidgetProbe(QObject* parent) : QObject(parent), m_server(new QLocalServer(this))
{
    connect(m_server, &QLocalServer::newConnection, this, &WidgetProbe::onConnection);
}

bool WidgetProbe::install()
{
    const QString path = qEnvironmentVariable("ORV_XTEST_PROBE");
    if (path.isEmpty())
        return true;
    auto* probe = new WidgetProbe(qApp);
    probe->m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(path);
    return probe->m_server->listen(path);
}

void WidgetProbe::onConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        QJsonArray widgets;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                addWidget(window, ownersOf(window), widgets);
        }
        socket->write(QJsonDocument(widgets).toJson(QJsonDocument::Compact));
        socket->write("\n");
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        socket->disconnectFromServer();
    }
}
