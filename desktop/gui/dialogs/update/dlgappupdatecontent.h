#pragma once

#include <QFile>
#include <QList>
#include <QSslError>
#include <QUrl>

#include "gui/orvwidgets/idlgcontent.h"
#include "httpmodule/implqt/orvnetworkaccessmanager.h"

class OrvProgressBar;
class QLabel;
class QNetworkReply;

// Streams the package to its file while showing the progress. Ends with accepted() once the
// whole body is on disk, or rejected() (the partial file removed).
class DlgAppUpdateContent : public IDlgContent
{
    Q_OBJECT
public:
    DlgAppUpdateContent(const QUrl& url, const QString& filePath, QWidget* parent = nullptr);
    ~DlgAppUpdateContent() override;

    void retranslateUi() override;
    int percentage() const { return m_percentage; }
    QString percentageText() const;

    // Percent of received over total, rounded half away from zero; -1 for an unknown total.
    static int percentFor(qint64 received, qint64 total);

public slots:
    void applyColorScheme();
    void onSslErrors(QNetworkReply* reply, const QList<QSslError>& errors);
    void onDownloadFinished();
    void onDownloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void onDownloadReadyRead();

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void startDownload();

private:
    void setProgress(int percent);

    QLabel* m_lblTitle = nullptr;
    QLabel* m_lblProgressBarText = nullptr;
    QLabel* m_lblPercentage = nullptr;
    OrvProgressBar* m_wProgressBar = nullptr;

    OrvNetworkAccessManager m_networkManager;
    QNetworkReply* m_reply = nullptr;
    QFile m_file;
    QUrl m_url;
    int m_percentage = 0;
    bool m_writeFailed = false;
    qint64 m_bytesWritten = 0;
};
