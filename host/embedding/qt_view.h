#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <memory>
#include <vector>

#include "qt_engine.h"
#include "tinterra_embedding.h"

namespace tinterra::embedding {

// The game's view inside a native window of the host: a Qt widget whose native window is a child
// of the host's, running the game.
class QtView : public QObject {
    Q_OBJECT

public:
    static std::unique_ptr<QtView> create(const QtEngine& engine, TinterraNativeWindow parent,
                                          QSize physicalSize);
    ~QtView() override;

    TinterraNativeWindow nativeWindow() const;
    // Shows the view the first time and draws it again; while the host keeps its window hidden,
    // the frame is drawn off screen so that the host learns when the game can draw.
    void forceRedraw();
    void onNextFrame(std::function<void()> callback);
    QWidget* widget() const { return view; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QtView() = default;
    void frameDrawn();

    std::unique_ptr<QWindow> hostWindow;
    QPointer<QWidget> view;
    std::vector<std::function<void()>> frameCallbacks;
    bool frameReportPending = false;
};

}  // namespace tinterra::embedding
