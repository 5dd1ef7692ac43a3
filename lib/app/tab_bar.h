#pragma once

#include <QWidget>
#include <array>

#include "platform/frame_ticker.h"

namespace tinterra {

class ShellTab;

// The shell's bottom bar: three equally wide tabs (Library, Daily, Gallery) on the bar colour
// with a faint top border.
class TabBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int tabCount = 3;

    explicit TabBar(FrameSource& frames, QWidget* parent = nullptr);

    void setLabels(const std::array<QString, tabCount>& labels);
    void setSelected(int index, bool animate = true);
    ShellTab* tab(int index) const { return tabs.at(index); }

signals:
    void tabTapped(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitHeight();

    std::array<ShellTab*, tabCount> tabs{};
};

}  // namespace tinterra
