#pragma once

#include <QList>

#include "gui/views/iorvview.h"
#include "gui/views/ipage.h"
#include "gui/wizards/wizardcontainer.h"

// A wizard page that counts its activations.
class StubPage : public IPage
{
    Q_OBJECT
public:
    explicit StubPage(int id) : m_id(id) {}
    int pageId() const override { return m_id; }
    QString trackingName() const override { return QStringLiteral("Page%1").arg(m_id); }
    bool isNavigable() const override { return false; }
    void retranslate() override {}
    void activate() override { ++activations; }
    void deactivate() override { --activations; }

    // Goes down again on deactivate(): 1 after one activation, 0 once that is undone, 2 if a page
    // is activated twice in a row.
    int activations = 0;

private:
    int m_id;
};

// A wizard view with these pages; the first is made current unless told otherwise.
class StubView : public IOrvView
{
    Q_OBJECT
public:
    explicit StubView(QList<int> ids, bool withCurrentPage = true) : m_ids(std::move(ids)), m_withCurrent(withCurrentPage) {}
    int viewId() const override { return 99; }
    QString trackingName() const override { return QStringLiteral("StubView"); }

protected:
    void createPages() override
    {
        for (int id : qAsConst(m_ids))
            addPage(new StubPage(id), QByteArray(), OrvTrString("Page", "StubView"), QString());
        // first() must not be called on an empty list, so a view without ids selects no page.
        if (m_withCurrent && !m_ids.isEmpty())
            showInitialPage(m_ids.first());
    }

private:
    QList<int> m_ids;
    bool m_withCurrent;
};

// The base frame with its title hook counted.
class StubWizard : public WizardContainer
{
    Q_OBJECT
public:
    void updateTitle(int pageId) override { titles << pageId; }
    // Ids in call order, repeats included.
    QList<int> titles;

protected:
    QString trackingName() const override { return QStringLiteral("StubWizard"); }
};
