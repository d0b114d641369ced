#include "gui/settings/folderchooser.h"

#include <QFileDialog>

QString chooseFolderWithDialog(QWidget* parent, const QString& caption, const QString& startFolder)
{
    return QFileDialog::getExistingDirectory(parent, caption, startFolder,
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}
