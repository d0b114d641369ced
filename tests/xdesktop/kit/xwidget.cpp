/*
 * Turns one entry of the probe's JSON into an XWidget and finds widgets by pattern. fromProbe
 * leaves rectangles relative to the X window, and placeAt then shifts them by that window's
 * origin. Matching reads only the path and text, so it works before or after placing.
 */
#include "xwidget.h"

#include <QJsonArray>
#include <QStringList>

namespace {

QRect rectFrom(const QJsonArray& a)
{
    // An absent key arrives as an empty array and so gives a null rectangle.
    return a.size() == 4 ? QRect(a.at(0).toInt(), a.at(1).toInt(), a.at(2).toInt(), a.at(3).toInt()) : QRect();
}

bool stepMatches(const QPair<QString, QString>& element, const QString& step)
{
    return step == QLatin1String("*") || (!step.isEmpty() && (element.first == step || element.second == step));
}

} // namespace

QString XWidget::pathText() const
{
    QStringList steps;
    // A named widget gives "name:Class", an unnamed one its class alone; matches() does not take
    // the joined form as a step.
    for (const auto& element : path)
        steps.append(element.first.isEmpty() ? element.second : element.first + QLatin1Char(':') + element.second);
    return steps.join(QLatin1Char('/'));
}

bool XWidget::matches(const QString& pattern) const
{
    QStringList steps = pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (steps.isEmpty() || path.isEmpty())
        return false;
    QString last = steps.takeLast();
    const int eq = last.indexOf(QLatin1Char('='));
    if (eq >= 0) {
        if (text != last.mid(eq + 1))
            return false;
        last = last.left(eq);
    }
    // Nothing before the '=' leaves the text alone to decide: "=General" fits any widget with that
    // text.
    if (!last.isEmpty() && !stepMatches(path.last(), last))
        return false;
    // The earlier steps in order among the owners.
    int at = 0;
    for (const QString& step : steps) {
        // The search stops short of the path's last element, so the widget never counts as its own
        // owner. For path A/B/C, pattern "B/A/C" fails: B is found at 1, and at 2 no owner is left
        // for A.
        while (at < path.size() - 1 && !stepMatches(path.at(at), step))
            ++at;
        if (at >= path.size() - 1)
            return false;
        ++at;
    }
    return true;
}

int XWidget::rowWithText(const QString& rowText) const
{
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).text == rowText)
            return i;
    }
    return -1;
}

XWidget XWidget::fromProbe(const QJsonObject& entry)
{
    XWidget w;
    for (const QJsonValue& element : entry.value(QStringLiteral("path")).toArray()) {
        const QJsonArray pair = element.toArray();
        w.path.append(qMakePair(pair.at(0).toString(), pair.at(1).toString()));
    }
    w.text = entry.value(QStringLiteral("text")).toString();
    w.enabled = entry.value(QStringLiteral("enabled")).toBool();
    w.checked = entry.value(QStringLiteral("checked")).toBool();
    // The probe sends this only for widgets with an opacity effect, hence the default.
    w.opacity = entry.value(QStringLiteral("opacity")).toDouble(1.0);
    w.active = entry.value(QStringLiteral("active")).toBool();
    // Sent as decimal text; a missing or unreadable id becomes 0, which isValid() rejects.
    w.window = entry.value(QStringLiteral("win")).toString().toULongLong();
    w.rect = rectFrom(entry.value(QStringLiteral("rect")).toArray());
    w.programGeometry = rectFrom(entry.value(QStringLiteral("geometry")).toArray());
    for (const QJsonValue& value : entry.value(QStringLiteral("rows")).toArray()) {
        const QJsonObject row = value.toObject();
        w.rows.append(Row{rectFrom(row.value(QStringLiteral("rect")).toArray()), row.value(QStringLiteral("text")).toString(),
                          rectFrom(row.value(QStringLiteral("check")).toArray())});
    }
    return w;
}

// Call it once per widget, as each call shifts again. programGeometry stays as the program
// reported it.
void XWidget::placeAt(const QPoint& windowOrigin)
{
    rect.translate(windowOrigin);
    for (Row& row : rows) {
        if (!row.rect.isNull())
            row.rect.translate(windowOrigin);
        if (!row.check.isNull())
            row.check.translate(windowOrigin);
    }
}
