#pragma once

#include <QWidget>

namespace tinterra {

class FilledButton;
class StateContainer;
class TextBlock;

// A banner telling that a finished picture's image could not be kept on this device yet, with
// a retry that runs the archive's reconciliation again. Hidden, taking no space, while the
// archive has no failure.
class ArtworkArchiveNotice : public QWidget {
    Q_OBJECT

public:
    explicit ArtworkArchiveNotice(StateContainer& container, QWidget* parent = nullptr);

    FilledButton* retryButton() const { return retry; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyTexts();

    StateContainer& container;
    TextBlock* message = nullptr;
    FilledButton* retry = nullptr;
};

}  // namespace tinterra
