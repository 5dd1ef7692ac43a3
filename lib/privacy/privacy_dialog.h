#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "app/theme.h"
#include "platform/frame_ticker.h"
#include "privacy/url_opener.h"
#include "state/local_clock.h"

class QLabel;

namespace tinterra {

class GameLocalizations;
class HoldButton;
class HoldGate;
class ModalDialog;
class StateContainer;
class TextBlock;
class TextButton;

// The grown-ups dialog's content: the privacy summary and the policy link, kept behind a button
// that must be held for two seconds (pointer, Space or Enter). Each opening starts locked; once
// unlocked it stays so until closed. Its actions ("Close", then "Done") are its footer.
class PrivacyDialog : public QWidget {
    Q_OBJECT

public:
    // The policy link goes through `opener` to `policy` (no link when the build has no policy
    // address); the hold runs on `clock`, its progress is drawn on `frames`.
    PrivacyDialog(StateContainer& container, UrlOpener opener, QString policy,
                  std::shared_ptr<LocalClock> clock, FrameSource& frames, QWidget* parent = nullptr);
    ~PrivacyDialog() override;

    // Opens the dialog over the window holding `anchor`, reading the URL opener, the policy address and the
    // clock from `container`; the dialog's content, or null when there is no anchor.
    static PrivacyDialog* open(QWidget* anchor, StateContainer& container, FrameSource& frames);

    bool isUnlocked() const { return unlocked; }
    bool isHolding() const;
    QString policyUrl() const { return policyAddress; }

    HoldButton* holdButton() const { return holdControl; }
    TextButton* policyButton() const { return policyLink; }
    QLabel* urlLabel() const { return urlText; }
    // "Close" while locked, "Done" once unlocked; it closes the dialog.
    TextButton* actionButton() const { return action; }
    QWidget* footer() const { return actions; }

    // The hold: start() begins the two-second timer unless one runs or the dialog is unlocked;
    // cancel() stops it, so the next hold starts from zero.
    void start();
    void cancel();
    // Opens the policy page; when that fails, shows its address in a snack bar.
    void openPolicy();

signals:
    void unlockedChanged(bool unlocked);

protected:
    void changeEvent(QEvent* event) override;

private:
    void alignAddress();
    void relabel(const GameLocalizations& messages);
    void unlock();
    void close();

    StateContainer& container;
    FrameSource& frames;
    UrlOpener opener;
    QString policyAddress;
    bool unlocked = false;

    TextBlock* title;
    QWidget* lockedPart;
    HoldButton* holdControl;
    QWidget* unlockedPart;
    TextBlock* summary;
    TextButton* policyLink;
    QLabel* urlText;
    QPointer<QWidget> actions;
    TextButton* action;
    HoldGate* gate;
};

}  // namespace tinterra
