#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// Files of a test's folder tree: written with their folders, read back whole.
namespace file_tree {

// Empty when the file cannot be read.
QByteArray readFile(const QString& path);
// Makes the folders on the way; true when every byte was written.
bool writeFile(const QString& path, const QByteArray& content);
// Every file below the folder (hidden ones too) by its path relative to it, with its bytes.
QMap<QString, QByteArray> filesBelow(const QString& folder);

} // namespace file_tree
