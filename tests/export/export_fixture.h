#pragma once

#include <QTest>
#include <QVariantMap>
#include <memory>
#include <vector>

#include "controls/controls_fixture.h"
#include "overlays/snack_bar.h"
#include "platform/completion.h"
#include "platform/method_channel.h"
#include "state/platform_channel.h"
#include "support/run_task.h"

namespace tinterra::testing {

// A 3 x 2 picture of two colours with one empty cell.
inline PicturePtr smallPicture(const std::string& id = "cat-02") {
    auto picture = std::make_shared<pixfmt::PixPicture>();
    picture->id = id;
    picture->title = "Little cat";
    picture->palette = {"#E02020", "#2040E0"};
    picture->frames = {pixfmt::PixFrame{3, 2, {0, 1, 1, 0, 255, 1}}};
    picture->par = 60;
    return picture;
}

// The size of the largest shipped picture, 128 × 160 cells of six colours in diagonal bands: too
// large for one sheet of colouring.
inline PicturePtr balloonSizedPicture() {
    auto picture = std::make_shared<pixfmt::PixPicture>();
    picture->id = "balloon-13";
    picture->title = "Hot Air Balloon";
    picture->palette = {"#E02020", "#2040E0", "#20A040", "#F0C020", "#8040C0", "#F08030"};
    pixfmt::PixFrame frame{128, 160, {}};
    for (int row = 0; row < frame.height; ++row)
        for (int column = 0; column < frame.width; ++column)
            frame.cells.push_back(static_cast<std::uint8_t>((row + column) / 7 % 6));
    picture->frames = {std::move(frame)};
    picture->par = 600;
    return picture;
}

// A picture the renderers refuse: a cell outside its palette.
inline PicturePtr brokenPicture() {
    auto picture = std::make_shared<pixfmt::PixPicture>(*smallPicture());
    picture->frames.front().cells[0] = 7;
    return picture;
}

// The desktop's side of the platform channel, under the test's control: it notes every call and
// answers with `answer`, fails with a platform error, or holds the answer until the test settles
// `held`. Without `installed` there is no native side at all.
class FakeDesktop {
public:
    enum class Reply { answer, platformError, hold };

    struct Call {
        QString method;
        QVariantMap arguments;
    };

    FakeDesktop() { install(); }
    ~FakeDesktop() { MethodChannel::setHandler(platformChannelName, {}); }

    void install() {
        MethodChannel::setHandler(platformChannelName,
                                  [this](const QString& method, const QVariantMap& arguments) {
                                      return handle(method, arguments);
                                  });
    }
    void uninstall() { MethodChannel::setHandler(platformChannelName, {}); }

    std::vector<Call> calls;
    Reply reply = Reply::answer;
    QVariant answer = true;
    Completion<QVariant> held;

private:
    QCoro::Task<QVariant> handle(QString method, QVariantMap arguments) {
        calls.push_back({method, arguments});
        if (reply == Reply::platformError) throw PlatformException("unavailable", "No printer");
        if (reply == Reply::hold) {
            QVariant later = co_await held;
            co_return later;
        }
        QVariant now = answer;
        co_return now;
    }
};

class ExportTest : public ControlsTest {
protected:
    // The texts of the snack bars in the window, after the event loop has run its posted work.
    QStringList snackBars() {
        settleEvents();
        QStringList texts;
        for (const SnackBar* bar : host.findChildren<SnackBar*>()) texts << bar->text();
        return texts;
    }

    FakeDesktop desktop;
};

}  // namespace tinterra::testing
