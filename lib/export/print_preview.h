#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

namespace tinterra {

class FrameSource;
class LoadProblem;
class ProgressSpinner;
class StateContainer;

// The preview area of the print options: a spinner while the page renders, the page scaled to
// fit, or "The preview could not open." with a retry.
class PrintPreview : public QWidget {
    Q_OBJECT

public:
    enum class State { loading, page, failed };

    PrintPreview(StateContainer& container, FrameSource& frames, std::function<void()> onRetry,
                 QWidget* parent = nullptr);

    void showLoading();
    void showPage(QImage page);
    void showFailure();

    State state() const { return current; }
    const QImage& page() const { return shownPage; }
    LoadProblem* problem() const { return failure; }
    // Where the page is drawn, inside the area.
    QRect pageBox() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showState();

    StateContainer& container;
    std::function<void()> onRetry;
    State current = State::loading;
    QImage shownPage;
    QImage scaledPage;  // the page at its drawn size, made once per size
    ProgressSpinner* spinner;
    LoadProblem* failure = nullptr;
};

}  // namespace tinterra
