/*
 * Pairs a read-only path field with a button that opens a folder chooser. The chooser is a
 * replaceable function that gets the parent, the dialog title and the current path and returns the
 * chosen folder. The field itself holds the path, so there is no second copy to keep in step.
 */
#include "gui/orvwidgets/lineedits/orvbrowsefolder.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"

namespace {
// Default chooser; ShowDirsOnly keeps files out of the dialog. A cancelled dialog returns an empty
// string.
QString systemFolderChooser(QWidget* parent, const QString& caption, const QString& startFolder)
{
    return QFileDialog::getExistingDirectory(parent, caption, startFolder, QFileDialog::ShowDirsOnly);
}
} // namespace

OrvBrowseFolder::OrvBrowseFolder(QWidget* parent)
    : QWidget(parent)
    , m_chooser(systemFolderChooser)
{
    setObjectName(QStringLiteral("OrvBrowseFolderClass"));
    resize(387, 30);
    m_hlContent = new QHBoxLayout(this);
    m_hlContent->setObjectName(QStringLiteral("m_hlContent"));
    m_hlContent->setContentsMargins(0, 0, 0, 0);
    m_lePath = new QLineEdit(this);
    m_lePath->setObjectName(QStringLiteral("m_lePath"));
    m_lePath->setReadOnly(true);
    m_lePath->setFixedHeight(30);
    m_btnSelectPath = new QPushButton(QStringLiteral("..."), this);
    m_btnSelectPath->setObjectName(QStringLiteral("m_btnSelectPath"));
    m_btnSelectPath->setFixedSize(35, 30);
    m_hlContent->addWidget(m_lePath);
    m_hlContent->addWidget(m_btnSelectPath);

    m_dialogTitle = tr("Select a Folder");
    const QFont font = GuiUtils::createFont(11, false, false);
    m_lePath->setFont(font);
    m_btnSelectPath->setFont(font);
    applyColorScheme();
    if (UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleHeight(m_lePath);
        scale->scaleSize(m_btnSelectPath);
        scale->scaleSpacing(m_hlContent);
    }
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &OrvBrowseFolder::applyColorScheme);
    connect(m_btnSelectPath, &QPushButton::clicked, this, &OrvBrowseFolder::onBtnSelectPathClicked);
}

void OrvBrowseFolder::setPath(const QString& path)
{
    // On Windows C:/Data becomes C:\Data, and path() returns that native form, not the one passed
    // in.
    m_lePath->setText(QDir::toNativeSeparators(path));
}

QString OrvBrowseFolder::path() const
{
    return m_lePath->text();
}

void OrvBrowseFolder::setFolderChooser(FolderChooser chooser)
{
    // An empty function brings back the system dialog, so m_chooser can be called without a check.
    m_chooser = chooser ? std::move(chooser) : FolderChooser(systemFolderChooser);
}

void OrvBrowseFolder::onBtnSelectPathClicked()
{
    GuiUtils::logUsageEvent(m_trackingName, QStringLiteral("Select location (...) button clicked"));
    const QString chosen = m_chooser(this, m_dialogTitle, m_lePath->text());
    // An empty result stands for a cancelled choice and leaves the path as it was.
    if (!chosen.isEmpty())
        setPath(chosen);
}

void OrvBrowseFolder::applyColorScheme()
{
    GuiUtils::setCssClass(m_lePath, QStringLiteral("orv_line_edit orv_text orv_border"));
    GuiUtils::setCssClass(m_btnSelectPath, QStringLiteral("unaccented_btn"));
}

void OrvBrowseFolder::changeEvent(QEvent* event)
{
    // tr() gives a plain string that does not follow a new translator, so the title is fetched
    // again here.
    if (event->type() == QEvent::LanguageChange)
        m_dialogTitle = tr("Select a Folder");
    else
        QWidget::changeEvent(event);
}
