#pragma once

#include <QAbstractButton>
#include <optional>
#include <string>

namespace tinterra {

class CatalogueThumbnail;
class FrameSource;
class Router;
class StateContainer;

// The coral card that offers to go on with the painting in progress: the picture's grey
// thumbnail, "Resume your painting?" and its title with the share done. Only a small gap while
// there is nothing to resume or the picture is no longer in the catalogue.
class ResumeBanner : public QAbstractButton {
    Q_OBJECT

public:
    ResumeBanner(StateContainer& container, Router& router, FrameSource& frames, QWidget* parent = nullptr);

    // The picture offered, if any.
    const std::optional<std::string>& offeredId() const { return offered; }
    QString detailText() const { return detail; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& point) const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    QRect cardRect() const;

    StateContainer& container;
    Router& router;
    FrameSource& frames;
    std::optional<std::string> offered;
    QString title;
    QString detail;
    CatalogueThumbnail* thumbnail = nullptr;
};

}  // namespace tinterra
