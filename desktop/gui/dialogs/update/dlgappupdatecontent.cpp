/*
 * Downloads a package over the network straight into a file and shows a percentage and a bar.
 * Showing the widget queues startDownload(), which opens the file and sends the request; the
 * reply's signals then drive writing, progress and completion. onDownloadFinished() decides the
 * outcome and emits accepted() or rejected(). A non-null m_reply marks a download in progress: it
 * blocks a second start and tells the destructor that there is a partial file to remove.
 */
#include "dlgappupdatecontent.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QVBoxLayout>

#include <cmath>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"
#include "gui/orvwidgets/orvprogressbar.h"

DlgAppUpdateContent::DlgAppUpdateContent(const QUrl& url, const QString& filePath, QWidget* parent)
    : IDlgContent(parent), m_file(filePath), m_url(url)
{
    setObjectName(QStringLiteral("DlgAppUpdateContent"));
    // With side margins of 35, the progress bar is 510 - 70 = 440 wide.
    setFixedSize(510, 166);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("m_vlContent"));
    layout->setSpacing(0);
    layout->setContentsMargins(35, 27, 35, 0);

    m_lblTitle = new QLabel(this);
    m_lblTitle->setObjectName(QStringLiteral("m_lblTitle"));
    m_lblTitle->setFont(GuiUtils::createFont(25, false, false));
    layout->addWidget(m_lblTitle);

    auto* row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("m_hlProgressBarInfo"));
    row->setContentsMargins(0, 30, 0, 9);
    m_lblProgressBarText = new QLabel(this);
    m_lblProgressBarText->setObjectName(QStringLiteral("m_lblProgressBarText"));
    m_lblProgressBarText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_lblPercentage = new QLabel(this);
    m_lblPercentage->setObjectName(QStringLiteral("m_lblPercentage"));
    m_lblPercentage->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* label : {m_lblProgressBarText, m_lblPercentage})
        label->setFont(GuiUtils::createFont(14, false, false));
    row->addWidget(m_lblProgressBarText, 1);
    row->addWidget(m_lblPercentage);
    layout->addLayout(row);

    m_wProgressBar = new OrvProgressBar(this);
    m_wProgressBar->setObjectName(QStringLiteral("m_wProgressBar"));
    m_wProgressBar->setFixedHeight(4);
    layout->addWidget(m_wProgressBar);
    layout->addStretch(1);

    connect(&m_networkManager, &QNetworkAccessManager::sslErrors, this, &DlgAppUpdateContent::onSslErrors);
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &DlgAppUpdateContent::applyColorScheme);
    applyColorScheme();
    retranslateUi();
    // Sets the number, the bar and the label together, so that they agree before the first
    // progress signal.
    setProgress(0);
}

DlgAppUpdateContent::~DlgAppUpdateContent()
{
    if (m_reply) {
        // abort() makes the reply emit finished(). Without the disconnect, onDownloadFinished()
        // would run and emit rejected() while this object is being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
        delete m_reply;
        m_reply = nullptr;
        // Never leave a partial package behind.
        m_file.close();
        m_file.remove();
    }
}

void DlgAppUpdateContent::retranslateUi()
{
    m_lblTitle->setText(QCoreApplication::translate("DlgAppUpdateContentClass", "Orvane Update"));
    m_lblProgressBarText->setText(QCoreApplication::translate("DlgAppUpdateContentClass", "Downloading Update..."));
}

QString DlgAppUpdateContent::percentageText() const
{
    return m_lblPercentage->text();
}

// Works in floating point, so large sizes cannot overflow on the multiplication by 100. For
// example, 1 of 8 bytes is 12.5 and gives 13, and 399 of 400 is 99.75 and gives 100, so 100 can
// show shortly before the end.
int DlgAppUpdateContent::percentFor(qint64 received, qint64 total)
{
    if (total <= 0)
        return -1;
    return static_cast<int>(std::round(static_cast<double>(received) / static_cast<double>(total) * 100.0));
}

void DlgAppUpdateContent::applyColorScheme()
{
    GuiUtils::setCssClass(this, QStringLiteral("dlg_app_update"));
    GuiUtils::setCssClass(m_lblTitle, QStringLiteral("orv_blue_text"));
    GuiUtils::setCssClass(m_lblProgressBarText, QStringLiteral("orv_lighter_text"));
    GuiUtils::setCssClass(m_lblPercentage, QStringLiteral("orv_lighter_text"));
    // Without a skin the bar has no colours yet.
    if (const SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        m_wProgressBar->setColors(skin->getColor(QStringLiteral("[icon_fill]")),
                                  skin->getColor(QStringLiteral("[action_blue]")));
}

void DlgAppUpdateContent::showEvent(QShowEvent* event)
{
    IDlgContent::showEvent(event);
    // Clears what an earlier run left on the bar and the label.
    setProgress(0);
    // Started from the event loop: ending the dialog inside its own show handling is unsafe.
    QMetaObject::invokeMethod(this, "startDownload", Qt::QueuedConnection);
}

void DlgAppUpdateContent::startDownload()
{
    // A repeated show event during a transfer ends here, so the open file is not truncated under
    // the running reply.
    if (m_reply)
        return;
    m_writeFailed = false;
    m_bytesWritten = 0;
    // Opening truncates, so whatever was at this path is lost even if the download fails later. On
    // failure no request is sent and m_reply stays null.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qWarning().noquote() << "Update package file cannot be written: " + m_file.errorString();
        emit rejected();
        return;
    }
    QNetworkRequest request(m_url);
    // Redirects are followed, but never from HTTPS down to HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_reply = m_networkManager.get(request);
    connect(m_reply, &QNetworkReply::finished, this, &DlgAppUpdateContent::onDownloadFinished);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &DlgAppUpdateContent::onDownloadProgress);
    connect(m_reply, &QNetworkReply::readyRead, this, &DlgAppUpdateContent::onDownloadReadyRead);
}

// Moves whatever has arrived from the reply to the file, so the package is not held in memory as a
// whole. It also runs a last time from onDownloadFinished(), where an empty chunk is harmless:
// writing 0 bytes matches its size of 0.
void DlgAppUpdateContent::onDownloadReadyRead()
{
    if (!m_reply || m_writeFailed)
        return;
    const QByteArray chunk = m_reply->readAll();
    if (m_file.write(chunk) != chunk.size()) {
        qWarning().noquote() << "Update package write error: " + m_file.errorString();
        // Set before abort(), which can call onDownloadFinished() before it returns. That call
        // then skips further writing and takes the failure path.
        m_writeFailed = true;
        m_reply->abort();
        return;
    }
    m_bytesWritten += chunk.size();
}

void DlgAppUpdateContent::onDownloadProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    // Qt reports received/received once a body of unknown length ends; that total is not known.
    if (m_reply && !m_reply->header(QNetworkRequest::ContentLengthHeader).isValid())
        return;
    const int percent = percentFor(bytesReceived, bytesTotal);
    // An unknown total gives -1, which leaves the last shown value in place.
    if (percent >= 0)
        setProgress(percent);
}

// Settles the download: takes the remaining bytes, closes the file, checks the result and emits
// one of the two end signals.
void DlgAppUpdateContent::onDownloadFinished()
{
    QNetworkReply* reply = m_reply;
    if (!reply)
        return;
    // Must run while m_reply is still set, since the slot returns at once on a null reply.
    onDownloadReadyRead();
    // Cleared before any end signal, so that a receiver destroying this widget does not make the
    // destructor remove a finished package.
    m_reply = nullptr;
    // Deletion is deferred because the reply is still emitting its signal, and its headers and
    // error are read below.
    reply->deleteLater();
    // Written data may still sit in the file's buffer, so a full disk can show up as late as this.
    // The result is taken here because close() returns none.
    const bool flushed = m_file.flush();
    m_file.close();
    // A connection dropped mid-body does not always surface as a reply error: hold the body
    // to its announced length (not comparable when the transfer was re-encoded).
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    // With 1000 bytes announced and 900 written, the body counts as truncated. With no announced
    // length this check is left out and the other conditions decide.
    const bool truncated = announced.isValid() && !reply->hasRawHeader("Content-Encoding")
                           && announced.toLongLong() != m_bytesWritten;
    if (reply->error() != QNetworkReply::NoError || m_writeFailed || !flushed || truncated) {
        if (reply->error() != QNetworkReply::NoError)
            qWarning().noquote() << "Update download error: " + reply->errorString();
        else if (truncated)
            qWarning().noquote() << QStringLiteral("Update download incomplete: %1 of %2 bytes")
                                        .arg(m_bytesWritten)
                                        .arg(announced.toLongLong());
        m_file.remove();
        emit rejected();
        return;
    }
    emit accepted();
}

// Logs the errors and does not tell the reply to ignore them. A reply that fails because of them
// ends in onDownloadFinished() like other network errors.
void DlgAppUpdateContent::onSslErrors(QNetworkReply* reply, const QList<QSslError>& errors)
{
    Q_UNUSED(reply)
    QStringList texts;
    for (const QSslError& error : errors)
        texts << error.errorString();
    qWarning().noquote() << "Update download TLS errors:" << texts.join(QStringLiteral("; "));
}

void DlgAppUpdateContent::setProgress(int percent)
{
    m_percentage = percent;
    m_wProgressBar->setValue(percent, false);
    m_lblPercentage->setText(QStringLiteral("%1%").arg(percent));
}
