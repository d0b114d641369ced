#pragma once

#include "gui/orvwidgets/orvdlgcontainer.h"

class DlgRestoreLocationContent;

// Asks for the folder a restore writes into and whether the folder structure is kept. The
// restore page keeps one and runs it with exec(); after acceptance it reads both answers.
class DlgRestoreLocation : public OrvDlgContainer
{
    Q_OBJECT
public:
    explicit DlgRestoreLocation(QWidget* parent = nullptr);

    // The folder of the last accepted "Done"; empty before the first.
    const QString& getRestoreLocation() const;
    bool isPreserveFileStructure() const;

    QString trackingName() const override { return QStringLiteral("DlgRestoreLocation"); }
    DlgRestoreLocationContent* locationContent() const { return m_content; }

private:
    DlgRestoreLocationContent* m_content = nullptr;
};
