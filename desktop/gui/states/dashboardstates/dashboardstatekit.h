#pragma once

#include <QString>

class OrvButton;
class QWidget;

// Pieces several dashboard cards build alike.
namespace DashboardStateKit {
// A small button, the icon left of its text, 30 px high (scaled).
OrvButton* smallButton(QWidget* parent, const QString& iconPath);
} // namespace DashboardStateKit
