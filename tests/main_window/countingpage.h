/*
 * Records the calls a page receives as short text entries, so that a test can compare what
 * happened, and in which order, with a list of strings. The pages write to one QStringList through
 * a raw pointer that they neither own nor clear, so the list has to outlive their last call. The
 * view passes that pointer on to each page it creates and then selects the initial one.
 */
#pragma once

#include <QStringList>

#include "gui/views/iorvview.h"
#include "gui/views/ipage.h"

// A page that writes what its view does to it into a shared journal: "+id" activated,
// "-id" deactivated, "reset id", "init id", "conn id 0|1".
class CountingPage : public IPage
{
    Q_OBJECT
public:
    CountingPage(int id, bool navigable, QStringList* journal) : m_id(id), m_navigable(navigable), m_journal(journal) {}

    int pageId() const override { return m_id; }
    QString trackingName() const override { return QStringLiteral("Page%1").arg(m_id); }
    bool isNavigable() const override { return m_navigable; }
    void retranslate() override {}
    void activate() override { note(QStringLiteral("+%1").arg(m_id)); }
    void deactivate() override { note(QStringLiteral("-%1").arg(m_id)); }
    void resetOnLogout() override { note(QStringLiteral("reset %1").arg(m_id)); }
    void initOnLogin() override { note(QStringLiteral("init %1").arg(m_id)); }
    void setConnectionAvailable(bool available) override
    {
        // int() turns the flag into a digit: page 11 losing the connection writes "conn 11 0".
        note(QStringLiteral("conn %1 %2").arg(m_id).arg(int(available)));
    }

private:
    void note(const QString& entry)
    {
        // With a null journal the page records nothing.
        if (m_journal)
            m_journal->append(entry);
    }

    int m_id;
    bool m_navigable;
    QStringList* m_journal;
};

// A view with the given pages (id, navigable), added in order; the initial page is named.
class CountingView : public IOrvView
{
    Q_OBJECT
public:
    struct PageEntry
    {
        int id;
        bool navigable;
    };

    CountingView(int id, QList<PageEntry> pages, int initialPage, QStringList* journal)
        : m_id(id), m_entries(std::move(pages)), m_initialPage(initialPage), m_journal(journal)
    {
    }

    int viewId() const override { return m_id; }
    QString trackingName() const override { return QStringLiteral("View%1").arg(m_id); }

protected:
    void createPages() override
    {
        // qAsConst keeps the loop from detaching the implicitly shared list.
        for (const PageEntry& entry : qAsConst(m_entries))
            addPage(new CountingPage(entry.id, entry.navigable, m_journal), QByteArrayLiteral("sub_navbar_item bg_blue"),
                    OrvTrString("Page", "CountingView"), QStringLiteral(":/subnavigation/backup_"));
        // Comes after the loop so that the page with this id, if it is among the entries, has been
        // added by then.
        showInitialPage(m_initialPage);
    }

private:
    int m_id;
    QList<PageEntry> m_entries;
    int m_initialPage;
    QStringList* m_journal;
};
