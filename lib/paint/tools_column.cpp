/*
 * Builds the right-hand column of eight round tools and wires their taps to the controller, the
 * settings store or the given callbacks. Their active, enabled and label states follow controller
 * changes, settings and localizations. On each resize or language change, fitToHeight picks the
 * gap and whether labels show, and layOut stacks the tools from the top minus the scroll offset.
 * The wheel moves that offset within 0..maxScrollOffset, and painting adds glows and edge arrows.
 */
#include "paint/tools_column.h"

#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <optional>

#include "app/localizations_provider.h"
#include "game/paint_controller.h"
#include "paint/round_tool.h"
#include "platform/state_container.h"
#include "state/settings_store.h"

namespace tinterra {

namespace {

struct ToolSpec {
    const char* labelKey;
    char16_t icon;
};

// Indexed like ToolsColumn::Index, so the order here must match the enum: entry i gives tool i its
// icon and label key.
constexpr std::array<ToolSpec, ToolsColumn::count> specs{{
    {"paint_screen.find", paint_icons::find},
    {"paint_screen.brush", paint_icons::brush},
    {"paint_screen.bucket", paint_icons::bucket},
    {"paint_screen.eraser", paint_icons::eraser},
    {"paint_screen.sparkle", paint_icons::sparkle},
    {"paint_screen.numbers", paint_icons::numbers},
    {"paint_screen.fit", paint_icons::fit},
    {"paint_screen.print", paint_icons::print},
}};

}  // namespace

ToolsColumn::ToolsColumn(StateContainer& stateContainer, FrameSource& frames,
                         PaintController& paintController, std::function<void()> onFind,
                         std::function<void()> onFit, std::function<void()> onPrint, QWidget* parent,
                         ToolsColumnStyle style)
    : QWidget(parent),
      container(stateContainer),
      controller(paintController),
      look(std::move(style)),
      mirroredTool(paintController.tool()),
      mirroredBuckets(paintController.bucketsLeft()),
      shownGap(look.gap) {
    setObjectName(QStringLiteral("right-paint-toolbar"));
    setFixedWidth(look.width);
    for (std::size_t index = 0; index < tools.size(); ++index) {
        tools[index] = new RoundTool(frames, specs[index].icon, look.toolSize, this);
        tools[index]->setFixedWidth(look.width);
    }
    tool(bucket)->setAccent(look.fillAccent);
    tool(eraser)->setAccent(look.eraserAccent);
    tool(sparkle)->setAccent(look.sparkleAccent);
    tool(numbers)->setAccent(look.numbersAccent);

    tool(find)->onTap = std::move(onFind);
    tool(fit)->onTap = std::move(onFit);
    tool(print)->onTap = std::move(onPrint);
    // Brush, bucket and eraser go through the controller, whose changed signal then lights the
    // chosen tool; sparkle and numbers toggle the settings, which come back through the settings
    // listener.
    tool(brush)->onTap = [this] { controller.setTool(Tool::brush); };
    tool(bucket)->onTap = [this] { controller.setTool(Tool::bucket); };
    tool(eraser)->onTap = [this] { controller.setTool(Tool::eraser); };
    tool(sparkle)->onTap = [this] { container.read(settingsProvider)->toggleSparkle(); };
    tool(numbers)->onTap = [this] { container.read(settingsProvider)->toggleNumbers(); };

    connect(&controller, &PaintController::changed, this, [this] {
        // Controller changes that leave both the tool and the bucket count alone are ignored, so
        // unrelated updates don't redo the states and every label.
        if (controller.tool() == mirroredTool && controller.bucketsLeft() == mirroredBuckets) return;
        mirroredTool = controller.tool();
        mirroredBuckets = controller.bucketsLeft();
        followController();
        // Texts are redone too because the bucket's count badge and accessible label carry the
        // bucket count.
        applyTexts();
    });
    container.listen(settingsProvider, this, [this](const auto&) { followSettings(); });
    container.listen(localizationsProvider, this, [this](const auto&) {
        applyTexts();
        // New labels may change the tools' heights, so the column is fitted again.
        layOut();
    });
    followController();
    followSettings();
    applyTexts();
}

void ToolsColumn::followController() {
    tool(brush)->setActive(mirroredTool == Tool::brush);
    tool(bucket)->setActive(mirroredTool == Tool::bucket);
    tool(eraser)->setActive(mirroredTool == Tool::eraser);
    tool(bucket)->setEnabled(mirroredBuckets > 0);
}

void ToolsColumn::followSettings() {
    const Settings settings = container.read(settingsProvider)->state();
    tool(sparkle)->setActive(settings.sparkle);
    tool(numbers)->setActive(settings.numbers);
}

void ToolsColumn::applyTexts() {
    const GameLocalizations messages = container.read(localizationsProvider);
    for (std::size_t index = 0; index < tools.size(); ++index) {
        const QString label = messages.text(specs[index].labelKey);
        tools[index]->setLabel(label);
        tools[index]->setAccessibleLabel(label);
    }
    const QString charges = messages.number(mirroredBuckets);
    tool(bucket)->setCount(charges);
    tool(bucket)->setAccessibleLabel(messages.text(
        "common.tool_a11y",
        {{QStringLiteral("label"), tool(bucket)->label()}, {QStringLiteral("count"), charges}}));
}

// The edge padding never exceeds the gap, so narrowing the gap narrows the top and bottom padding
// with it.
int ToolsColumn::paddingFor(int gap) const {
    return std::min(look.padding, gap);
}

int ToolsColumn::toolsHeight(bool labels) const {
    int height = 0;
    for (const RoundTool* each : tools) height += each->heightWith(labels);
    return height;
}

int ToolsColumn::contentHeight(int gap, int toolHeights) const {
    // Padding above and below, seven gaps between the eight tools, and the tools. Example: padding
    // 12, gap 10, tools 480 give 2·10 + 70 + 480 = 570.
    return 2 * paddingFor(gap) + gap * (count - 1) + toolHeights;
}

// The widest gap, with labels if at all possible, that lets all eight tools stand in the height.
void ToolsColumn::fitToHeight() {
    // Walks the gap down one pixel at a time from look.gap to look.leastGap and takes the first
    // that fits; with the sizes above in a column 560 high, gap 9 gives 561 and gap 8 gives 552,
    // so 8 is chosen.
    const auto widestGap = [this](int toolHeights) -> std::optional<int> {
        for (int gap = look.gap; gap >= look.leastGap; --gap)
            if (contentHeight(gap, toolHeights) <= height()) return gap;
        return std::nullopt;
    };
    const int labelled = toolsHeight(true);
    const int bare = toolsHeight(false);
    const std::optional<int> withLabels = widestGap(labelled);
    showsLabels = withLabels.has_value();
    // If even the bare tools don't fit at the least gap, that gap is kept and the overflow
    // scrolls.
    shownGap = withLabels ? *withLabels : widestGap(bare).value_or(look.leastGap);
    shownHeight = contentHeight(shownGap, showsLabels ? labelled : bare);
    for (RoundTool* each : tools) each->setLabelShown(showsLabels);
}

double ToolsColumn::maxScrollOffset() const {
    // Zero while everything fits, so the wheel then does nothing and no arrow is drawn.
    return std::max(0, shownHeight - height());
}

void ToolsColumn::layOut() {
    fitToHeight();
    // Clamped again because a taller window or a new fit may lower the largest offset.
    offset = std::clamp(offset, 0.0, maxScrollOffset());
    int y = paddingFor(shownGap) - static_cast<int>(offset);
    for (RoundTool* each : tools) {
        const int toolHeight = each->sizeHint().height();
        each->setGeometry(0, y, look.width, toolHeight);
        y += toolHeight + shownGap;
    }
    update();
}

QSize ToolsColumn::sizeHint() const {
    return {look.width, contentHeight(look.gap, toolsHeight(true))};
}

QSize ToolsColumn::minimumSizeHint() const {
    return {look.width, 0};
}

void ToolsColumn::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void ToolsColumn::wheelEvent(QWheelEvent* event) {
    const double before = offset;
    // angleDelta is in eighths of a degree, 120 per usual wheel notch; one notch up with a
    // wheelStep of 40 lowers the offset by 40, clamped to the scroll range.
    offset = std::clamp(offset - event->angleDelta().y() / 120.0 * look.wheelStep, 0.0, maxScrollOffset());
    if (offset != before) layOut();
    event->accept();
}

void ToolsColumn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Glows are painted on the column itself, beneath the tool widgets, which draw over their
    // parent.
    for (const RoundTool* each : tools) paintRoundToolGlow(painter, *each);
    // A small arrow at each edge past which more tools wait.
    const auto arrow = [&](double tipY, double direction) {
        const double centre = width() / 2.0;
        const QPointF points[] = {
            {centre - 7, tipY - 6 * direction}, {centre + 7, tipY - 6 * direction}, {centre, tipY}};
        painter.setPen(Qt::NoPen);
        painter.setBrush(look.scrollSign);
        painter.drawPolygon(points, 3);
    };
    if (offset > 0) arrow(1, -1);
    if (offset < maxScrollOffset()) arrow(height() - 1, 1);
}

}  // namespace tinterra
