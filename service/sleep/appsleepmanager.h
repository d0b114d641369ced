#pragma once

#include <QObject>

#include <memory>

class IPowerInhibitor;

// Keeps the machine awake while a backup or restore runs. Both engines may hold it at once, so
// users are counted: the first disable takes the inhibitor and the last enable lets it go.
// Lives on the thread that made it; the public calls may come from any thread.
class AppSleepManager : public QObject
{
    Q_OBJECT
public:
    static const QString REASON;

    explicit AppSleepManager(QObject* parent = nullptr);
    // Takes ownership of the inhibitor.
    AppSleepManager(IPowerInhibitor* inhibitor, QObject* parent);
    ~AppSleepManager() override;

    void setAutoSleepDisabled();
    void setAutoSleepEnabled();

    int userCount() const { return m_users; }

private slots:
    void disableAutoSleep();
    void enableAutoSleep();

private:
    std::unique_ptr<IPowerInhibitor> m_inhibitor;
    int m_users = 0;
};
