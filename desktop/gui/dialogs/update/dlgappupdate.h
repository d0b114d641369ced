#pragma once

#include <QUrl>

#include "gui/orvwidgets/orvdlgcontainer.h"

class DlgAppUpdateContent;

// Download window of the package. The user cannot dismiss it: it ends only with the download.
class DlgAppUpdate : public OrvDlgContainer
{
    Q_OBJECT
public:
    DlgAppUpdate(const QUrl& url, const QString& filePath, QWidget* parent = nullptr);

    DlgAppUpdateContent* downloadContent() const { return m_content; }

protected:
    QString trackingName() const override { return QStringLiteral("DlgAppUpdate"); }
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    DlgAppUpdateContent* m_content = nullptr;
};
