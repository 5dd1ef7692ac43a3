/*
 * Shows one of three states in a widget: a spinner while a page loads, the page scaled to fit and
 * centred, or a load problem offering a retry. showLoading, showPage and showFailure set the state
 * and the held image, then showState switches the child widgets' visibility and asks for a
 * repaint. The smoothly scaled copy in scaledPage is cleared on every state change and resize, and
 * paintEvent rebuilds it at device pixels when next needed.
 */
#include "export/print_preview.h"

#include <QPainter>
#include <QVBoxLayout>

#include "app/localizations_provider.h"
#include "app/progress_spinner.h"
#include "controls/load_problem.h"
#include "platform/state_container.h"

namespace tinterra {

PrintPreview::PrintPreview(StateContainer& stateContainer, FrameSource& frames, std::function<void()> retry,
                           QWidget* parent)
    : QWidget(parent),
      container(stateContainer),
      onRetry(std::move(retry)),
      spinner(new ProgressSpinner(frames)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(spinner, 0, Qt::AlignCenter);
    // Set now for the current language; the listener below sets it again whenever the
    // localizations change.
    setAccessibleName(container.read(localizationsProvider).text("picture_print.single_page_print_preview"));
    container.listen(localizationsProvider, this, [this](const GameLocalizations& messages) {
        setAccessibleName(messages.text("picture_print.single_page_print_preview"));
    });
    // Starts in loading, so the spinner shows until one of the show methods is called.
    showState();
}

void PrintPreview::showLoading() {
    current = State::loading;
    shownPage = QImage();
    scaledPage = QImage();
    showState();
}

void PrintPreview::showPage(QImage page) {
    current = State::page;
    shownPage = std::move(page);
    // Clearing the cached copy makes the next paint rescale from the new page instead of drawing
    // the old one.
    scaledPage = QImage();
    showState();
}

void PrintPreview::showFailure() {
    current = State::failed;
    shownPage = QImage();
    scaledPage = QImage();
    if (!failure) {
        // Made the first time a preview fails: most never do.
        failure = new LoadProblem(
            container, container.read(localizationsProvider).text("picture_print.the_preview_could_not_open"),
            [this] {
                // An empty retry callback is skipped, so the button then does nothing.
                if (onRetry) onRetry();
            });
        // Added below the spinner; later states only hide it through showState, it is never
        // removed.
        layout()->addWidget(failure);
    }
    showState();
}

void PrintPreview::showState() {
    spinner->setVisible(current == State::loading);
    if (failure) failure->setVisible(current == State::failed);
    update();
}

QRect PrintPreview::pageBox() const {
    if (shownPage.isNull()) return {};
    // Example: a 1000×500 page in a 400×400 widget fits as 400×200 and sits at (0, 100).
    const QSize fitted = shownPage.size().scaled(size(), Qt::KeepAspectRatio);
    return {(width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(),
            fitted.height()};
}

void PrintPreview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    scaledPage = QImage();
}

void PrintPreview::paintEvent(QPaintEvent*) {
    if (current != State::page || shownPage.isNull()) return;
    const QRect box = pageBox();
    if (box.isEmpty()) return;
    // Sizes the image in device pixels: at ratio 2 a 400×200 box needs an 800×400 image to stay
    // sharp.
    const QSize pixels = box.size() * devicePixelRatioF();
    if (scaledPage.size() != pixels)
        scaledPage = shownPage.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter painter(this);
    painter.drawImage(box, scaledPage);
}

}  // namespace tinterra
