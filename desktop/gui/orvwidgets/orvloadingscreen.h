#pragma once

#include "gui/orvwidgets/orvtrstring.h"
#include "gui/restore/overlaybase.h"

class OrvAnimation;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The "Processing..." overlay laid over a page or dialog while work runs: the looping loading
// sprite, a title, an optional subtitle (a path, elided in the middle) and optional buttons.
class OrvLoadingScreen : public OverlayBase
{
    Q_OBJECT
public:
    explicit OrvLoadingScreen(QWidget* parent);

    void setTitle(const OrvTrString& title);
    // Shown as plain text, elided in the middle to the overlay's width less the side margins;
    // elided again whenever that width changes.
    void setSubtitle(const QString& subtitle);
    QString subtitle() const { return m_subtitle; }
    // The first button is centred; each further one lands left of the earlier ones.
    void addButton(QWidget* button);

public slots:
    void applyColorScheme();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showSubtitle();

    OrvTrString m_title;
    QString m_subtitle;
    int m_sideMargin = 0;

    QVBoxLayout* m_vlMain = nullptr;
    OrvAnimation* m_wAnimation = nullptr;
    QLabel* m_lblTitle = nullptr;
    QLabel* m_lblSubtitle = nullptr;
    QHBoxLayout* m_hlBtns = nullptr;
};
