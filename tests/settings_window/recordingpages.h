#pragma once

#include <QStringList>

#include "gui/settings/igeneralsettingspage.h"
#include "gui/views/ipage.h"

// A page that writes what is done to it into a shared journal: "+id" activated, "-id"
// deactivated, "reset id", and for a sub-page "defaults id". Its tracking name is "<prefix><id>".
template <typename Base>
class Recording : public Base
{
public:
    Recording(int id, QStringList* journal, const char* prefix) : m_id(id), m_journal(journal), m_prefix(prefix) {}

    int pageId() const override { return m_id; }
    QString trackingName() const override { return QLatin1String(m_prefix) + QString::number(m_id); }
    bool isNavigable() const override { return false; }
    void retranslate() override {}
    void activate() override { note(QStringLiteral("+")); }
    void deactivate() override { note(QStringLiteral("-")); }
    void resetOnLogout() override { note(QStringLiteral("reset ")); }

protected:
    void note(const QString& what) { m_journal->append(what + QString::number(m_id)); }

private:
    int m_id;
    QStringList* m_journal;
    const char* m_prefix;
};

class RecordingPage : public Recording<IPage>
{
public:
    RecordingPage(int id, QStringList* journal) : Recording(id, journal, "Page") {}
};

class RecordingSubpage : public Recording<IGeneralSettingsPage>
{
public:
    RecordingSubpage(int id, QStringList* journal) : Recording(id, journal, "Subpage") {}
    void restoreDefaultSettings() override { note(QStringLiteral("defaults ")); }
};
