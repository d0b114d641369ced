#pragma once

#include <QString>

class IOrvState;
class OrvButton;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

// The pieces every page-header state is built from: one row with a scaled left margin of 30,
// white 12-pixel texts, 15 x 15 icons and buttons.
namespace HeaderStateKit {

QHBoxLayout* rowLayout(IOrvState* state, int spacing);
QLabel* textLabel(QWidget* parent, const QString& objectName, bool bold);
QLabel* iconLabel(QWidget* parent);
// The SVG at its own scaled size.
void setIcon(QLabel* label, const QString& svgPath);
// The round play or pause button, drawn by the style sheet from its classes.
QPushButton* roundButton(QWidget* parent, const QString& objectName, const QString& cssClass);
// An underlined text with an icon on its left, as a link.
OrvButton* linkButton(QWidget* parent, const QString& objectName, const QString& iconPath);
// The row of a running or paused job: icon, bold line, bold percent, round button, spacer.
struct ProgressRow {
    QHBoxLayout* layout = nullptr;
    QLabel* icon = nullptr;
    QLabel* text = nullptr;
    QLabel* percent = nullptr;
    QPushButton* button = nullptr;
};
ProgressRow progressRow(IOrvState* state, const QString& buttonName, const QString& buttonCssClass);
// The 40 x 20 spacer that keeps the row's content on the left.
void addTrailingSpacer(QHBoxLayout* layout);

} // namespace HeaderStateKit
