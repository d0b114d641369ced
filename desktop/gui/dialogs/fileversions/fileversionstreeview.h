#pragma once

#include <QLine>
#include <QPixmap>
#include <QVector>

#include "gui/orvwidgets/alternatinghovertreeview.h"
#include "records/fileversionstreedata.h"

class FileVersionsTreeDelegate;
class FileVersionsTreeModel;
class OrvHeaderView;
class OrvLoadingScreen;

// The tree of files and their stored versions with check boxes (mode 1) and a loading overlay
// while versions are fetched. Reports the number and total size of the checked versions.
// Hiding it empties its model; the file records keep their marks.
class FileVersionsTreeView : public AlternatingHoverTreeView
{
    Q_OBJECT
public:
    explicit FileVersionsTreeView(QWidget* parent = nullptr);

    // 1 shows the check column.
    void setMode(int mode);
    int mode() const { return m_mode; }
    // Before the files.
    void setDeviceId(const QString& deviceId);
    void setFiles(const FileVersionsTreeDataList& files);

    FileVersionsTreeModel* fileModel() const { return m_model; }
    FileVersionsTreeDelegate* fileDelegate() const { return m_delegate; }
    OrvHeaderView* headerView() const { return m_header; }
    OrvLoadingScreen* loadingScreen() const { return m_loadingScreen; }

    // The connector of a version row in its branch area: a T for a middle version, an L for
    // the last one; a vertical line under the file's arrow and a tick to the right.
    static QVector<QLine> connectorLines(const QRect& rect, bool lastVersion, int arrowWidth, int tick);

signals:
    void fileSelectionChanged(qulonglong totalSize, uint selVersionsCount);

public slots:
    void applyColorScheme();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;

private:
    QPixmap m_expandPixmap;
    QPixmap m_collapsePixmap;
    int m_tickLength;
    int m_penWidth;
    int m_mode = 0;
    OrvHeaderView* m_header = nullptr;
    FileVersionsTreeModel* m_model = nullptr;
    FileVersionsTreeDelegate* m_delegate = nullptr;
    OrvLoadingScreen* m_loadingScreen = nullptr;
};
