#pragma once

#include <QStringList>
#include <QThread>

// Would start an external program for the service. It starts nothing here: the path comes over
// IPC, and running it would run unchecked code. Callers rely on done() once, then finished().
class AppLauncherThread : public QThread
{
    Q_OBJECT
public:
    AppLauncherThread(const QString& program, const QStringList& arguments, bool flag, QObject* parent = nullptr);

    const QString& program() const { return m_program; }
    const QStringList& arguments() const { return m_arguments; }
    bool flag() const { return m_flag; }

signals:
    void done(bool success);

protected:
    void run() override;

private:
    QString m_program;
    QStringList m_arguments;
    bool m_flag;
};
