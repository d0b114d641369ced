#include "communication/clientcommunicator.h"

#include "communication/clientcommunicatorworker.h"

ClientCommunicator::ClientCommunicator()
    : QObject(nullptr)
    , m_worker(new ClientCommunicatorWorker)
{
    registerIpcMetaTypes();
    const QMetaObject* meta = m_worker->metaObject();
    m_workerSend = meta->method(meta->indexOfMethod("sendMessage(IpcMessage)"));
    m_thread.attach(m_worker, SLOT(onThreadStart()), SLOT(onThreadFinish()));

    using W = ClientCommunicatorWorker;
    using C = ClientCommunicator;
    const auto d = Qt::DirectConnection;
    connect(m_worker, &W::clientConnected, this, &C::clientConnected, d);
    connect(m_worker, &W::clientError, this, &C::clientError, d);
    connect(m_worker, &W::serverError, this, &C::serverError, d);
    connect(m_worker, &W::clientDisconnected, this, &C::clientDisconnected, d);
    connect(m_worker, &W::driveCurrentState, this, &C::driveCurrentState, d);
    connect(m_worker, &W::backupStartSnapshot, this, &C::backupStartSnapshot, d);
    connect(m_worker, &W::restoreStart, this, &C::restoreStart, d);

    m_thread.start(QThread::InheritPriority);
}

ClientCommunicator::~ClientCommunicator()
{
    m_thread.stopAndWait();
    delete m_worker;
}

void ClientCommunicator::startListening(const QString& serverName)
{
    QMetaObject::invokeMethod(m_worker, "startListening", Qt::QueuedConnection, Q_ARG(QString, serverName));
}

void ClientCommunicator::sendMessage(IpcMessage message)
{
    m_workerSend.invoke(m_worker, Qt::QueuedConnection, Q_ARG(IpcMessage, message));
}
