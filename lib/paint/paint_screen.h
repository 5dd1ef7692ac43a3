#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "platform/frame_ticker.h"

namespace tinterra {

class AnalyticsSession;
class LoadProblem;
class PaintBody;
class ProgressSpinner;
class Router;
class StateContainer;

// The screen of the route "/paint/:id": loads the picture and the sprites, shows a spinner
// meanwhile and a problem with retry and back when either fails, then the painting. It reports
// the visit to the counts: the opening once (as soon as the catalogue has answered, also with an
// error), the start once the painting shows, each load failure once until a retry, and the
// leaving when it goes.
class PaintScreen : public QWidget {
    Q_OBJECT

public:
    PaintScreen(StateContainer& container, Router& router, FrameSource& frames, QString id,
                QWidget* parent = nullptr);
    ~PaintScreen() override;

    const QString& pictureId() const { return id; }
    PaintBody* body() const { return painting; }
    LoadProblem* loadProblem() const { return problem; }
    ProgressSpinner* spinner() const { return loading; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void showOnly(QWidget* view);
    void retry();

    StateContainer& container;
    Router& router;
    FrameSource& frames;
    QString id;
    std::shared_ptr<AnalyticsSession> analytics;
    bool openCounted = false;
    bool startCounted = false;
    bool loadErrorCounted = false;

    ProgressSpinner* loading = nullptr;
    LoadProblem* problem = nullptr;
    PaintBody* painting = nullptr;
};

}  // namespace tinterra
