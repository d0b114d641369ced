#pragma once

#include "filesystem/ifsscanner.h"
#include "filesystem/orvfsitem.h"

// Lists one folder one level deep on its own thread while the calling thread keeps its events
// flowing, then returns: a synchronous listing that does not freeze the caller.
class BasicFsScanner : public IFsScanner
{
    Q_OBJECT
public:
    explicit BasicFsScanner(QObject* parent = nullptr);
    ~BasicFsScanner() override;

    // Lists the item's folder (getPath()) into it. False for a null item, while a scan runs
    // (also re-entrantly from an event handled during the wait), or when the folder cannot
    // be listed. The scanner does not own the item.
    bool scan(OrvFsItem* folder);

protected:
    void run() override;

private:
    enum Mode { ModeNone = -1, ModeListFolder = 0 };

    int m_mode = ModeNone;
    bool m_result = false;
    OrvFsItemList m_items;
};
