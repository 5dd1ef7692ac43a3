#pragma once

#include <QAbstractButton>
#include <QPointer>

#include "privacy/privacy_dialog.h"  // QPointer needs the whole type

namespace tinterra {

class FrameSource;
class StateContainer;

// The small "For grown-ups" text button with a lock: it opens the grown-ups privacy dialog over
// the window. Its label follows the game's language.
class GrownUpPrivacyButton : public QAbstractButton {
    Q_OBJECT

public:
    GrownUpPrivacyButton(StateContainer& container, FrameSource& frames, QWidget* parent = nullptr);

    QSize sizeHint() const override;

    // The dialog this button opened, while it is open.
    PrivacyDialog* openDialog() const { return dialog; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showDialog();

    StateContainer& container;
    FrameSource& frames;
    QPointer<PrivacyDialog> dialog;
};

}  // namespace tinterra
