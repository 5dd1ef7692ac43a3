#pragma once

#include <QWidget>

#include "paint/paint_style.h"

namespace tinterra {

class StateContainer;
class StorageStatus;
class TextBlock;
class TextButton;

// Over the painting while the save file cannot be written: "Your painting could not be saved.
// Please try again." with a retry that writes the save again. It shows only while the storage
// reports a write error; painting goes on meanwhile.
class SaveBanner : public QWidget {
    Q_OBJECT

public:
    explicit SaveBanner(StateContainer& container, QWidget* parent = nullptr, SaveBannerStyle style = {});

    TextButton* retryButton() const { return retry; }
    TextBlock* message() const { return text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow(const StorageStatus& status);
    void applyTexts();
    void retrySave();

    StateContainer& container;
    SaveBannerStyle look;
    TextBlock* text;
    TextButton* retry;
};

}  // namespace tinterra
