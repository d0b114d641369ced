/*
 * Builds the rows, labels and buttons that the page-header states assemble in their constructors.
 * Each widget is created as a child of the state passed in, and rowLayout installs itself as that
 * state's layout. Sizes go through the UI scale, while colours are left to the CSS classes set
 * later. progressRow combines the smaller helpers for the running and paused headers.
 */
#include "gui/states/headerstates/headerstatekit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/skin/uiscale.h"
#include "gui/states/iorvstate.h"

namespace HeaderStateKit {

// Call it once per state: a QWidget holds one layout, and Qt refuses to install a second.
QHBoxLayout* rowLayout(IOrvState* state, int spacing)
{
    // A QWidget subclass does not paint its style sheet background without this attribute, so the
    // coloured strip would be missing.
    state->setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QHBoxLayout(state);
    layout->setObjectName(QStringLiteral("m_hlLayout"));
    layout->setContentsMargins(30, 0, 0, 0);
    layout->setSpacing(spacing);
    // Without a scale object the margin stays at the plain 30 and the spacing at the value passed
    // in.
    if (UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleMargins(layout);
        if (spacing != 0)
            scale->scaleSpacing(layout);
    }
    return layout;
}

QLabel* textLabel(QWidget* parent, const QString& objectName, bool bold)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setFont(GuiUtils::createFont(12, bold, false));
    return label;
}

QLabel* iconLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("m_lblStateIcon"));
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The size is fixed before a picture is set, so the row keeps its place for the icon even
    // while the label is blank.
    label->setFixedSize(GuiUtils::scaled(15), GuiUtils::scaled(15));
    return label;
}

void setIcon(QLabel* label, const QString& svgPath)
{
    // QSize(-1, -1) is an invalid QSize, meaning that no particular size is requested.
    label->setPixmap(GuiUtils::svgToPixmap(svgPath, QSize(-1, -1)));
}

QPushButton* roundButton(QWidget* parent, const QString& objectName, const QString& cssClass)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setFixedSize(GuiUtils::scaled(15), GuiUtils::scaled(15));
    button->setCursor(Qt::PointingHandCursor);
    GuiUtils::setCssClass(button, cssClass);
    return button;
}

OrvButton* linkButton(QWidget* parent, const QString& objectName, const QString& iconPath)
{
    auto* button = new OrvButton(parent);
    button->setObjectName(objectName);
    button->setFixedHeight(GuiUtils::scaled(25));
    button->setIcon(OrvButton::IconLeft, iconPath);
    button->setFont(12, false, true);
    button->setRightMargin(0);
    button->setLeftMargin(0);
    button->setIconSpacing(GuiUtils::scaled(5));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The returned struct only carries pointers; the caller copies them into its own members and
// deletes the objects in its destructor.
ProgressRow progressRow(IOrvState* state, const QString& buttonName, const QString& buttonCssClass)
{
    ProgressRow row;
    row.layout = rowLayout(state, 10);
    row.icon = iconLabel(state);
    row.text = textLabel(state, QStringLiteral("m_lblText"), true);
    row.percent = textLabel(state, QStringLiteral("m_lblPercent"), true);
    row.button = roundButton(state, buttonName, buttonCssClass);
    row.layout->addWidget(row.icon);
    row.layout->addWidget(row.text);
    row.layout->addWidget(row.percent);
    row.layout->addWidget(row.button);
    // Items are laid out in the order they are added, so the spacer has to come last.
    addTrailingSpacer(row.layout);
    return row;
}

void addTrailingSpacer(QHBoxLayout* layout)
{
    // The layout takes ownership of the spacer, which is why no state keeps a pointer to it.
    layout->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

} // namespace HeaderStateKit
