#pragma once

#include <QFontMetrics>
#include <QPointer>

#include <functional>

#include "device/orvvolumeinfo.h"
#include "gui/filebrowser/filesplitterviewbase.h"

class OrvDropWidget;
class QMenu;

// The backup page's browser: a drop area over the selected files, a "Refresh" menu on the
// folder content and, while a search is limited to a folder, the row that says where it runs
// with a "Search everywhere..." link.
class BackupSplitterView : public FileSplitterViewBase
{
    Q_OBJECT
public:
    using VolumeSource = std::function<OrvVolumeInfoList()>;

    explicit BackupSplitterView(QWidget* parent = nullptr);
    ~BackupSplitterView() override;

    // Once the models are set.
    void initViews();
    void retranslate();
    void setSearchPath(const QString& path);
    QString searchPath() const { return m_searchPath; }
    void showSearchStatus(const QString& text) override;
    void showDropWidget();
    void hideDropWidget();
    void setDropHighlighted(bool hover);
    // The drop target the page watches.
    QWidget* selectedFilesViewport() const;
    // The mounted volumes; DeviceInfo::getMountedVolumes() unless replaced.
    void setVolumeSource(VolumeSource source);

signals:
    void refreshTriggered();

private slots:
    void onSkinChanged();
    void onCustomContextMenuRequested(const QPoint& pos);

private:
    void readColors();
    void buildTemplate();
    void updateInfoText();

    QPointer<OrvDropWidget> m_dropWidget;
    QMenu* m_menu = nullptr;
    QString m_infoTemplate;
    QString m_searchPath;
    QFontMetrics m_infoMetrics;
    QString m_textColor;
    QString m_linkColor;
    VolumeSource m_volumeSource;
};
