#pragma once

#include <QWidget>
#include <functional>
#include <optional>

namespace tinterra {

class BigButton;
class Pill;
class StateContainer;
class TextBlock;

// What a screen shows when its content could not load: a cloud-off icon, the message, the
// reassurance that paintings are kept, a retry button and, when given, the way back to the
// library. Centred and scrollable, so it fits any window.
class LoadProblem : public QWidget {
    Q_OBJECT

public:
    LoadProblem(StateContainer& container, const QString& message, std::function<void()> onRetry,
                std::function<void()> onBack = {}, std::optional<QString> retryLabel = {},
                QWidget* parent = nullptr);

    BigButton* retryButton() const { return retry; }
    // None when no way back was given.
    Pill* backButton() const { return back; }

private:
    void applyTexts();

    StateContainer& container;
    std::optional<QString> retryLabel;
    TextBlock* hint = nullptr;
    BigButton* retry = nullptr;
    Pill* back = nullptr;
};

}  // namespace tinterra
