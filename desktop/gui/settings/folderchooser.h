#pragma once

#include <functional>

#include <QString>

class QWidget;

// How a settings page asks for a folder: the system's folder dialog unless a test puts its own
// answer in place.
using FolderChooser = std::function<QString(QWidget* parent, const QString& caption, const QString& startFolder)>;

// The system dialog: folders only, links not followed to their targets; empty when cancelled.
QString chooseFolderWithDialog(QWidget* parent, const QString& caption, const QString& startFolder);
