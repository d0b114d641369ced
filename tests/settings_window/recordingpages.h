#pragma once

#include <QStringList>

#include "gui/settings/igeneralsettingspage.h"
#include "gui/views/ipage.h"

// Pages that write what is done to them into a shared journal: "+id" activated, "-id"
// deactivated, "reset id", "defaults id".
class RecordingPage : public IPage
{
    Q_OBJECT
public:
    RecordingPage(int id, QStringList* journal) : m_id(id), m_journal(journal) {}

    int pageId() const override { return m_id; }
    QString trackingName() const override { return QStringLiteral("Page%1").arg(m_id); }
    bool isNavigable() const override { return false; }
    void retranslate() override {}
    void activate() override { m_journal->append(QStringLiteral("+%1").arg(m_id)); }
    void deactivate() override { m_journal->append(QStringLiteral("-%1").arg(m_id)); }
    void resetOnLogout() override { m_journal->append(QStringLiteral("reset %1").arg(m_id)); }

private:
    int m_id;
    QStringList* m_journal;
};

class RecordingSubpage : public IGeneralSettingsPage
{
    Q_OBJECT
public:
    RecordingSubpage(int id, QStringList* journal) : m_id(id), m_journal(journal) {}

    int pageId() const override { return m_id; }
    QString trackingName() const override { return QStringLiteral("Subpage%1").arg(m_id); }
    bool isNavigable() const override { return false; }
    void retranslate() override {}
    void activate() override { m_journal->append(QStringLiteral("+%1").arg(m_id)); }
    void deactivate() override { m_journal->append(QStringLiteral("-%1").arg(m_id)); }
    void resetOnLogout() override { m_journal->append(QStringLiteral("reset %1").arg(m_id)); }
    void restoreDefaultSettings() override { m_journal->append(QStringLiteral("defaults %1").arg(m_id)); }

private:
    int m_id;
    QStringList* m_journal;
};
