// An empty 1280 x 720 Qt window: the floor against which the game's start-up is measured. With
// TINTERRA_QUIT_AFTER_FIRST_FRAME set it quits with status 0 right after its first frame.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "platform/first_frame_report.h"

namespace {

class BareWindow : public QWidget {
public:
    explicit BareWindow(bool quitAfterFirstFrame) : quitAfterFrame(quitAfterFirstFrame) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        QWidget::paintEvent(event);
        if (quitAfterFrame && !quitting) {
            quitting = true;
            // The paint has reached the window once this event is over.
            QTimer::singleShot(0, [] {
                tinterra::reportFirstFrame();
                QApplication::exit(0);
            });
        }
    }

private:
    bool quitAfterFrame;
    bool quitting = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    BareWindow window(qEnvironmentVariableIsSet("TINTERRA_QUIT_AFTER_FIRST_FRAME"));
    window.setWindowTitle(QStringLiteral("Tinterra"));
    window.resize(1280, 720);
    window.show();
    return QApplication::exec();
}
